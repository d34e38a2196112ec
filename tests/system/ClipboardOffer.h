// SPDX-License-Identifier: MIT
// Something on the CLIPBOARD selection, held by a real owner in a process of its own.
#pragma once

#include "ChildProcess.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace clipview::systemtest {

class ClipboardOffer {
public:
    // xclip offering one type with the file's bytes; returns once the clipboard answers with it.
    ClipboardOffer(const std::string& type, const std::filesystem::path& file, const ScratchDir& scratch);
    // owner_multi with these arguments (TYPE=FILE pairs and options), for what xclip cannot do:
    // several types at once, an owner that dies mid-transfer, small INCR chunks.
    ClipboardOffer(const std::vector<std::string>& ownerArguments, const ScratchDir& scratch);
    ~ClipboardOffer();

    bool Ready() const { return ready_; }
    // owner_multi only: the property each request to it named, in order. The program's own X11
    // reading names CLIPVIEW_SELECTION; Qt's, with no deadlines of ours, another.
    std::vector<std::string> PropertiesAskedInto() const;
    // A stopped owner keeps the clipboard and never answers: a hung program.
    void Freeze();
    // The owner goes away as a crashing program would.
    void Kill();

private:
    std::unique_ptr<ChildProcess> owner_;
    bool ready_ = false;
};

} // namespace clipview::systemtest

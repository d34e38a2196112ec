// SPDX-License-Identifier: MIT
// Where the clipboard's bytes come from: our own X11 or Wayland reading, or Qt's elsewhere.
#pragma once

#include "Bytes.h"
#include "InputWait.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clipview {

class ClipboardSource {
public:
    virtual ~ClipboardSource() = default;
    // Those of the candidates on offer, in the candidates' order; empty when nobody owns the
    // clipboard.
    virtual std::vector<std::string> OfferedAmong(const std::vector<std::string>& candidates) = 0;
    // One type's bytes, or nothing when the owner refuses it. Throws EClipboardException when
    // the owner stalls, dies or sends garbage.
    virtual std::optional<transfer::Bytes> Read(std::string_view type) = 0;
};

// Every wait for the owner goes through wait. Throws EClipboardException when the clipboard
// cannot be reached.
std::unique_ptr<ClipboardSource> OpenClipboardSource(transfer::InputWait& wait);

} // namespace clipview

// SPDX-License-Identifier: MIT
// A fault in layout text, reported like a compiler's diagnostic: "<source>:<line>:<column>: <what>".
#pragma once

#include "Exception.h"
#include "LayoutTree.h"

#include <memory>
#include <string>
#include <string_view>

namespace clipview {

class LayoutError : public Exception {
public:
    // Public so the binder can report its own faults at a node's position.
    LayoutError(std::string_view sourceName, SourcePosition position, std::string what);

    int Line() const { return position_.line; }
    int Column() const { return position_.column; }
    // The fault alone, without the place.
    const std::string& What() const { return what_; }

    std::shared_ptr<const Exception> Clone() const override;

private:
    SourcePosition position_;
    std::string what_;
};

} // namespace clipview

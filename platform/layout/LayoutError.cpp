// SPDX-License-Identifier: MIT
// A fault in layout text, reported like a compiler's diagnostic.
#include "LayoutError.h"

#include <utility>

namespace clipview {

namespace {

std::string FormatMessage(std::string_view sourceName, SourcePosition position,
                          const std::string& what)
{
    return std::string(sourceName) + ":" + std::to_string(position.line) + ":" +
           std::to_string(position.column) + ": " + what;
}

} // namespace

LayoutError::LayoutError(std::string_view sourceName, SourcePosition position, std::string what)
    : Exception(FormatMessage(sourceName, position, what)), position_(position), what_(std::move(what))
{
}

std::shared_ptr<const Exception> LayoutError::Clone() const
{
    return std::make_shared<LayoutError>(*this);
}

} // namespace clipview

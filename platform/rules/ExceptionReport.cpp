// SPDX-License-Identifier: MIT
// The text an error report shows.
#include "ExceptionReport.h"

#include "Exception.h"

namespace clipview {

std::string ExceptionReportText(const Exception& failure)
{
    std::string text = failure.Message();
    if (const std::string& root = failure.BaseException().Message(); !root.empty())
        text = root;
    // Only texts ending in a character coded above '.' gain a full stop: letters, digits, '?',
    // and every non-ASCII character (whose UTF-8 bytes are all above it). A text that already
    // ends in '.', '!', ',', ')' or a space is left alone, so no report ends in a doubled mark; the
    // one byte comparison is the rule the reports we reproduce follow, which is why '?' still
    // gains one.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

} // namespace clipview

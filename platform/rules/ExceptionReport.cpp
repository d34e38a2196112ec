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
    // and every non-ASCII character (whose UTF-8 bytes are all above it).
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

} // namespace clipview

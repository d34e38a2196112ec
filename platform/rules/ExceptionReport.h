// SPDX-License-Identifier: MIT
// The text of the error report: the root cause's message when it has one, ended with a full stop.
#pragma once

#include <string>

class Exception;

namespace clipview {

std::string ExceptionReportText(const Exception& failure);

} // namespace clipview

// SPDX-License-Identifier: MIT
// Message boxes.
#pragma once

#include <string>

// A modal box captioned with the application title: the text, no icon and one OK button.
void ShowMessage(const std::string& text);

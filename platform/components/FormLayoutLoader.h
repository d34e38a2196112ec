// SPDX-License-Identifier: MIT
// Builds a form from its layout resource: creates the controls, sets their properties, and binds
// them and their events to the form's published fields and handlers.
#pragma once

#include "LayoutTree.h"

#include <string_view>

class TForm;
class TFormClass;

namespace clipview {

// Reads the resource named after the form's class in capitals. Throws Exception when it is
// missing, LayoutError naming the place of any fault in it.
void LoadFormLayout(TForm& form, const TFormClass& formClass);

// The same from a layout already in hand; sourceName names it in errors.
void BindFormLayout(TForm& form, const TFormClass& formClass, const LayoutObject& root, std::string_view sourceName);

} // namespace clipview

// SPDX-License-Identifier: MIT
// The component classes a layout can name, each with the properties it can set.
#pragma once

#include "LayoutTree.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

class TControl;
class TForm;
class TFormClass;

namespace clipview {

// What a property setter needs besides the value: the form whose handlers events bind to, and
// the source name for errors.
struct BindingContext {
    TForm& form;
    const TFormClass& formClass;
    std::string_view source;
};

using PropertySetter = std::function<void(TControl&, const LayoutValue&, const BindingContext&)>;

struct ComponentClass {
    std::string name;
    // Creates a control of the class owned by the form; null for the form's own class entry.
    std::function<TControl&(TForm& owner)> create;
    std::map<std::string, PropertySetter, std::less<>> properties;
};

// A class a layout may create as a child, or null.
const ComponentClass* FindComponentClass(std::string_view name);
// The properties a form's own entry may set.
const ComponentClass& FormComponentClass();

} // namespace clipview

// SPDX-License-Identifier: MIT
// Lookup of a form class's published names.
#include "FormClass.h"

#include <algorithm>

// Names match exactly and the first match wins. The pointer leads into the vector, so adding or
// removing fields afterwards can leave it dangling.
const TFormClass::Field* TFormClass::FindField(std::string_view name) const
{
    const auto found = std::find_if(fields.begin(), fields.end(), [&](const Field& f) { return f.name == name; });
    return found != fields.end() ? &*found : nullptr;
}

// The same rules hold here, with the pointer leading into handlers.
const TFormClass::Handler* TFormClass::FindHandler(std::string_view name) const
{
    const auto found =
        std::find_if(handlers.begin(), handlers.end(), [&](const Handler& h) { return h.name == name; });
    return found != handlers.end() ? &*found : nullptr;
}

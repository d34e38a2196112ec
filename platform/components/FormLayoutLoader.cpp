// SPDX-License-Identifier: MIT
// From layout text to a built form: controls created, properties set, names bound.
#include "FormLayoutLoader.h"

#include "ComponentClasses.h"
#include "Exception.h"
#include "FormClass.h"
#include "LayoutError.h"
#include "LayoutParser.h"
#include "Resources.h"
#include "TForm.h"

#include <cctype>
#include <set>

namespace clipview {
namespace {

// Serves one BindRoot call. The context keeps references and a view of the source name, so the
// caller's arguments must outlive the binder.
class Binder {
public:
    Binder(TForm& form, const TFormClass& formClass, std::string_view source)
        : context_{form, formClass, source}
    {
    }

    // The class name is compared before the form is touched. A later failure undoes nothing:
    // controls created so far stay owned by the form.
    void BindRoot(const LayoutObject& root)
    {
        if (root.className != context_.formClass.className)
            Fail(root.position, "the layout describes a " + root.className + ", the form is a "
                                    + context_.formClass.className);
        context_.form.SetName(root.name);
        SetProperties(context_.form, FormComponentClass(), root);
        for (const LayoutObject& child : root.children)
            CreateChild(context_.form, child);
        // CreateChild demands a field for each object; this loop demands an object for each field,
        // so no published field is left unset when binding succeeds.
        for (const TFormClass::Field& field : context_.formClass.fields)
            if (!bound_.contains(field.name))
                Fail(root.position, "field '" + field.name + "' of " + context_.formClass.className
                                        + " has no object in the layout");
    }

private:
    [[noreturn]] void Fail(SourcePosition position, std::string what) const
    {
        throw LayoutError(context_.source, position, std::move(what));
    }

    // Both lookups precede creation, so an object with an unknown class or field name creates no
    // control. Nested objects are also owned by the form; only their visual parent differs.
    void CreateChild(TControl& parent, const LayoutObject& object)
    {
        const ComponentClass* cls = FindComponentClass(object.className);
        if (cls == nullptr)
            Fail(object.position, "unknown class '" + object.className + "'");
        const TFormClass::Field* field = context_.formClass.FindField(object.name);
        if (field == nullptr)
            Fail(object.position, "no field '" + object.name + "' in " + context_.formClass.className);
        TControl& control = cls->create(context_.form);
        control.SetName(object.name);
        // The parent has to be set before the properties: Align and Visible act on the window at
        // once only when there is a parent.
        control.SetParent(&parent);
        if (!field->bind(context_.form, control))
            Fail(object.position, "field '" + object.name + "' of " + context_.formClass.className
                                      + " cannot hold a " + object.className);
        bound_.insert(object.name);
        SetProperties(control, *cls, object);
        for (const LayoutObject& child : object.children)
            CreateChild(control, child);
    }

    // Setters run in the order of the layout, which matters where one overrides another, as with
    // ParentFont and the font fields. The first unknown path or bad value stops the rest.
    void SetProperties(TControl& control, const ComponentClass& cls, const LayoutObject& object)
    {
        for (const LayoutProperty& property : object.properties) {
            const auto setter = cls.properties.find(property.path);
            if (setter == cls.properties.end())
                Fail(property.position, "unknown property '" + property.path + "' of " + cls.name);
            setter->second(control, property.value, context_);
        }
    }

    BindingContext context_;
    // Names of the objects whose fields have been filled, compared with the published fields at
    // the end of BindRoot.
    std::set<std::string, std::less<>> bound_;
};

std::string Capitals(std::string_view name)
{
    std::string upper(name);
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a plain char can hold.
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

} // namespace

void BindFormLayout(TForm& form, const TFormClass& formClass, const LayoutObject& root, std::string_view sourceName)
{
    Binder(form, formClass, sourceName).BindRoot(root);
}

void LoadFormLayout(TForm& form, const TFormClass& formClass)
{
    // Kept in a local because the parser and the binder name the source by it in their errors.
    const std::string resourceName = Capitals(formClass.className);
    const std::optional<std::string> text = qt::ReadResource(resourceName);
    if (!text)
        throw Exception("Resource " + resourceName + " not found");
    BindFormLayout(form, formClass, ParseLayout(*text, resourceName), resourceName);
}

} // namespace clipview

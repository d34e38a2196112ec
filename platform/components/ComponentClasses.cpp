// SPDX-License-Identifier: MIT
// The classes a layout may name, and how each property's value is checked and set.
#include "ComponentClasses.h"

#include "FormClass.h"
#include "LayoutError.h"
#include "TButton.h"
#include "TForm.h"
#include "TImage.h"

#include <utility>
#include <vector>

namespace clipview {
namespace {

using Kind = LayoutValue::Kind;

// Being [[noreturn]], this lets Named finish on a call to it without returning a value. The error
// carries the position of the value, not that of the property's name.
[[noreturn]] void WrongValue(const LayoutValue& value, const BindingContext& context, std::string what)
{
    throw LayoutError(context.source, value.position, std::move(what));
}

// Every setter in this file checks the kind first, because the member it reads next (integer, text
// or items) is chosen by the property and not by the value.
void Expect(const LayoutValue& value, Kind kind, const char* kindName, const BindingContext& context)
{
    if (value.kind != kind)
        WrongValue(value, context, std::string("expected ") + kindName);
}

// The cast to Control is unchecked, so a setter may only go into the table of a class whose
// controls are of type Control or derive from it. With TControl any table will do, which is why
// the shared properties point at TControl's own methods.
template <class Control>
PropertySetter Integer(void (Control::*set)(int))
{
    return [set](TControl& control, const LayoutValue& value, const BindingContext& context) {
        Expect(value, Kind::Integer, "an integer", context);
        (static_cast<Control&>(control).*set)(value.integer);
    };
}

template <class Control>
PropertySetter String(void (Control::*set)(std::string))
{
    return [set](TControl& control, const LayoutValue& value, const BindingContext& context) {
        Expect(value, Kind::String, "a string", context);
        (static_cast<Control&>(control).*set)(value.text);
    };
}

// The comparison is exact and case-sensitive, and the first match wins. The name is passed apart
// from the value because an item of a set is looked up one at a time, while the value supplies
// only the position for the error.
template <class T>
T Named(const LayoutValue& value, const std::string& name, const std::vector<std::pair<std::string, T>>& names,
        const BindingContext& context)
{
    for (const auto& [candidate, meaning] : names)
        if (candidate == name)
            return meaning;
    // Reached only when nothing matched. For Align, the name alTop ends as "unknown value 'alTop',
    // expected one of alNone, alClient".
    std::string known;
    for (const auto& entry : names)
        known += (known.empty() ? "" : ", ") + entry.first;
    WrongValue(value, context, "unknown value '" + name + "', expected one of " + known);
}

// The closure owns its list of names, so callers can pass a temporary one; it lives as long as the
// setter in the class table.
template <class Control, class T>
PropertySetter Enumerated(void (Control::*set)(T), std::vector<std::pair<std::string, T>> names)
{
    return [set, names = std::move(names)](TControl& control, const LayoutValue& value,
                                           const BindingContext& context) {
        Expect(value, Kind::Identifier, "a name", context);
        (static_cast<Control&>(control).*set)(Named(value, value.text, names, context));
    };
}

// The two words arrive as identifiers and are matched like other names, so False is refused where
// false is accepted.
template <class Control>
PropertySetter Boolean(void (Control::*set)(bool))
{
    return Enumerated<Control, bool>(set, {{"false", false}, {"true", true}});
}

// MakeForm copies this list when the form's table is first requested, so that request must come
// after this file's namespace-scope objects have been constructed.
const std::vector<std::pair<std::string, TColor>> kColors = {
    {"clBtnFace", clBtnFace}, {"clWindowText", clWindowText}, {"clWindow", clWindow},
    {"clBlack", clBlack},     {"clWhite", clWhite}};

// A field of the control's font: the font is copied, changed and set again.
template <class Field>
PropertySetter FontField(Field apply)
{
    return [apply](TControl& control, const LayoutValue& value, const BindingContext& context) {
        TFont font = control.Font();
        // When apply throws on a bad value, SetFont is not reached and the control keeps the font
        // it had.
        apply(font, value, context);
        // SetFont also switches ParentFont off. Properties are applied in layout order, so a
        // ParentFont of true that follows the font fields returns the control to the inherited
        // font, and one that precedes them is undone.
        control.SetFont(font);
    };
}

// The keys are whole property paths: "Font.Name" is one key, not a lookup of Name inside Font.
// Caption is left to the classes that have it, so a layout that gives a TImage a Caption fails
// with an unknown property.
void AddControlProperties(ComponentClass& cls)
{
    cls.properties["Left"] = Integer(&TControl::SetLeft);
    cls.properties["Top"] = Integer(&TControl::SetTop);
    cls.properties["Width"] = Integer(&TControl::SetWidth);
    cls.properties["Height"] = Integer(&TControl::SetHeight);
    cls.properties["Visible"] = Boolean(&TControl::SetVisible);
    cls.properties["ParentFont"] = Boolean(&TControl::SetParentFont);
    cls.properties["Align"] = Enumerated<TControl, TAlign>(&TControl::SetAlign, {{"alNone", alNone}, {"alClient", alClient}});
    cls.properties["Font.Name"] = FontField([](TFont& font, const LayoutValue& value, const BindingContext& context) {
        Expect(value, Kind::String, "a string", context);
        font.Name = value.text;
    });
    cls.properties["Font.Height"] = FontField([](TFont& font, const LayoutValue& value, const BindingContext& context) {
        Expect(value, Kind::Integer, "an integer", context);
        font.Height = value.integer;
    });
    cls.properties["Font.Color"] = FontField([](TFont& font, const LayoutValue& value, const BindingContext& context) {
        Expect(value, Kind::Identifier, "a colour name", context);
        font.Color = Named(value, value.text, kColors, context);
    });
    // Accepted and ignored: text is Unicode throughout, so the only character set is the default
    // one. Like any font field it still gives the control a font of its own.
    cls.properties["Font.Charset"] = FontField([](TFont&, const LayoutValue& value, const BindingContext& context) {
        Expect(value, Kind::Identifier, "a name", context);
        // The result is dropped; the call is there to throw for any name but DEFAULT_CHARSET.
        Named<int>(value, value.text, {{"DEFAULT_CHARSET", 1}}, context);
    });
    cls.properties["Font.Style"] = FontField([](TFont& font, const LayoutValue& value, const BindingContext& context) {
        Expect(value, Kind::Set, "a set", context);
        // A set states the complete style, so flags from before are cleared first: [fsBold] on an
        // italic font leaves it bold only, and [] leaves it plain.
        font.Bold = font.Italic = font.Underline = font.StrikeOut = false;
        for (const std::string& item : value.items) {
            // Named lets through just these four names, which is why the last branch below can
            // take StrikeOut without testing for it. A further style needs a branch of its own, or
            // it would switch on StrikeOut.
            const TFontStyle style = Named<TFontStyle>(
                value, item, {{"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline}, {"fsStrikeOut", fsStrikeOut}},
                context);
            (style == fsBold ? font.Bold : style == fsItalic ? font.Italic : style == fsUnderline ? font.Underline : font.StrikeOut) = true;
        }
    });
}

// The cast to TButton below is unchecked, so this setter belongs only in tables of classes derived
// from TButton.
PropertySetter ClickEvent()
{
    return [](TControl& control, const LayoutValue& value, const BindingContext& context) {
        Expect(value, Kind::Identifier, "a handler name", context);
        const TFormClass::Handler* handler = context.formClass.FindHandler(value.text);
        if (handler == nullptr)
            WrongValue(value, context, "no handler '" + value.text + "' in " + context.formClass.className);
        // bind ties the method to the form being built. The resulting event, when made by
        // PublishedHandler, holds a reference to that form and must not fire once the form is
        // gone.
        static_cast<TButton&>(control).SetOnClick(handler->bind(context.form));
    };
}

// The form owns the new control whatever its visual parent will be; the reference returned carries
// no ownership.
template <class Control>
std::function<TControl&(TForm&)> Creator()
{
    return [](TForm& owner) -> TControl& { return owner.CreateComponent<Control>(); };
}

// There is no creator because the form already exists when its layout is applied; only the
// property table is used.
ComponentClass MakeForm()
{
    ComponentClass cls{"TForm", nullptr, {}};
    AddControlProperties(cls);
    cls.properties["Caption"] = String(&TControl::SetCaption);
    cls.properties["ClientWidth"] = Integer(&TForm::SetClientWidth);
    cls.properties["ClientHeight"] = Integer(&TForm::SetClientHeight);
    // Accepted and ignored: sizes are 96-dpi units, and Qt's device pixel ratio scales them.
    cls.properties["PixelsPerInch"] = [](TControl&, const LayoutValue& value, const BindingContext& context) {
        // The kind is still checked, so 96 passes without effect while a string is an error.
        Expect(value, Kind::Integer, "an integer", context);
    };
    cls.properties["Color"] = Enumerated(&TForm::SetColor, kColors);
    cls.properties["Position"] =
        Enumerated<TForm, TPosition>(&TForm::SetPosition, {{"poDesigned", poDesigned}, {"poDefaultPosOnly", poDefaultPosOnly}});
    cls.properties["BorderStyle"] = Enumerated<TForm, TFormBorderStyle>(
        &TForm::SetBorderStyle, {{"bsSizeable", bsSizeable}, {"bsSingle", bsSingle}});
    cls.properties["BorderIcons"] = [](TControl& control, const LayoutValue& value, const BindingContext& context) {
        Expect(value, Kind::Set, "a set", context);
        // Starts from an empty set, so the listed icons replace the earlier ones and [] leaves
        // none.
        TBorderIcons icons;
        for (const std::string& item : value.items)
            icons.insert(Named<TBorderIcon>(
                value, item, {{"biSystemMenu", biSystemMenu}, {"biMinimize", biMinimize}, {"biMaximize", biMaximize}}, context));
        static_cast<TForm&>(control).SetBorderIcons(icons);
    };
    return cls;
}

ComponentClass MakeButton()
{
    // The class given to Creator has to match the one the setters below cast to.
    ComponentClass cls{"TButton", Creator<TButton>(), {}};
    AddControlProperties(cls);
    cls.properties["Caption"] = String(&TControl::SetCaption);
    cls.properties["TabOrder"] = Integer(&TControl::SetTabOrder);
    cls.properties["OnClick"] = ClickEvent();
    return cls;
}

ComponentClass MakeImage()
{
    ComponentClass cls{"TImage", Creator<TImage>(), {}};
    AddControlProperties(cls);
    cls.properties["Stretch"] = Boolean(&TImage::SetStretch);
    cls.properties["Proportional"] = Boolean(&TImage::SetProportional);
    return cls;
}

} // namespace

// TForm is not in the list, so a form nested as a child object gets null. The pointer stays valid,
// since the list is built on the first call and not changed afterwards.
const ComponentClass* FindComponentClass(std::string_view name)
{
    static const std::vector<ComponentClass> classes = {MakeButton(), MakeImage()};
    for (const ComponentClass& cls : classes)
        if (cls.name == name)
            return &cls;
    return nullptr;
}

const ComponentClass& FormComponentClass()
{
    static const ComponentClass form = MakeForm();
    return form;
}

} // namespace clipview

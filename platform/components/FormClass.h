// SPDX-License-Identifier: MIT
// What a form class publishes to its layout: its name, its fields and its handlers, by name.
#pragma once

#include "TButton.h"

#include <functional>
#include <string>
#include <vector>

class TForm;

class TFormClass {
public:
    struct Field {
        std::string name;
        // Stores the control in the field; false when the control is of the wrong class.
        std::function<bool(TForm&, TComponent&)> bind;
    };
    struct Handler {
        std::string name;
        std::function<TNotifyEvent(TForm&)> bind;
    };

    std::string className;
    std::vector<Field> fields;
    std::vector<Handler> handlers;

    const Field* FindField(std::string_view name) const;
    const Handler* FindHandler(std::string_view name) const;
};

template <class Form, class Control>
TFormClass::Field PublishedField(std::string name, Control* Form::*member)
{
    return {std::move(name), [member](TForm& form, TComponent& component) {
                auto* control = dynamic_cast<Control*>(&component);
                if (control != nullptr)
                    static_cast<Form&>(form).*member = control;
                return control != nullptr;
            }};
}

template <class Form>
TFormClass::Handler PublishedHandler(std::string name, void (Form::*method)(TComponent*))
{
    return {std::move(name), [method](TForm& form) -> TNotifyEvent {
                return [&form, method](TComponent* sender) { (static_cast<Form&>(form).*method)(sender); };
            }};
}

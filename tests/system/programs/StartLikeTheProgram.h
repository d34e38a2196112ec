// The real program's start-up for test programs with forms of their own: the same steps, and
// the same two levels of failure handling, as app/main.cpp.
#pragma once

#include "Exception.h"
#include "TApplication.h"

// prepare runs after Initialize, inside the same handling, for a program that must choose first.
template <class Form, class Prepare>
int StartLikeTheProgram(Form*& reference, Prepare prepare)
{
    try {
        Application->Initialize();
        prepare();
        Application->SetMainFormOnTaskBar(true);
        Application->CreateForm(reference);
        Application->Run();
    } catch (const Exception& failure) {
        Application->ShowException(failure);
    } catch (...) {
        try {
            throw Exception("");
        } catch (const Exception& failure) {
            Application->ShowException(failure);
        }
    }
    return 0;
}

template <class Form>
int StartLikeTheProgram(Form*& reference)
{
    return StartLikeTheProgram(reference, [] {});
}

// SPDX-License-Identifier: MIT
// Three handlers, each failing its own way: our exception, a foreign one, and the silent EAbort.
#include "Unit1.h"

#include "Exception.h"
#include "FormClass.h"

#include <stdexcept>

THandlersForm* Form1 = nullptr;

namespace {
const TFormClass THandlersFormClass{
    "THandlersForm",
    {
        PublishedField("BoomButton", &THandlersForm::BoomButton),
        PublishedField("BangButton", &THandlersForm::BangButton),
        PublishedField("AbortButton", &THandlersForm::AbortButton),
    },
    {
        PublishedHandler("BoomClick", &THandlersForm::BoomClick),
        PublishedHandler("BangClick", &THandlersForm::BangClick),
        PublishedHandler("AbortClick", &THandlersForm::AbortClick),
    },
};
} // namespace

THandlersForm::THandlersForm(TComponent* Owner) : TForm(Owner)
{
    InitializeComponent(THandlersFormClass);
}

void THandlersForm::BoomClick(TComponent*)
{
    throw Exception("Boom");
}

void THandlersForm::BangClick(TComponent*)
{
    throw std::runtime_error("Bang");
}

void THandlersForm::AbortClick(TComponent*)
{
    throw EAbort("Abort");
}

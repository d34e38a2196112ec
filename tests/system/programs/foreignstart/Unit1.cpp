// SPDX-License-Identifier: MIT
// A form whose creation fails as a library outside our exception family would fail. Its text
// says "Bang", so a report that shows the foreign text instead of none can be told apart.
#include "Unit1.h"

#include <stdexcept>

TForeignForm* Form1 = nullptr;

TForeignForm::TForeignForm(TComponent* Owner) : TForm(Owner)
{
    throw std::runtime_error("Bang");
}

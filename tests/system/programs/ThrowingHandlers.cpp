// throwinghandlers: a form whose buttons fail in three ways while a click is handled, to see
// that the message loop reports each failure (or none, for EAbort) and goes on.
#include "Exception.h"
#include "FormClass.h"
#include "StartLikeTheProgram.h"
#include "TApplication.h"
#include "TButton.h"
#include "TForm.h"

#include <stdexcept>

class THandlersForm : public TForm {
public: // published: bound by name from the layout
    TButton* BoomButton = nullptr;
    TButton* BangButton = nullptr;
    TButton* AbortButton = nullptr;
    void BoomClick(TComponent*) { throw Exception("Boom"); }
    void BangClick(TComponent*) { throw std::runtime_error("Bang"); }
    void AbortClick(TComponent*) { throw EAbort("Abort"); }

public:
    explicit THandlersForm(TComponent* Owner);
};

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

THandlersForm* HandlersForm = nullptr;

int main()
{
    return StartLikeTheProgram(HandlersForm);
}

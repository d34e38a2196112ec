// failingstart: a program whose main form has no layout resource, so its start fails and the
// entry function reports why.
#include "Exception.h"
#include "FormClass.h"
#include "StartLikeTheProgram.h"
#include "TApplication.h"
#include "TForm.h"

namespace {
const TFormClass TMissingFormClass{"TMissingForm", {}, {}};
}

class TMissingForm : public TForm {
public:
    explicit TMissingForm(TComponent* Owner) : TForm(Owner) { InitializeComponent(TMissingFormClass); }
};

TMissingForm* MissingForm = nullptr;

int main()
{
    return StartLikeTheProgram(MissingForm);
}

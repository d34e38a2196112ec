// brokenlayout: a program whose embedded layout has a syntax error, so its start fails with the
// parser's report.
#include "Exception.h"
#include "FormClass.h"
#include "StartLikeTheProgram.h"
#include "TApplication.h"
#include "TForm.h"

namespace {
const TFormClass TBrokenFormClass{"TBrokenForm", {}, {}};
}

class TBrokenForm : public TForm {
public:
    explicit TBrokenForm(TComponent* Owner) : TForm(Owner) { InitializeComponent(TBrokenFormClass); }
};

TBrokenForm* BrokenForm = nullptr;

int main()
{
    return StartLikeTheProgram(BrokenForm);
}

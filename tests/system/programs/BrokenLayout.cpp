// brokenlayout: a program whose embedded layout has a syntax error, so its start fails with the
// parser's report.
#include "Exception.h"
#include "FormClass.h"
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
    try {
        Application->Initialize();
        Application->SetMainFormOnTaskBar(true);
        Application->CreateForm(BrokenForm);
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

// damagedlayout: a program whose form is built from one of several damaged layouts, named by its
// first argument, so its start fails with the parser's or the binder's report.
#include "Exception.h"
#include "FormClass.h"
#include "StartLikeTheProgram.h"
#include "TApplication.h"
#include "TForm.h"

#include <map>
#include <string>

namespace {

// Each class name leads to its own embedded layout: TTruncatedForm reads TTRUNCATEDFORM.
const std::map<std::string, TFormClass> kDamagedForms{
    {"truncated", {"TTruncatedForm", {}, {}}},     {"wrong-type", {"TWrongTypeForm", {}, {}}},
    {"unknown-class", {"TUnknownClassForm", {}, {}}}, {"huge-number", {"THugeNumberForm", {}, {}}},
    {"deep", {"TDeepForm", {}, {}}},               {"non-utf8", {"TNonUtf8Form", {}, {}}},
};

const TFormClass* chosenForm = nullptr;

} // namespace

class TDamagedForm : public TForm {
public:
    explicit TDamagedForm(TComponent* Owner) : TForm(Owner) { InitializeComponent(*chosenForm); }
};

TDamagedForm* DamagedForm = nullptr;

int main(int argc, char** argv)
{
    return StartLikeTheProgram(DamagedForm, [&] {
        const auto found = argc > 1 ? kDamagedForms.find(argv[1]) : kDamagedForms.end();
        if (found == kDamagedForms.end())
            throw Exception("Usage: damagedlayout truncated|wrong-type|unknown-class|huge-number|deep|non-utf8");
        chosenForm = &found->second;
    });
}

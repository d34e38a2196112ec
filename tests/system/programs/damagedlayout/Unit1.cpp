// SPDX-License-Identifier: MIT
// The damaged layout the first argument names; an unknown name fails the start with the usage.
#include "Unit1.h"

#include "Exception.h"
#include "FormClass.h"

#include <fstream>
#include <iterator>
#include <map>
#include <string>

TDamagedForm* Form1 = nullptr;

namespace {

// Each class name leads to its own embedded layout: TTruncatedForm reads TTRUNCATEDFORM.
const std::map<std::string, TFormClass> kDamagedForms{
    {"truncated", {"TTruncatedForm", {}, {}}},        {"wrong-type", {"TWrongTypeForm", {}, {}}},
    {"unknown-class", {"TUnknownClassForm", {}, {}}}, {"huge-number", {"THugeNumberForm", {}, {}}},
    {"deep", {"TDeepForm", {}, {}}},                  {"non-utf8", {"TNonUtf8Form", {}, {}}},
};

// The entry function takes no arguments, so the form reads its own from the kernel's copy of
// the command line, where each ends with a zero byte.
std::string FirstArgument()
{
    std::ifstream commandLine("/proc/self/cmdline", std::ios::binary);
    const std::string arguments{std::istreambuf_iterator<char>(commandLine), std::istreambuf_iterator<char>()};
    const std::size_t start = arguments.find('\0');
    if (start == std::string::npos)
        return {};
    return arguments.substr(start + 1, arguments.find('\0', start + 1) - start - 1);
}

const TFormClass& ChosenForm()
{
    const auto found = kDamagedForms.find(FirstArgument());
    if (found == kDamagedForms.end())
        throw Exception("Usage: damagedlayout truncated|wrong-type|unknown-class|huge-number|deep|non-utf8");
    return found->second;
}

} // namespace

TDamagedForm::TDamagedForm(TComponent* Owner) : TForm(Owner)
{
    InitializeComponent(ChosenForm());
}

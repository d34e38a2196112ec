// SPDX-License-Identifier: MIT
// Building forms from layout text: the tree it says, every fault with its place, and the real
// main window's layout with the handler each of its buttons calls.
#include "Exception.h"
#include "FormClass.h"
#include "FormLayoutLoader.h"
#include "LayoutError.h"
#include "LayoutParser.h"
#include "Resources.h"
#include "TApplication.h"
#include "TButton.h"
#include "TForm.h"
#include "TImage.h"
#include "Unit1.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDialog>
#include <QImage>
#include <QMimeData>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

class TTestForm : public TForm {
public:
    TButton* Go = nullptr;
    TImage* Picture = nullptr;
    int clicks = 0;
    void GoClick(TComponent*) { ++clicks; }

    explicit TTestForm(TComponent* owner) : TForm(owner) {}
};

const TFormClass TestFormClass{
    "TTestForm",
    {PublishedField("Go", &TTestForm::Go), PublishedField("Picture", &TTestForm::Picture)},
    {PublishedHandler("GoClick", &TTestForm::GoClick)},
};

std::unique_ptr<TTestForm> Bind(const std::string& text)
{
    auto form = std::make_unique<TTestForm>(nullptr);
    clipview::BindFormLayout(*form, TestFormClass, clipview::ParseLayout(text, "TEST"), "TEST");
    return form;
}

const char* const kValidLayout = R"(Main: TTestForm {
  Caption = "Test"
  ClientWidth = 320
  ClientHeight = 200
  BorderIcons = [biSystemMenu]
  Picture: TImage {
    Align = alClient
    Stretch = true
  }
  Go: TButton {
    Left = 10
    Top = 20
    Width = 100
    Height = 30
    Caption = "Go"
    Font.Height = -27
    TabOrder = 0
    OnClick = GoClick
  }
})";

TEST(FormLayout, BuildsTheTreeItDescribes)
{
    const auto form = Bind(kValidLayout);
    EXPECT_EQ(form->Name(), "Main");
    EXPECT_EQ(form->Caption(), "Test");
    EXPECT_EQ(form->ClientWidth(), 320);
    EXPECT_EQ(form->ClientHeight(), 200);
    EXPECT_EQ(form->BorderIcons(), TBorderIcons{biSystemMenu});

    ASSERT_EQ(form->ComponentCount(), 2);
    EXPECT_EQ(form->Components(0), form->Picture) << "children are created in layout order";
    EXPECT_EQ(form->Components(1), form->Go);
    ASSERT_NE(form->Go, nullptr);
    EXPECT_EQ(form->Go->Owner(), form.get());
    EXPECT_EQ(form->Go->Parent(), form.get());
    EXPECT_EQ(form->Go->Caption(), "Go");
    EXPECT_EQ(form->Go->Left(), 10);
    EXPECT_EQ(form->Go->Top(), 20);
    EXPECT_EQ(form->Go->Width(), 100);
    EXPECT_EQ(form->Go->Font().Height, -27);
    EXPECT_FALSE(form->Go->ParentFont());
    EXPECT_TRUE(form->Picture->Stretch());
    EXPECT_EQ(form->Picture->Width(), 320) << "alClient fills the form";

    form->Go->Click();
    EXPECT_EQ(form->clicks, 1) << "OnClick is bound to the form's handler";
}

TEST(FormLayout, ReportsEachBindingFaultAtItsPlace)
{
    const struct {
        const char* desc;
        const char* text;
        int line, column;
        std::string what;
    } cases[] = {
        {"unknown class", "Main: TTestForm {\n  Go: TSlider {\n  }\n}", 2, 3, "unknown class 'TSlider'"},
        {"unknown property", "Main: TTestForm {\n  Colour = clBtnFace\n}", 2, 3, "unknown property 'Colour' of TForm"},
        {"unknown field", "Main: TTestForm {\n  Stop: TButton {\n  }\n}", 2, 3, "no field 'Stop' in TTestForm"},
        {"unknown handler", "Main: TTestForm {\n  Go: TButton {\n    OnClick = StopClick\n  }\n}", 3, 15,
         "no handler 'StopClick' in TTestForm"},
        {"integer expected", "Main: TTestForm {\n  ClientWidth = \"wide\"\n}", 2, 17, "expected an integer"},
        {"string expected", "Main: TTestForm {\n  Caption = 12\n}", 2, 13, "expected a string"},
        {"unknown enumeration value", "Main: TTestForm {\n  Picture: TImage { Align = alLeft }\n}", 2, 29,
         "unknown value 'alLeft', expected one of alNone, alClient"},
        {"boolean expected", "Main: TTestForm {\n  Picture: TImage { Stretch = 1 }\n}", 2, 31, "expected a name"},
        {"unknown set member", "Main: TTestForm {\n  BorderIcons = [biHelp]\n}", 2, 17,
         "unknown value 'biHelp', expected one of biSystemMenu, biMinimize, biMaximize"},
        {"field of another class", "Main: TTestForm {\n  Go: TImage {\n  }\n}", 2, 3,
         "field 'Go' of TTestForm cannot hold a TImage"},
        {"wrong form class", "Main: TForm1 {\n}", 1, 1, "the layout describes a TForm1, the form is a TTestForm"},
        {"field left without object", "Main: TTestForm {\n  Go: TButton {\n  }\n}", 1, 1,
         "field 'Picture' of TTestForm has no object in the layout"},
        {"property of the wrong class", "Main: TTestForm {\n  Picture: TImage { Caption = \"x\" }\n}", 2, 21,
         "unknown property 'Caption' of TImage"},
    };
    for (const auto& c : cases) {
        try {
            Bind(c.text);
            ADD_FAILURE() << c.desc << ": no error";
        } catch (const clipview::LayoutError& error) {
            EXPECT_EQ(error.Line(), c.line) << c.desc << ": " << error.Message();
            EXPECT_EQ(error.Column(), c.column) << c.desc << ": " << error.Message();
            EXPECT_EQ(error.What(), c.what) << c.desc;
            EXPECT_EQ(error.Message().rfind("TEST:", 0), 0u) << c.desc << ": " << error.Message();
        }
    }
}

TEST(FormLayout, TheMainWindowLayoutLoadsAndBindsEveryName)
{
    Application->CreateForm(Form1);
    ASSERT_NE(Form1, nullptr);
    EXPECT_EQ(Form1->Caption(), "Clipboard");
    EXPECT_EQ(Form1->ClientWidth(), 700);
    EXPECT_EQ(Form1->ClientHeight(), 497);
    EXPECT_EQ(Form1->Owner(), Application);
    EXPECT_EQ(Application->MainForm(), Form1);

    ASSERT_NE(Form1->Image1, nullptr);
    EXPECT_TRUE(Form1->Image1->Stretch());
    EXPECT_TRUE(Form1->Image1->Proportional());
    EXPECT_EQ(Form1->Image1->Align(), alClient);

    const struct {
        TButton* button;
        const char* caption;
        int left, top, tabOrder;
    } buttons[] = {{Form1->Button1, "Show pictures", 168, 136, 0}, {Form1->Button2, "Clear", 168, 272, 1}};
    for (const auto& b : buttons) {
        ASSERT_NE(b.button, nullptr) << b.caption;
        EXPECT_EQ(b.button->Caption(), b.caption);
        EXPECT_EQ(b.button->Left(), b.left) << b.caption;
        EXPECT_EQ(b.button->Top(), b.top) << b.caption;
        EXPECT_EQ(b.button->Width(), 361) << b.caption;
        EXPECT_EQ(b.button->Height(), 73) << b.caption;
        EXPECT_EQ(b.button->Font().Height, -27) << b.caption;
        EXPECT_EQ(b.button->TabOrder(), b.tabOrder) << b.caption;
    }

    Form1->Show();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), Form1->Button1->Widget()) << "the first in tab order has the focus";
    EXPECT_EQ(Form1->Button1->Widget()->nextInFocusChain(), Form1->Button2->Widget()) << "Tab goes on to Clear";
}

// The form's own properties, bound from the real layout onto a form that holds other values:
// each must take the layout's value, so a property the layout stops stating is caught even where
// its value is also the class default.
class TOtherValuesForm : public TForm {
public:
    explicit TOtherValuesForm(TComponent* owner) : TForm(owner)
    {
        SetColor(clWindow);
        SetPosition(poDesigned);
        SetBorderStyle(bsSingle);
        SetBorderIcons({});
        SetFont({"DejaVu Sans", -20, clWhite, true, true, true, true});
    }
};

TEST(FormLayout, TheMainWindowLayoutStatesEachFormProperty)
{
    const std::optional<std::string> text = clipview::qt::ReadResource("TFORM1");
    ASSERT_TRUE(text) << "the main window's layout is not embedded";
    clipview::LayoutObject root = clipview::ParseLayout(*text, "TFORM1");
    root.children.clear(); // the controls are checked on the real form above
    TOtherValuesForm form(nullptr);
    clipview::BindFormLayout(form, TFormClass{root.className, {}, {}}, root, "TFORM1");

    EXPECT_EQ(form.Color(), clBtnFace);
    EXPECT_EQ(form.Position(), poDefaultPosOnly);
    EXPECT_EQ(form.BorderStyle(), bsSizeable);
    EXPECT_EQ(form.BorderIcons(), (TBorderIcons{biSystemMenu, biMinimize, biMaximize}));
    const TFont& font = form.Font();
    EXPECT_EQ(font.Name, "Tahoma");
    EXPECT_EQ(font.Height, -11);
    EXPECT_EQ(font.Color, clWindowText);
    EXPECT_FALSE(font.Bold || font.Italic || font.Underline || font.StrikeOut) << "Font.Style = []";
}

// Counts the dialogs that show and closes each, so a Show that fails ends in a failed check
// rather than a box waiting for a user.
class DialogCloser : public QObject {
public:
    DialogCloser() { QApplication::instance()->installEventFilter(this); }
    ~DialogCloser() override { QApplication::instance()->removeEventFilter(this); }
    int Shown() const { return shown_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (auto* dialog = qobject_cast<QDialog*>(watched); dialog != nullptr && event->type() == QEvent::Show) {
            ++shown_;
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        }
        return false;
    }

private:
    int shown_ = 0;
};

// Which handler a button calls shows in what the click does: Clear only hides the picture area,
// Show pictures loads the clipboard's picture into it and shows it.
TEST(FormLayout, EachMainWindowButtonCallsItsOwnHandler)
{
    TForm1 form(nullptr);
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    auto* offer = new QMimeData;
    offer->setData("image/png", png);
    QGuiApplication::clipboard()->setMimeData(offer);
    DialogCloser dialogs;

    form.Button2->Click();
    EXPECT_FALSE(form.Image1->Visible()) << "Clear hides the picture area";
    EXPECT_EQ(form.Image1->Picture().Width(), 0) << "Clear loads no picture";

    form.Button1->Click();
    EXPECT_EQ(dialogs.Shown(), 0) << "Show pictures brought a message";
    EXPECT_TRUE(form.Image1->Visible()) << "Show pictures shows the picture area";
    EXPECT_EQ(form.Image1->Picture().Width(), 2) << "Show pictures loads the clipboard's picture";
    EXPECT_EQ(form.Image1->Picture().Height(), 1) << "Show pictures loads the clipboard's picture";
}

} // namespace

#include "TSimDialogs.h"

#include "rtl/Text.h"
#include "vcl/TApplication.h"
#include "vcl/TButton.h"
#include "vcl/TCustomForm.h"

namespace sim {

bool TSimDialogs::Next(std::string& aWord)
{
    if (FAnswers.empty())
        return false;
    aWord = FAnswers.front();
    FAnswers.pop_front();
    return true;
}

vcl::TModalResult TSimDialogs::MessageDlg(const std::string& aText, vcl::TMsgDlgType, vcl::TMsgDlgButtons, int)
{
    FShown.push_back({"message", aText, {}});
    std::string word;
    if (!Next(word)) {
        FUnexpected.push_back(aText);
        return vcl::mrCancel;
    }
    if (rtl::AnsiSameText(word, "Yes"))
        return vcl::mrYes;
    if (rtl::AnsiSameText(word, "No"))
        return vcl::mrNo;
    if (rtl::AnsiSameText(word, "Ok"))
        return vcl::mrOk;
    if (rtl::AnsiSameText(word, "Cancel"))
        return vcl::mrCancel;
    FUnexpected.push_back(aText + " (answered '" + word + "')");
    return vcl::mrCancel;
}

bool TSimDialogs::InputQuery(const std::string& aCaption, const std::string& aPrompt, std::string& aValue)
{
    FShown.push_back({"input", aPrompt, aCaption});
    std::string word;
    if (!Next(word)) {
        FUnexpected.push_back(aPrompt);
        return false;
    }
    if (rtl::AnsiSameText(word, "Cancel"))
        return false;
    aValue = word;
    return true;
}

void TSimDialogs::ShowMessage(const std::string& aText)
{
    FShown.push_back({"show", aText, {}});
    std::string ignored;
    Next(ignored);
}

void TSimDialogs::ShowException(const std::string& aMessage)
{
    FShown.push_back({"error", aMessage, {}});
    std::string ignored;
    if (!Next(ignored))
        FUnexpected.push_back("error: " + aMessage);
}

namespace {

// The form's visible, enabled button captioned Ok (any case, '&' ignored), or none.
vcl::TButton* OkButton(vcl::TWinControl& aParent)
{
    for (int i = 0; i < aParent.ControlCount(); ++i) {
        vcl::TControl* control = aParent.Controls(i);
        if (!control->Visible() || !control->Enabled())
            continue;
        if (auto* button = dynamic_cast<vcl::TButton*>(control)) {
            std::string caption = button->Caption();
            std::erase(caption, '&');
            if (rtl::AnsiSameText(caption, "Ok"))
                return button;
        }
        if (auto* inner = dynamic_cast<vcl::TWinControl*>(control))
            if (vcl::TButton* found = OkButton(*inner))
                return found;
    }
    return nullptr;
}

} // namespace

void TSimDialogs::RunModal(vcl::TCustomForm& aForm)
{
    const std::string caption = aForm.Caption();
    FModalForms.push_back(caption);
    if (FModalScript && FModalScript(aForm))
        return;
    std::string word;
    if (!Next(word)) {
        FUnexpected.push_back("modal form " + caption);
        aForm.Close();
        return;
    }
    vcl::Application().DeliverEvent([&] {
        if (rtl::AnsiSameText(word, "Ok")) {
            if (vcl::TButton* ok = OkButton(aForm))
                ok->Click();
            else
                aForm.DialogKey(vcl::VK_RETURN);
        } else if (rtl::AnsiSameText(word, "Escape")) {
            aForm.DialogKey(vcl::VK_ESCAPE);
        } else if (rtl::AnsiSameText(word, "Cancel")) {
            aForm.Close();
        }
    });
    if (aForm.ModalResult() == vcl::mrNone) {
        FUnexpected.push_back("modal form " + caption + " stayed open after '" + word + "'");
        aForm.Close();
    }
}

void TSimDialogs::Clear()
{
    FAnswers.clear();
    FShown.clear();
    FModalForms.clear();
    FUnexpected.clear();
}

} // namespace sim

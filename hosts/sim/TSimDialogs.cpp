#include "TSimDialogs.h"

#include "rtl/Text.h"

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
    Next(ignored);
}

void TSimDialogs::Clear()
{
    FAnswers.clear();
    FShown.clear();
    FUnexpected.clear();
}

} // namespace sim

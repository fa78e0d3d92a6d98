#include "vcl/THeadlessDialogs.h"

#include <utility>

namespace vcl {

TDialogAnswer THeadlessDialogs::Ask(const TDialogRequest& aRequest)
{
    FRequests.push_back(aRequest);
    if (!FAnswerer)
        return {};
    TAnswerer answerer = FAnswerer;
    return answerer(aRequest);
}

TModalResult THeadlessDialogs::MessageDlg(const std::string& aText, TMsgDlgType aType, TMsgDlgButtons aButtons,
                                          int aHelpContext)
{
    TDialogRequest request;
    request.Kind = dkMessageDlg;
    request.Text = aText;
    request.Type = aType;
    request.Buttons = aButtons;
    request.HelpContext = aHelpContext;
    return Ask(request).Result;
}

bool THeadlessDialogs::InputQuery(const std::string& aCaption, const std::string& aPrompt, std::string& aValue)
{
    TDialogRequest request;
    request.Kind = dkInputQuery;
    request.Text = aPrompt;
    request.Caption = aCaption;
    request.Value = aValue;
    TDialogAnswer answer = Ask(request);
    if (answer.Accepted)
        aValue = std::move(answer.Value);
    return answer.Accepted;
}

void THeadlessDialogs::ShowMessage(const std::string& aText)
{
    TDialogRequest request;
    request.Kind = dkShowMessage;
    request.Text = aText;
    Ask(request);
}

void THeadlessDialogs::ShowException(const std::string& aMessage)
{
    TDialogRequest request;
    request.Kind = dkException;
    request.Text = aMessage;
    Ask(request);
}

THeadlessDialogs::TAnswerer THeadlessDialogs::SetAnswerer(TAnswerer aAnswerer)
{
    return std::exchange(FAnswerer, std::move(aAnswerer));
}

THeadlessDialogs& HeadlessDialogs()
{
    static THeadlessDialogs& dialogs = *new THeadlessDialogs; // never destroyed, as Application
    return dialogs;
}

} // namespace vcl

#pragma once
// The dialog service used when no other is installed, as in tests: every dialog is recorded and
// answered by a settable callback; without one, message boxes answer mrCancel and input prompts
// are refused.
#include "vcl/IDialogService.h"

#include <functional>
#include <string>
#include <vector>

namespace vcl {

enum TDialogKind : std::uint8_t { dkMessageDlg, dkInputQuery, dkShowMessage, dkException };

struct TDialogRequest {
    TDialogKind Kind = dkMessageDlg;
    std::string Text; // the message, the prompt of an input query, or the error's text
    std::string Caption; // input query only
    std::string Value;   // input query only: the value offered
    TMsgDlgType Type = mtCustom;
    TMsgDlgButtons Buttons;
    int HelpContext = 0;
};

struct TDialogAnswer {
    TModalResult Result = mrCancel; // message boxes
    bool Accepted = false;          // input queries
    std::string Value;              // input queries, when accepted
};

class THeadlessDialogs : public IDialogService {
public:
    using TAnswerer = std::function<TDialogAnswer(const TDialogRequest& aRequest)>;

    TModalResult MessageDlg(const std::string& aText, TMsgDlgType aType, TMsgDlgButtons aButtons,
                            int aHelpContext) override;
    bool InputQuery(const std::string& aCaption, const std::string& aPrompt, std::string& aValue) override;
    void ShowMessage(const std::string& aText) override;
    void ShowException(const std::string& aMessage) override;

    // Returns the callback it replaces.
    TAnswerer SetAnswerer(TAnswerer aAnswerer);
    const std::vector<TDialogRequest>& Requests() const { return FRequests; }
    void ClearRequests() { FRequests.clear(); }

private:
    TDialogAnswer Ask(const TDialogRequest& aRequest);

    TAnswerer FAnswerer;
    std::vector<TDialogRequest> FRequests;
};

// The headless dialog service of this program.
THeadlessDialogs& HeadlessDialogs();

} // namespace vcl

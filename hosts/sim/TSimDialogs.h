#pragma once
// Dialogs in the in-memory IDE, answered from a queue the test fills. A message box, input
// prompt, error report or modal form that finds no answer waiting is an unexpected dialog: it is
// recorded (the test fails on it) and answered with Cancel (a modal form is closed). Plain
// messages take an answer when one waits and are recorded either way.
#include "vcl/IDialogService.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace vcl {
class TCustomForm;
}

namespace sim {

struct TSimDialog {
    std::string Kind; // "message", "input", "show", "error"
    std::string Text; // the message, or the prompt of an input
    std::string Caption;
};

class TSimDialogs : public vcl::IDialogService {
public:
    vcl::TModalResult MessageDlg(const std::string& aText, vcl::TMsgDlgType aType, vcl::TMsgDlgButtons aButtons,
                                 int aHelpContext) override;
    bool InputQuery(const std::string& aCaption, const std::string& aPrompt, std::string& aValue) override;
    void ShowMessage(const std::string& aText) override;
    void ShowException(const std::string& aMessage) override;
    // A form shown modally, as the headless host's modal hook: recorded by caption, then
    // answered "Ok" (its button captioned Ok, else Enter), "Escape" (the Esc key) or "Cancel"
    // (its close box). A form still open after its answer is unexpected, and is closed.
    void RunModal(vcl::TCustomForm& aForm);
    // Asked first for every modal form: true when it ran the form's showing itself.
    void SetModalScript(std::function<bool(vcl::TCustomForm& aForm)> aScript) { FModalScript = std::move(aScript); }

    // The next dialog's answer: "Yes", "No", "Cancel", "Ok" (any case) for a message box; for an
    // input prompt the text to confirm, or "Cancel".
    void Answer(const std::string& aWord) { FAnswers.push_back(aWord); }
    std::size_t PendingAnswers() const { return FAnswers.size(); }

    const std::vector<TSimDialog>& Shown() const { return FShown; }
    // The captions of the forms shown modally, in order.
    const std::vector<std::string>& ModalForms() const { return FModalForms; }
    // Dialogs that needed an answer and found none.
    const std::vector<std::string>& Unexpected() const { return FUnexpected; }
    void Clear();

private:
    bool Next(std::string& aWord);

    std::deque<std::string> FAnswers;
    std::vector<TSimDialog> FShown;
    std::vector<std::string> FModalForms;
    std::function<bool(vcl::TCustomForm& aForm)> FModalScript;
    std::vector<std::string> FUnexpected;
};

} // namespace sim

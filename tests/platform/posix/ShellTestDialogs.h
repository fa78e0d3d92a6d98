#pragma once
// Answers the program's dialogs (the headless dialog service) for the lifetime of the object and
// keeps what they showed; without an answer of the test's own, message boxes are answered Ok (a
// Yes/No question takes that as no) and input queries cancelled.
#include "vcl/THeadlessDialogs.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class TShellTestDialogs {
public:
    using TAnswer = std::function<vcl::TDialogAnswer(const vcl::TDialogRequest&)>;

    explicit TShellTestDialogs(TAnswer aAnswer = {})
    {
        vcl::HeadlessDialogs().ClearRequests();
        if (!aAnswer)
            aAnswer = [](const vcl::TDialogRequest&) { return vcl::TDialogAnswer{vcl::mrOk, false, {}}; };
        FPrevious = vcl::HeadlessDialogs().SetAnswerer(std::move(aAnswer));
    }
    // Input queries answered with aValue (accepted), message boxes confirmed.
    static TShellTestDialogs Answering(std::string aValue)
    {
        return TShellTestDialogs([value = std::move(aValue)](const vcl::TDialogRequest& aRequest) {
            return vcl::TDialogAnswer{vcl::mrOk, aRequest.Kind == vcl::dkInputQuery, value};
        });
    }
    // Yes/No questions answered aResult (mrYes, mrNo), other message boxes Ok.
    static TShellTestDialogs AnsweringQuestions(vcl::TModalResult aResult)
    {
        return TShellTestDialogs([aResult](const vcl::TDialogRequest& aRequest) {
            return vcl::TDialogAnswer{aRequest.Buttons.Contains(vcl::mbYes) ? aResult : vcl::mrOk, false, {}};
        });
    }
    ~TShellTestDialogs() { vcl::HeadlessDialogs().SetAnswerer(FPrevious); }
    TShellTestDialogs(const TShellTestDialogs&) = delete;
    TShellTestDialogs& operator=(const TShellTestDialogs&) = delete;

    // "ask: PROMPT" for each input query shown so far, "question: TEXT" for each Yes/No
    // question, "error: TEXT" for each other message.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> shown;
        for (const vcl::TDialogRequest& request : vcl::HeadlessDialogs().Requests())
            shown.push_back((request.Kind == vcl::dkInputQuery         ? "ask: "
                             : request.Buttons.Contains(vcl::mbYes) ? "question: "
                                                                    : "error: ") +
                            request.Text);
        return shown;
    }

private:
    vcl::THeadlessDialogs::TAnswerer FPrevious;
};

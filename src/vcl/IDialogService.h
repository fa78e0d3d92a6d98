#pragma once
// The service behind the standard dialogs and the report of errors raised in event handlers. A
// host shows real dialogs; THeadlessDialogs answers from a callback.
#include "vcl/Dialogs.h"

#include <string>

namespace vcl {

class IDialogService {
public:
    virtual ~IDialogService() = default;

    virtual TModalResult MessageDlg(const std::string& aText, TMsgDlgType aType, TMsgDlgButtons aButtons,
                                    int aHelpContext) = 0;
    virtual bool InputQuery(const std::string& aCaption, const std::string& aPrompt, std::string& aValue) = 0;
    virtual void ShowMessage(const std::string& aText) = 0;
    // An error left an event handler; aMessage is its text.
    virtual void ShowException(const std::string& aMessage) = 0;
};

} // namespace vcl

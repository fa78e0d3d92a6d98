#include "vcl/Dialogs.h"

#include "vcl/IDialogService.h"
#include "vcl/TApplication.h"

namespace vcl {

TModalResult MessageDlg(const std::string& aText, TMsgDlgType aType, TMsgDlgButtons aButtons, int aHelpContext)
{
    return Application().Dialogs().MessageDlg(aText, aType, aButtons, aHelpContext);
}

bool InputQuery(const std::string& aCaption, const std::string& aPrompt, std::string& aValue)
{
    return Application().Dialogs().InputQuery(aCaption, aPrompt, aValue);
}

void ShowMessage(const std::string& aText)
{
    Application().Dialogs().ShowMessage(aText);
}

} // namespace vcl

#pragma once
// The standard dialogs: a message box with buttons, a one-line input prompt and a plain
// message. They are answered by the dialog service installed in Application.
#include "vcl/TSet.h"
#include "vcl/Types.h"

#include <cstdint>
#include <string>

namespace vcl {

enum TMsgDlgType : std::uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn : std::uint8_t {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp,
    mbClose,
};
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

constexpr TMsgDlgButtons mbYesNo{mbYes, mbNo};
constexpr TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
constexpr TMsgDlgButtons mbOKCancel{mbOK, mbCancel};

// Shows aText with the buttons; returns the modal result of the button chosen.
TModalResult MessageDlg(const std::string& aText, TMsgDlgType aType, TMsgDlgButtons aButtons, int aHelpContext);
// Asks for a line of text; true with aValue changed when the user confirms, false otherwise.
bool InputQuery(const std::string& aCaption, const std::string& aPrompt, std::string& aValue);
void ShowMessage(const std::string& aText);

} // namespace vcl

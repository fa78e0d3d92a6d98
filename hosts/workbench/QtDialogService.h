#pragma once
// The standard dialogs as Qt's: message boxes with the system's button texts and icons, the
// input dialog, and the report of errors raised in event handlers.
#include "vcl/IDialogService.h"

#include <QMessageBox>

namespace workbench {

class QtDialogService : public vcl::IDialogService {
public:
    vcl::TModalResult MessageDlg(const std::string& aText, vcl::TMsgDlgType aType, vcl::TMsgDlgButtons aButtons,
                                 int aHelpContext) override;
    bool InputQuery(const std::string& aCaption, const std::string& aPrompt, std::string& aValue) override;
    void ShowMessage(const std::string& aText) override;
    void ShowException(const std::string& aMessage) override;

    // The mappings, for the message box and back.
    static QMessageBox::StandardButtons standardButtons(vcl::TMsgDlgButtons buttons);
    static vcl::TModalResult modalResult(QMessageBox::StandardButton button);
    static QMessageBox::Icon icon(vcl::TMsgDlgType type);
    static QString title(vcl::TMsgDlgType type);
};

} // namespace workbench

#pragma once
// The clipboard as text, or one content in several forms, on the system's clipboard.
#include "vcl/Clipboard.h"

namespace workbench {

class QtClipboard : public vcl::IClipboard {
public:
    std::string AsText() const override;
    void SetAsText(const std::string& aText) override;
    // Every form in one QMimeData: "text/plain" as its text, the others by their types.
    void SetAsFormats(const std::vector<vcl::TClipboardFormat>& aFormats) override;
    std::string AsFormat(const std::string& aMimeType) const override;
};

} // namespace workbench

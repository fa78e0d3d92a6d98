#pragma once
// The clipboard as text, on the system's clipboard.
#include "vcl/Clipboard.h"

namespace workbench {

class QtClipboard : public vcl::IClipboard {
public:
    std::string AsText() const override;
    void SetAsText(const std::string& aText) override;
};

} // namespace workbench

#pragma once
// The system's clipboard as text (CF_UNICODETEXT). Opening it is retried for a moment while
// another program holds it open; text that cannot be read or written then is empty, or not put.
#include "vcl/Clipboard.h"

namespace win32 {

class TClipboard : public vcl::IClipboard {
public:
    std::string AsText() const override;
    void SetAsText(const std::string& aText) override;
    // Empties the clipboard: AsText answers "" until something is put there.
    void Clear();
};

} // namespace win32

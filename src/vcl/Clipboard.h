#pragma once
// The clipboard as text. Application holds the installed clipboard; the default keeps the text
// in memory, which is what tests read.
#include <string>

namespace vcl {

class IClipboard {
public:
    virtual ~IClipboard() = default;
    virtual std::string AsText() const = 0;
    virtual void SetAsText(const std::string& aText) = 0;
};

class TMemoryClipboard : public IClipboard {
public:
    std::string AsText() const override { return FText; }
    void SetAsText(const std::string& aText) override { FText = aText; }

private:
    std::string FText;
};

// The clipboard installed in Application.
IClipboard& Clipboard();

} // namespace vcl

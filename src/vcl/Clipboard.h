#pragma once
// The clipboard as text. Application holds the installed clipboard; the default keeps the text
// in memory, which is what tests read.
#include <algorithm>
#include <string>
#include <vector>

namespace vcl {

// One form of what is put on the clipboard: a MIME type ("text/uri-list") and its bytes.
struct TClipboardFormat {
    std::string MimeType;
    std::string Data;
};

constexpr const char* CF_PLAINTEXT = "text/plain";

class IClipboard {
public:
    virtual ~IClipboard() = default;
    virtual std::string AsText() const = 0;
    virtual void SetAsText(const std::string& aText) = 0;

    // Puts one content on the clipboard in several forms at once, so that each program pastes
    // the form it reads (a file manager the URI list, an editor the text). A clipboard of text
    // alone keeps the "text/plain" form.
    virtual void SetAsFormats(const std::vector<TClipboardFormat>& aFormats)
    {
        const auto text = std::find_if(aFormats.begin(), aFormats.end(),
                                       [](const TClipboardFormat& aFormat) { return aFormat.MimeType == CF_PLAINTEXT; });
        SetAsText(text != aFormats.end() ? text->Data : std::string());
    }
    // The form of that MIME type the clipboard holds, empty when it holds none; a clipboard of
    // text alone holds "text/plain".
    virtual std::string AsFormat(const std::string& aMimeType) const
    {
        return aMimeType == CF_PLAINTEXT ? AsText() : std::string();
    }
};

class TMemoryClipboard : public IClipboard {
public:
    std::string AsText() const override { return AsFormat(CF_PLAINTEXT); }
    void SetAsText(const std::string& aText) override { FFormats = {{CF_PLAINTEXT, aText}}; }
    void SetAsFormats(const std::vector<TClipboardFormat>& aFormats) override { FFormats = aFormats; }
    std::string AsFormat(const std::string& aMimeType) const override
    {
        for (const TClipboardFormat& format : FFormats)
            if (format.MimeType == aMimeType)
                return format.Data;
        return {};
    }

private:
    std::vector<TClipboardFormat> FFormats;
};

// The clipboard installed in Application.
IClipboard& Clipboard();

} // namespace vcl

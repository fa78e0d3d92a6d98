#pragma once
// The shell's data object for a set of its items (what GetUIObjectOf gives a drag), offered to the
// package as text/uri-list: each item's file as a file URI (file:///C:/a%20b/x.pas, a UNC path as
// file://server/share/x), one a line, CRLF ended, read from the object's CF_HDROP. The shell's
// object itself goes to DoDragDrop.
#include "host/IDataObject.h"
#include "host/TInterfacedImpl.h"

#include <string>
#include <vector>

namespace win32 {

// A Windows path as a file URI: delimiters as '/', every byte of its UTF-8 outside the unreserved
// characters, '/' and the drive's ':' written as %XX.
std::string FileUri(const std::string& aPath);

class TShellDataObject : public host::TInterfacedImpl<host::IDataObject> {
public:
    // Takes a reference of its own to aNative (an IDataObject of the system).
    explicit TShellDataObject(void* aNative);
    ~TShellDataObject() override;

    // The system's IDataObject, as DoDragDrop takes it.
    void* Native() const { return FNative; }
    // The files the object carries (CF_HDROP), in its order; empty when it carries none.
    std::vector<std::string> Files() const;

    host::HRESULT GetData(const std::string& aFormat, std::string& aData) override;
    host::HRESULT QueryGetData(const std::string& aFormat) override;
    host::HRESULT EnumFormats(std::vector<std::string>& aFormats) override;

private:
    void* FNative;
};

} // namespace win32

#pragma once
// The data object of a set of file-system items: their file:// URIs as "text/uri-list", what
// desktop drop targets read.
#include "host/IDataObject.h"
#include "host/TInterfacedImpl.h"

#include <string>
#include <vector>

namespace posix {

// "file://" and the path with every byte outside the unreserved characters and '/' written as
// %XX: "/a b/ä" -> "file:///a%20b/%C3%A4".
std::string ShellFileUri(const std::string& aPath);

class TShellDataObject : public host::TInterfacedImpl<host::IDataObject> {
public:
    explicit TShellDataObject(std::vector<std::string> aPaths) : FPaths(std::move(aPaths)) {}

    host::HRESULT GetData(const std::string& aFormat, std::string& aData) override;
    host::HRESULT QueryGetData(const std::string& aFormat) override;
    host::HRESULT EnumFormats(std::vector<std::string>& aFormats) override;

private:
    std::vector<std::string> FPaths;
};

} // namespace posix

#include "platform/posix/ShellDataObject.h"

#include "rtl/Text.h"

namespace posix {

std::string ShellFileUri(const std::string& aPath)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char c : aPath) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
                           byte == '-' || byte == '.' || byte == '_' || byte == '~' || byte == '/';
        if (plain) {
            uri += c;
        } else {
            uri += '%';
            uri += hex[byte >> 4];
            uri += hex[byte & 0x0F];
        }
    }
    return uri;
}

host::HRESULT TShellDataObject::GetData(const std::string& aFormat, std::string& aData)
{
    if (QueryGetData(aFormat) != host::S_OK)
        return host::DV_E_FORMATETC;
    // A URI list ends every line with CRLF.
    aData.clear();
    for (const std::string& path : FPaths)
        aData += ShellFileUri(path) + "\r\n";
    return host::S_OK;
}

host::HRESULT TShellDataObject::QueryGetData(const std::string& aFormat)
{
    return rtl::AnsiSameText(aFormat, host::CF_URILIST) ? host::S_OK : host::DV_E_FORMATETC;
}

host::HRESULT TShellDataObject::EnumFormats(std::vector<std::string>& aFormats)
{
    aFormats = {host::CF_URILIST};
    return host::S_OK;
}

} // namespace posix

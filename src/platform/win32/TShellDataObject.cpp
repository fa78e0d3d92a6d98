#include "platform/win32/TShellDataObject.h"

#include "platform/win32/WideText.h"
#include "rtl/Text.h"

#include "platform/win32/WinApi.h"

namespace win32 {

namespace {

FORMATETC DropFormat()
{
    return {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

::IDataObject* NativeOf(void* aObject)
{
    return static_cast<::IDataObject*>(aObject);
}

} // namespace

std::string FileUri(const std::string& aPath)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string path = aPath;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    std::string uri = "file:";
    if (path.rfind("//", 0) == 0)
        path.erase(0, 2), uri += "//"; // \\server\share: the server is the URI's authority
    else
        uri += "///";
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto byte = static_cast<unsigned char>(path[i]);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~' ||
                           byte == '/' || (byte == ':' && i == 1);
        if (plain) {
            uri += path[i];
        } else {
            uri += '%';
            uri += hex[byte >> 4];
            uri += hex[byte & 0x0F];
        }
    }
    return uri;
}

TShellDataObject::TShellDataObject(void* aNative) : FNative(aNative)
{
    NativeOf(FNative)->AddRef();
}

TShellDataObject::~TShellDataObject()
{
    NativeOf(FNative)->Release();
}

std::vector<std::string> TShellDataObject::Files() const
{
    FORMATETC format = DropFormat();
    STGMEDIUM medium{};
    if (FAILED(NativeOf(FNative)->GetData(&format, &medium)))
        return {};
    std::vector<std::string> files;
    if (const auto drop = static_cast<HDROP>(::GlobalLock(medium.hGlobal))) {
        const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            std::wstring name(::DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
            name.resize(::DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size())));
            files.push_back(ToUtf8(name));
        }
        ::GlobalUnlock(medium.hGlobal);
    }
    ::ReleaseStgMedium(&medium);
    return files;
}

host::HRESULT TShellDataObject::GetData(const std::string& aFormat, std::string& aData)
{
    if (QueryGetData(aFormat) != host::S_OK)
        return host::DV_E_FORMATETC;
    aData.clear();
    for (const std::string& file : Files())
        aData += FileUri(file) + "\r\n";
    return host::S_OK;
}

host::HRESULT TShellDataObject::QueryGetData(const std::string& aFormat)
{
    if (!rtl::AnsiSameText(aFormat, host::CF_URILIST))
        return host::DV_E_FORMATETC;
    FORMATETC format = DropFormat();
    return NativeOf(FNative)->QueryGetData(&format) == 0 ? host::S_OK : host::DV_E_FORMATETC;
}

host::HRESULT TShellDataObject::EnumFormats(std::vector<std::string>& aFormats)
{
    aFormats.clear();
    if (QueryGetData(host::CF_URILIST) == host::S_OK)
        aFormats.push_back(host::CF_URILIST);
    return host::S_OK;
}

} // namespace win32

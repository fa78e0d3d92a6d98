#pragma once
// The data of a drag or a clipboard transfer, COM style. A format is a MIME type; the shell's
// data object for file items offers "text/uri-list" (file:// URIs, one a line, CRLF ended).
#include "host/IInterface.h"

#include <string>
#include <vector>

namespace host {

constexpr HRESULT DV_E_FORMATETC = static_cast<HRESULT>(0x80040064u);

inline constexpr const char* CF_URILIST = "text/uri-list";

class IDataObject : public IInterface {
public:
    using Base = IInterface;
    static constexpr GUID IID = MakeGUID("{0000010E-0000-0000-C000-000000000046}");

    // S_OK and the data in aData, or DV_E_FORMATETC for a format the object does not offer.
    virtual HRESULT GetData(const std::string& aFormat, std::string& aData) = 0;
    // S_OK when GetData would succeed for aFormat, else DV_E_FORMATETC.
    virtual HRESULT QueryGetData(const std::string& aFormat) = 0;
    // The formats offered, the richest first.
    virtual HRESULT EnumFormats(std::vector<std::string>& aFormats) = 0;

protected:
    ~IDataObject() = default;
};

} // namespace host

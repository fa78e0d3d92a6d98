#pragma once
// The IDE's native services: its main menu, action list and image list. The IDE answers the
// lookup for this interface only once they exist.
#include "host/IInterface.h"

#include <cstdint>

namespace vcl {
class TActionList;
class TBitmap;
class TImageList;
class TMainMenu;
} // namespace vcl

namespace host {

class INTAServices : public IInterface {
public:
    using Base = IInterface;
    static constexpr GUID IID = MakeGUID("{8209041F-F37F-4570-88B8-6C310FFFF81A}");

    // Adds the bitmap to the IDE's image list, aMaskColor becoming transparent; gives its index.
    virtual int AddMasked(vcl::TBitmap* aBitmap, std::int32_t aMaskColor) = 0;
    virtual vcl::TActionList* GetActionList() = 0;
    virtual vcl::TImageList* GetImageList() = 0;
    virtual vcl::TMainMenu* GetMainMenu() = 0;

protected:
    ~INTAServices() = default;
};

} // namespace host

#pragma once
// The source side of a drag: asked, while the drag runs, whether to go on, drop or cancel, and
// which cursor to show. COM style, with the codes and key-state bits of OLE drag and drop.
#include "host/IInterface.h"

#include <cstdint>

namespace host {

constexpr HRESULT DRAGDROP_S_DROP = 0x40100;
constexpr HRESULT DRAGDROP_S_CANCEL = 0x40101;
constexpr HRESULT DRAGDROP_S_USEDEFAULTCURSORS = 0x40102;

constexpr std::uint32_t DROPEFFECT_NONE = 0;
constexpr std::uint32_t DROPEFFECT_COPY = 1;
constexpr std::uint32_t DROPEFFECT_MOVE = 2;
constexpr std::uint32_t DROPEFFECT_LINK = 4;

// Key-state bits handed to QueryContinueDrag.
constexpr std::uint32_t MK_LBUTTON = 1;
constexpr std::uint32_t MK_RBUTTON = 2;
constexpr std::uint32_t MK_SHIFT = 4;
constexpr std::uint32_t MK_CONTROL = 8;
constexpr std::uint32_t MK_MBUTTON = 0x10;

class IDropSource : public IInterface {
public:
    using Base = IInterface;
    static constexpr GUID IID = MakeGUID("{00000121-0000-0000-C000-000000000046}");

    // S_OK to go on, DRAGDROP_S_DROP to drop, DRAGDROP_S_CANCEL to end without a drop.
    virtual HRESULT QueryContinueDrag(bool aEscapePressed, std::uint32_t aKeyState) = 0;
    // DRAGDROP_S_USEDEFAULTCURSORS to let the system show its cursor for aEffect.
    virtual HRESULT GiveFeedback(std::uint32_t aEffect) = 0;

protected:
    ~IDropSource() = default;
};

} // namespace host

#pragma once
// Drag and drop through OLE's DoDragDrop, which runs the drag until it ends, asking the package's
// drop source (through an OLE drop source that hands its questions on) whether to go on. The data
// dragged is the shell's own data object (a TShellDataObject from a folder's GetUIObjectOf);
// another data object is refused with E_INVALIDARG. Under Wine, DoDragDrop answers E_FAIL at once
// when there is no display to drag on.
#include "host/IDragDrop.h"

namespace win32 {

class TDragDrop : public host::IDragDrop {
public:
    host::HRESULT DoDragDrop(host::IDataObject* aDataObject, host::IDropSource* aDropSource, std::uint32_t aOKEffects,
                             std::uint32_t* aEffect) override;
};

} // namespace win32

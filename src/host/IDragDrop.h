#pragma once
// Starting a drag, as the host supplies it: runs until the drag ends, asking the source on this
// thread whether to go on, and answers DRAGDROP_S_DROP, DRAGDROP_S_CANCEL or a failure.
#include "host/IDataObject.h"
#include "host/IDropSource.h"

#include <cstdint>

namespace host {

class IDragDrop {
public:
    virtual ~IDragDrop() = default;
    // aOKEffects: the DROPEFFECT_ bits the target may choose from; aEffect receives the one chosen.
    virtual HRESULT DoDragDrop(IDataObject* aDataObject, IDropSource* aDropSource, std::uint32_t aOKEffects,
                               std::uint32_t* aEffect) = 0;
};

} // namespace host

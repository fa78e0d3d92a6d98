#include "TSimDragDrop.h"

#include "host/IDataObject.h"

#include <utility>

namespace sim {

host::HRESULT TSimDragDrop::DoDragDrop(host::IDataObject* aDataObject, host::IDropSource* aDropSource,
                                       std::uint32_t aOKEffects, std::uint32_t* aEffect)
{
    if (!aDataObject || !aDropSource || !aEffect)
        return host::E_POINTER;
    TSimDrag drag;
    drag.OKEffects = aOKEffects;
    aDataObject->GetData(host::CF_URILIST, drag.UriList);
    host::HRESULT result = host::DRAGDROP_S_CANCEL;
    for (const TSimDragStep& step : std::exchange(NextSteps, {})) {
        ++drag.Steps;
        const host::HRESULT answer = aDropSource->QueryContinueDrag(step.EscapePressed, step.KeyState);
        if (answer == host::DRAGDROP_S_DROP || answer == host::DRAGDROP_S_CANCEL) {
            result = answer;
            break;
        }
        aDropSource->GiveFeedback(aOKEffects & host::DROPEFFECT_COPY);
    }
    drag.Dropped = result == host::DRAGDROP_S_DROP;
    // The target takes a copy when copying is allowed.
    *aEffect = drag.Dropped ? (aOKEffects & host::DROPEFFECT_COPY) : host::DROPEFFECT_NONE;
    Drags.push_back(drag);
    return result;
}

} // namespace sim

#pragma once
// Drag and drop in the in-memory IDE: a drag feeds the drop source the key states the test
// queued, one per step, until the source drops or cancels (or the steps run out: a cancel), and
// records what was offered and how it ended.
#include "host/IDragDrop.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

struct TSimDragStep {
    bool EscapePressed = false;
    std::uint32_t KeyState = host::MK_LBUTTON;
};

struct TSimDrag {
    std::string UriList;        // the data object's text/uri-list, empty when it offered none
    std::uint32_t OKEffects = 0; // what the source allowed the target
    bool Dropped = false;
    int Steps = 0;
};

class TSimDragDrop : public host::IDragDrop {
public:
    host::HRESULT DoDragDrop(host::IDataObject* aDataObject, host::IDropSource* aDropSource, std::uint32_t aOKEffects,
                             std::uint32_t* aEffect) override;

    // The steps of the next drag.
    std::vector<TSimDragStep> NextSteps;
    std::vector<TSimDrag> Drags;
};

} // namespace sim

#pragma once
// A command with an execute and an update event. TAction adds the state that bound menu items
// and tool buttons show.
#include "vcl/Events.h"
#include "vcl/TComponent.h"

namespace vcl {

class TBasicAction : public TComponent {
public:
    VCL_CLASS_NAME(TBasicAction)

    explicit TBasicAction(TComponent* aOwner) : TComponent(aOwner) {}

    // Runs OnExecute; returns whether a handler ran.
    virtual bool Execute();
    // Runs OnUpdate, which sets the state (enabled, checked) from the situation; returns whether
    // a handler ran.
    virtual bool Update();

    TNotifyEvent OnExecute;
    TNotifyEvent OnUpdate;
};

} // namespace vcl

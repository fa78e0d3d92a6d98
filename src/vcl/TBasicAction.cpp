#include "vcl/TBasicAction.h"

namespace vcl {

bool TBasicAction::Execute()
{
    if (!OnExecute)
        return false;
    RaiseEvent(OnExecute, this);
    return true;
}

bool TBasicAction::Update()
{
    if (!OnUpdate)
        return false;
    RaiseEvent(OnUpdate, this);
    return true;
}

} // namespace vcl

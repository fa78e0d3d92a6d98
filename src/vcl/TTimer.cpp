#include "vcl/TTimer.h"

#include "vcl/TApplication.h"

#include <utility>

namespace vcl {

TTimer::~TTimer()
{
    if (FActive)
        Application().Host().StopTimer(*this);
}

void TTimer::SetEnabled(bool aValue)
{
    if (SetField(FEnabled, aValue, "Enabled"))
        UpdateTimer(false);
}

void TTimer::SetInterval(unsigned aValue)
{
    if (SetField(FInterval, aValue, "Interval"))
        UpdateTimer(true);
}

void TTimer::SetOnTimer(TNotifyEvent aHandler)
{
    FOnTimer = std::move(aHandler);
    UpdateTimer(false);
}

void TTimer::UpdateTimer(bool aRestart)
{
    const bool wanted = FEnabled && FInterval > 0 && static_cast<bool>(FOnTimer);
    if (wanted == FActive && !(wanted && aRestart))
        return;
    IApplicationHost& host = Application().Host();
    if (FActive)
        host.StopTimer(*this);
    FActive = wanted;
    if (FActive)
        host.StartTimer(*this);
}

void TTimer::Tick()
{
    if (FActive)
        RaiseEvent(FOnTimer, this);
}

} // namespace vcl

#include "vcl/TTimer.h"

#include "vcl/TApplication.h"

#include <utility>

namespace vcl {

TTimer::~TTimer()
{
    if (FActive)
        FHost->StopTimer(*this);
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
    // A running timer is stopped on the host it was started on, which need not be the one
    // installed now.
    if (FActive)
        FHost->StopTimer(*this);
    FActive = wanted;
    if (FActive) {
        FHost = &Application().Host();
        FHost->StartTimer(*this);
    }
}

void TTimer::Tick()
{
    if (FActive)
        Application().DeliverEvent([this] { RaiseEvent(FOnTimer, this); });
}

} // namespace vcl

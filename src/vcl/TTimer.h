#pragma once
// A timer whose OnTimer runs every Interval milliseconds. It is registered with the host exactly
// while it is enabled, has a non-zero interval and an OnTimer; disabling, clearing OnTimer or
// destroying it unregisters it. The host calls Tick when it is due. A tick handler may destroy
// the timer.
#include "vcl/Events.h"
#include "vcl/TComponent.h"

namespace vcl {

class IApplicationHost;

class TTimer : public TComponent {
public:
    VCL_CLASS_NAME(TTimer)

    explicit TTimer(TComponent* aOwner) : TComponent(aOwner) {}
    ~TTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool aValue);
    // A new interval starts the count again.
    unsigned Interval() const { return FInterval; }
    void SetInterval(unsigned aValue);
    const TNotifyEvent& OnTimer() const { return FOnTimer; }
    void SetOnTimer(TNotifyEvent aHandler);

    // Whether the timer is registered with the host.
    bool Active() const { return FActive; }
    // From the host: the interval has passed. An error that leaves OnTimer is shown by the
    // application and the timer carries on as the handler left it.
    void Tick();

private:
    void UpdateTimer(bool aRestart);

    bool FEnabled = true;
    unsigned FInterval = 1000;
    TNotifyEvent FOnTimer;
    bool FActive = false;
    // The host the timer was started on, while it is active.
    IApplicationHost* FHost = nullptr;
};

} // namespace vcl

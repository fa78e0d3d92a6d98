#include "vcl/THeadlessHost.h"

#include "rtl/Assert.h"
#include "vcl/TCustomForm.h"
#include "vcl/TFlagGuard.h"
#include "vcl/TTimer.h"

#include <algorithm>
#include <utility>

namespace vcl {

void THeadlessHost::ShowForm(TCustomForm&) {}

void THeadlessHost::HideForm(TCustomForm&) {}

TModalResult THeadlessHost::RunModal(TCustomForm& aForm)
{
    if (FModalHook) {
        TModalHook hook = FModalHook;
        hook(aForm);
    }
    return aForm.ModalResult();
}

void THeadlessHost::FocusControl(TWinControl&) {}

void THeadlessHost::PopupMenu(TPopupMenu& aMenu, int aX, int aY)
{
    if (FPopupHook) {
        TPopupHook hook = FPopupHook;
        hook(aMenu, aX, aY);
    }
}

THeadlessHost::TModalHook THeadlessHost::SetModalHook(TModalHook aHook)
{
    return std::exchange(FModalHook, std::move(aHook));
}

THeadlessHost::TPopupHook THeadlessHost::SetPopupHook(TPopupHook aHook)
{
    return std::exchange(FPopupHook, std::move(aHook));
}

void THeadlessHost::StartTimer(TTimer& aTimer)
{
    StopTimer(aTimer);
    FTimers.push_back({&aTimer, FNow + aTimer.Interval(), FSequence++});
}

void THeadlessHost::StopTimer(TTimer& aTimer)
{
    FTimers.erase(std::remove_if(FTimers.begin(), FTimers.end(), [&](const TEntry& e) { return e.Timer == &aTimer; }),
                  FTimers.end());
}

bool THeadlessHost::TimerStarted(const TTimer& aTimer) const
{
    return std::any_of(FTimers.begin(), FTimers.end(), [&](const TEntry& e) { return e.Timer == &aTimer; });
}

void THeadlessHost::AdvanceTimers(std::uint64_t aMilliseconds)
{
    KAVRIN_ASSERT(!FAdvancing, return);
    TFlagGuard advancing(FAdvancing);
    const std::uint64_t target = FNow + aMilliseconds;
    for (;;) {
        auto next = std::min_element(FTimers.begin(), FTimers.end(), [](const TEntry& a, const TEntry& b) {
            return a.Due != b.Due ? a.Due < b.Due : a.Sequence < b.Sequence;
        });
        if (next == FTimers.end() || next->Due > target)
            break;
        FNow = next->Due;
        TTimer* timer = next->Timer;
        // Due again one interval later, behind the timers already due then; the tick may stop,
        // restart or destroy the timer.
        next->Due += std::max<std::uint64_t>(timer->Interval(), 1);
        next->Sequence = FSequence++;
        timer->Tick();
    }
    FNow = target;
}

THeadlessHost& HeadlessHost()
{
    static THeadlessHost& host = *new THeadlessHost; // never destroyed, as Application
    return host;
}

} // namespace vcl

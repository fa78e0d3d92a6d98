#pragma once
// The host used when no other is installed, as in tests: it shows nothing, runs a modal form by
// calling a hook (which may click the form's buttons), hands popped-up menus to another hook,
// and keeps a clock that only AdvanceTimers moves.
#include "vcl/IApplicationHost.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace vcl {

class THeadlessHost : public IApplicationHost {
public:
    using TModalHook = std::function<void(TCustomForm& aForm)>;
    using TPopupHook = std::function<void(TPopupMenu& aMenu, int aX, int aY)>;

    void ShowForm(TCustomForm& aForm) override;
    void HideForm(TCustomForm& aForm) override;
    // Calls the modal hook once and returns the form's result then (none: the form counts as
    // closed).
    TModalResult RunModal(TCustomForm& aForm) override;
    void FocusControl(TWinControl& aControl) override;
    void PopupMenu(TPopupMenu& aMenu, int aX, int aY) override;
    void StartTimer(TTimer& aTimer) override;
    void StopTimer(TTimer& aTimer) override;
    void ProcessMessages() override {}

    // Each setter returns the hook it replaces.
    TModalHook SetModalHook(TModalHook aHook);
    TPopupHook SetPopupHook(TPopupHook aHook);

    // Moves the clock on by aMilliseconds, ticking every timer that falls due on the way in the
    // order of its due time (timers due at the same moment in the order they were started); a
    // timer ticks as often as its interval fits.
    void AdvanceTimers(std::uint64_t aMilliseconds);
    std::uint64_t Now() const { return FNow; }
    bool TimerStarted(const TTimer& aTimer) const;
    int StartedTimerCount() const { return static_cast<int>(FTimers.size()); }

private:
    struct TEntry {
        TTimer* Timer;
        std::uint64_t Due;
        std::uint64_t Sequence;
    };

    TModalHook FModalHook;
    TPopupHook FPopupHook;
    std::vector<TEntry> FTimers;
    std::uint64_t FNow = 0;
    std::uint64_t FSequence = 0;
    bool FAdvancing = false;
};

// The headless host of this program.
THeadlessHost& HeadlessHost();

} // namespace vcl

#pragma once
// The one application object: it knows every form, runs the idle step that brings actions up to
// date, and holds what the host installs: the host itself, the dialog service, the clipboard and
// the observer. Installing one of them returns the one it replaces, so that tests can put it
// back; installing none restores the headless default.
#include "vcl/Clipboard.h"
#include "vcl/IApplicationHost.h"
#include "vcl/IDialogService.h"
#include "vcl/TComponent.h"

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

namespace vcl {

class IComponentObserver;
class TActionList;
class TCustomForm;

class TApplication : public TComponent {
public:
    VCL_CLASS_NAME(TApplication)

    TApplication();
    ~TApplication() override;

    IApplicationHost& Host() const { return *FHost; }
    IApplicationHost* SetHost(IApplicationHost* aHost);
    IDialogService& Dialogs() const { return *FDialogs; }
    IDialogService* SetDialogs(IDialogService* aDialogs);
    IClipboard& Clipboard() const { return *FClipboard; }
    IClipboard* SetClipboard(IClipboard* aClipboard);
    IComponentObserver* Observer() const;
    IComponentObserver* SetObserver(IComponentObserver* aObserver);

    // The idle step: Update of every action in the action lists owned by shown forms, then in
    // the lists the host added. Does nothing when entered again from an update handler.
    void Idle();
    // While an idle step runs, its number (every step has a new one); 0 outside a step. Update
    // rules may share what they find out within one step, never from one step to the next.
    std::uint64_t IdleStep() const { return FInIdle ? FIdleStep : 0; }
    // A list the host wants updated at idle time; it leaves by itself when destroyed.
    void AddIdleActionList(TActionList* aList);
    void RemoveIdleActionList(TActionList* aList);

    int FormCount() const { return static_cast<int>(FForms.size()); }
    TCustomForm* Forms(int aIndex) const;

    // Reports an error that left an event handler through the dialog service.
    void HandleException(const std::exception& aError);
    // Runs an event the host delivers (a timer's tick, a click, a key, a menu item, an action,
    // a notification): an error that leaves it is shown by HandleException and the host
    // carries on, as after any event. Answers whether the event ran to its end.
    template <class F>
    bool DeliverEvent(F&& aEvent) noexcept;
    void ProcessMessages();

protected:
    void Notification(TComponent* aComponent, TOperation aOperation) override;

private:
    friend class TCustomForm;
    void AddForm(TCustomForm* aForm);
    void RemoveForm(TCustomForm* aForm);

    IApplicationHost* FHost;
    IDialogService* FDialogs;
    IClipboard* FClipboard;
    std::vector<TCustomForm*> FForms;
    std::vector<TActionList*> FIdleLists;
    bool FInIdle = false;
    std::uint64_t FIdleStep = 0;
};

// The application object, made on first use.
TApplication& Application();

template <class F>
bool TApplication::DeliverEvent(F&& aEvent) noexcept
{
    try {
        try {
            std::forward<F>(aEvent)();
            return true;
        } catch (const std::exception& error) {
            HandleException(error);
        } catch (...) {
            HandleException(std::runtime_error("An unknown error left an event handler."));
        }
    } catch (...) {
        // The report itself failed (the host could not show it); the event is still over.
    }
    return false;
}

} // namespace vcl

#include "vcl/TApplication.h"

#include "rtl/Assert.h"
#include "vcl/Clipboard.h"
#include "vcl/ComponentObserver.h"
#include "vcl/TActionList.h"
#include "vcl/TCustomForm.h"
#include "vcl/THeadlessDialogs.h"
#include "vcl/THeadlessHost.h"

#include <algorithm>
#include <utility>

namespace vcl {

namespace {

TMemoryClipboard& MemoryClipboard()
{
    static TMemoryClipboard& clipboard = *new TMemoryClipboard; // never destroyed, as Application
    return clipboard;
}

template <class T>
bool Contains(const std::vector<T*>& aList, const T* aItem)
{
    return std::find(aList.begin(), aList.end(), aItem) != aList.end();
}

bool Owns(const TComponent& aOwner, const TComponent* aComponent)
{
    for (int i = 0; i < aOwner.ComponentCount(); ++i)
        if (aOwner.Components(i) == aComponent)
            return true;
    return false;
}

} // namespace

TApplication::TApplication()
    : TComponent(nullptr), FHost(&HeadlessHost()), FDialogs(&HeadlessDialogs()), FClipboard(&MemoryClipboard())
{
}

TApplication::~TApplication() = default;

IApplicationHost* TApplication::SetHost(IApplicationHost* aHost)
{
    return std::exchange(FHost, aHost != nullptr ? aHost : &HeadlessHost());
}

IDialogService* TApplication::SetDialogs(IDialogService* aDialogs)
{
    return std::exchange(FDialogs, aDialogs != nullptr ? aDialogs : &HeadlessDialogs());
}

IClipboard* TApplication::SetClipboard(IClipboard* aClipboard)
{
    return std::exchange(FClipboard, aClipboard != nullptr ? aClipboard : &MemoryClipboard());
}

IComponentObserver* TApplication::Observer() const
{
    return ComponentObserver();
}

IComponentObserver* TApplication::SetObserver(IComponentObserver* aObserver)
{
    return SetComponentObserver(aObserver);
}

void TApplication::Idle()
{
    if (FInIdle)
        return;
    ++FIdleStep;
    TFlagGuard idle(FInIdle);
    // Update handlers may show, hide or destroy forms and lists: walk copies and skip whatever
    // is gone by the time it is reached. An error in one list's updates is shown and the other
    // lists are still brought up to date; the box runs inside this step, so a failing update
    // shows one box at a time.
    const std::vector<TCustomForm*> forms = FForms;
    for (TCustomForm* form : forms) {
        if (!Contains(FForms, form) || !form->Visible())
            continue;
        std::vector<TActionList*> lists;
        for (int i = 0; i < form->ComponentCount(); ++i)
            if (auto* list = dynamic_cast<TActionList*>(form->Components(i)))
                lists.push_back(list);
        for (TActionList* list : lists)
            if (Contains(FForms, form) && Owns(*form, list))
                DeliverEvent([list] { list->UpdateActions(); });
    }
    const std::vector<TActionList*> idleLists = FIdleLists;
    for (TActionList* list : idleLists)
        if (Contains(FIdleLists, list))
            DeliverEvent([list] { list->UpdateActions(); });
}

void TApplication::AddIdleActionList(TActionList* aList)
{
    KAVRIN_ASSERT(aList != nullptr, return);
    if (Contains(FIdleLists, aList))
        return;
    FIdleLists.push_back(aList);
    aList->FreeNotification(this);
}

void TApplication::RemoveIdleActionList(TActionList* aList)
{
    auto it = std::find(FIdleLists.begin(), FIdleLists.end(), aList);
    if (it == FIdleLists.end())
        return;
    FIdleLists.erase(it);
    aList->RemoveFreeNotification(this);
}

void TApplication::Notification(TComponent* aComponent, TOperation aOperation)
{
    TComponent::Notification(aComponent, aOperation);
    if (aOperation == opRemove)
        FIdleLists.erase(std::remove(FIdleLists.begin(), FIdleLists.end(), aComponent), FIdleLists.end());
}

TCustomForm* TApplication::Forms(int aIndex) const
{
    KAVRIN_ASSERT(aIndex >= 0 && aIndex < FormCount(), return nullptr);
    return FForms[static_cast<std::size_t>(aIndex)];
}

void TApplication::AddForm(TCustomForm* aForm)
{
    FForms.push_back(aForm);
}

void TApplication::RemoveForm(TCustomForm* aForm)
{
    FForms.erase(std::remove(FForms.begin(), FForms.end(), aForm), FForms.end());
}

void TApplication::HandleException(const std::exception& aError)
{
    FDialogs->ShowException(aError.what());
}

void TApplication::ProcessMessages()
{
    FHost->ProcessMessages();
}

TApplication& Application()
{
    // Never destroyed: forms and timers that outlive the program's static objects (a package
    // that was not shut down) still find it at exit.
    static TApplication& application = *new TApplication;
    return application;
}

IClipboard& Clipboard()
{
    return Application().Clipboard();
}

} // namespace vcl

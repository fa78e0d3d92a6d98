#include "vcl/TComponent.h"

#include "rtl/Assert.h"
#include "rtl/Exception.h"
#include "vcl/AsciiText.h"
#include "vcl/ComponentObserver.h"

#include <algorithm>

namespace vcl {

namespace {
void Erase(std::vector<TComponent*>& aList, TComponent* aItem)
{
    aList.erase(std::remove(aList.begin(), aList.end(), aItem), aList.end());
}
} // namespace

TComponent::TComponent(TComponent* aOwner)
{
    if (aOwner != nullptr) {
        aOwner->FComponents.emplace_back(this);
        FOwner = aOwner;
        aOwner->Notification(this, opInsert);
    }
}

TComponent::~TComponent()
{
    FDestroying = true;
    if (IComponentObserver* observer = ComponentObserver())
        observer->Destroying(this);
    // Both sides of every free notification let go of each other.
    while (!FFreeNotifies.empty()) {
        TComponent* other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        Erase(other->FFreeNotifies, this);
        other->Notification(this, opRemove);
    }
    // Destroying one owned component may destroy others (a menu item its sub-items); each of
    // them leaves this list by itself, so always take the last one still here.
    while (!FComponents.empty()) {
        std::unique_ptr<TComponent> component = std::move(FComponents.back());
        FComponents.pop_back();
        component->FOwner = nullptr;
        component.reset();
    }
    if (FOwner != nullptr)
        FOwner->ReleaseOwned(this);
}

void TComponent::SetName(const std::string& aName)
{
    if (aName == FName)
        return;
    if (!aName.empty() && !IsValidIdent(aName))
        throw rtl::Exception("'" + aName + "' is not a valid component name");
    if (FOwner != nullptr && !aName.empty())
        FOwner->CheckNameFree(aName, this);
    FName = aName;
    Changed("Name");
}

void TComponent::SetTag(std::intptr_t aTag)
{
    SetField(FTag, aTag, "Tag");
}

TComponent* TComponent::Components(int aIndex) const
{
    KAVRIN_ASSERT(aIndex >= 0 && aIndex < ComponentCount(), return nullptr);
    return FComponents[static_cast<std::size_t>(aIndex)].get();
}

TComponent* TComponent::FindComponent(std::string_view aName) const
{
    if (aName.empty())
        return nullptr;
    for (const auto& component : FComponents)
        if (SameIdent(component->FName, aName))
            return component.get();
    return nullptr;
}

void TComponent::CheckNameFree(const std::string& aName, const TComponent* aExcept) const
{
    const TComponent* found = FindComponent(aName);
    if (found != nullptr && found != aExcept)
        throw rtl::Exception("A component named " + aName + " already exists");
}

void TComponent::InsertComponent(std::unique_ptr<TComponent>&& aComponent)
{
    KAVRIN_ASSERT(aComponent != nullptr && aComponent->FOwner == nullptr && aComponent.get() != this, return);
    if (!aComponent->FName.empty())
        CheckNameFree(aComponent->FName, nullptr);
    TComponent* component = aComponent.get();
    FComponents.push_back(std::move(aComponent));
    component->FOwner = this;
    Notification(component, opInsert);
}

std::unique_ptr<TComponent> TComponent::RemoveComponent(TComponent* aComponent)
{
    auto it = std::find_if(FComponents.begin(), FComponents.end(),
                           [aComponent](const auto& p) { return p.get() == aComponent; });
    if (it == FComponents.end())
        return nullptr;
    std::unique_ptr<TComponent> result = std::move(*it);
    FComponents.erase(it);
    result->FOwner = nullptr;
    Notification(aComponent, opRemove);
    return result;
}

void TComponent::ReleaseOwned(TComponent* aComponent)
{
    auto it = std::find_if(FComponents.begin(), FComponents.end(),
                           [aComponent](const auto& p) { return p.get() == aComponent; });
    KAVRIN_ASSERT(it != FComponents.end(), return);
    // The component is destroying itself: give up the pointer without deleting it again.
    static_cast<void>(it->release());
    FComponents.erase(it);
    Notification(aComponent, opRemove);
}

void TComponent::FreeNotification(TComponent* aComponent)
{
    KAVRIN_ASSERT(aComponent != nullptr, return);
    if (aComponent == this || std::find(FFreeNotifies.begin(), FFreeNotifies.end(), aComponent) != FFreeNotifies.end())
        return;
    FFreeNotifies.push_back(aComponent);
    aComponent->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* aComponent)
{
    if (aComponent == nullptr)
        return;
    Erase(FFreeNotifies, aComponent);
    Erase(aComponent->FFreeNotifies, this);
}

bool TComponent::SetParentComponent(TComponent* aParent)
{
    return aParent != nullptr && aParent == FOwner;
}

void TComponent::Notification(TComponent*, TOperation) {}

void TComponent::Changed(std::string_view aProperty)
{
    if (IComponentObserver* observer = ComponentObserver())
        observer->Changed(this, aProperty);
}

void TComponent::NotifyChildInserted(TComponent* aChild)
{
    if (IComponentObserver* observer = ComponentObserver())
        observer->ChildInserted(this, aChild);
}

void TComponent::NotifyChildRemoved(TComponent* aChild)
{
    if (IComponentObserver* observer = ComponentObserver())
        observer->ChildRemoved(this, aChild);
}

} // namespace vcl

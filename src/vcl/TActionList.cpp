#include "vcl/TActionList.h"

#include "rtl/Assert.h"
#include "vcl/TAction.h"
#include "vcl/TImageList.h"

#include <algorithm>

namespace vcl {

TActionList::~TActionList()
{
    while (!FActions.empty()) {
        TAction* action = FActions.back();
        if (action->Owner() != nullptr)
            delete action; // leaves this list and its owner
        else
            action->SetActionList(nullptr);
    }
    SetImages(nullptr);
}

void TActionList::SetImages(TImageList* aImages)
{
    SetReference(FImages, aImages, "Images");
}

TAction* TActionList::Actions(int aIndex) const
{
    KAVRIN_ASSERT(aIndex >= 0 && aIndex < ActionCount(), return nullptr);
    return FActions[static_cast<std::size_t>(aIndex)];
}

int TActionList::IndexOf(const TAction* aAction) const
{
    auto it = std::find(FActions.begin(), FActions.end(), aAction);
    return it == FActions.end() ? -1 : static_cast<int>(it - FActions.begin());
}

void TActionList::UpdateActions()
{
    const std::vector<TAction*> actions = FActions;
    const auto alive = FLiveness.Token();
    for (TAction* action : actions) {
        if (!*alive)
            return;
        if (IndexOf(action) >= 0)
            action->Update();
    }
}

void TActionList::Notification(TComponent* aComponent, TOperation aOperation)
{
    TComponent::Notification(aComponent, aOperation);
    if (aOperation == opRemove && aComponent == FImages) {
        FImages = nullptr;
        Changed("Images");
    }
}

void TActionList::AddAction(TAction* aAction)
{
    FActions.push_back(aAction);
    NotifyChildInserted(aAction);
}

void TActionList::RemoveAction(TAction* aAction)
{
    FActions.erase(std::remove(FActions.begin(), FActions.end(), aAction), FActions.end());
    NotifyChildRemoved(aAction);
}

} // namespace vcl

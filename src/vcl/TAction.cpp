#include "vcl/TAction.h"

#include "rtl/Assert.h"
#include "vcl/TActionList.h"

#include <algorithm>
#include <vector>

namespace vcl {

TAction::~TAction()
{
    // The clients take over the values they show while this object is still a whole action.
    while (!FLinks.empty())
        FLinks.back()->ActionDestroying();
    if (FActionList != nullptr)
        FActionList->RemoveAction(this);
}

void TAction::NotifyLinks(TLinkedProperty aProperty)
{
    // Whoever hears of the change may unlink clients or destroy the action: work on a copy,
    // skip the links gone and stop when the action is.
    const std::vector<TActionLink*> links = FLinks;
    const auto alive = FLiveness.Token();
    for (TActionLink* link : links) {
        if (!*alive)
            return;
        if (std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end())
            link->ActionChanged(aProperty);
    }
}

void TAction::SetCaption(const std::string& aValue)
{
    if (SetField(FCaption, aValue, "Caption"))
        NotifyLinks(lpCaption);
}

void TAction::SetHint(const std::string& aValue)
{
    if (SetField(FHint, aValue, "Hint"))
        NotifyLinks(lpHint);
}

void TAction::SetImageIndex(int aValue)
{
    if (SetField(FImageIndex, aValue, "ImageIndex"))
        NotifyLinks(lpImageIndex);
}

void TAction::SetCategory(const std::string& aValue)
{
    SetField(FCategory, aValue, "Category");
}

void TAction::SetEnabled(bool aValue)
{
    if (SetField(FEnabled, aValue, "Enabled"))
        NotifyLinks(lpEnabled);
}

void TAction::SetChecked(bool aValue)
{
    if (SetField(FChecked, aValue, "Checked"))
        NotifyLinks(lpChecked);
}

void TAction::SetVisible(bool aValue)
{
    if (SetField(FVisible, aValue, "Visible"))
        NotifyLinks(lpVisible);
}

void TAction::SetActionList(TActionList* aList)
{
    if (aList == FActionList)
        return;
    if (FActionList != nullptr)
        FActionList->RemoveAction(this);
    FActionList = aList;
    if (FActionList != nullptr)
        FActionList->AddAction(this);
    Changed("ActionList");
}

bool TAction::Execute()
{
    const auto alive = FLiveness.Token();
    Update();
    // An update handler may have freed the action (or what owns it).
    if (!*alive || !FEnabled)
        return false;
    return TBasicAction::Execute();
}

TComponent* TAction::Clients(int aIndex) const
{
    KAVRIN_ASSERT(aIndex >= 0 && aIndex < ClientCount(), return nullptr);
    return &FLinks[static_cast<std::size_t>(aIndex)]->Client();
}

bool TAction::SetParentComponent(TComponent* aParent)
{
    auto* list = dynamic_cast<TActionList*>(aParent);
    if (list == nullptr)
        return false;
    SetActionList(list);
    return true;
}

} // namespace vcl

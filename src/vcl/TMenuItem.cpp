#include "vcl/TMenuItem.h"

#include "rtl/Assert.h"
#include "rtl/Exception.h"
#include "vcl/TAction.h"
#include "vcl/TMenu.h"

#include <algorithm>
#include <string>

namespace vcl {

namespace {
std::string_view PropertyName(TLinkedProperty aProperty)
{
    switch (aProperty) {
    case lpCaption: return "Caption";
    case lpHint: return "Hint";
    case lpImageIndex: return "ImageIndex";
    case lpEnabled: return "Enabled";
    case lpChecked: return "Checked";
    case lpVisible: return "Visible";
    case lpAction: return "Action";
    }
    return "Action";
}
} // namespace

TMenuItem::TMenuItem(TComponent* aOwner)
    : TComponent(aOwner), FLink(*this, [this](TLinkedProperty aProperty) { LinkChanged(aProperty); })
{
}

TMenuItem::~TMenuItem()
{
    Clear();
    if (FParent != nullptr)
        FParent->Remove(this);
}

void TMenuItem::LinkChanged(TLinkedProperty aProperty)
{
    Changed(PropertyName(aProperty));
}

void TMenuItem::SetCaption(const std::string& aValue)
{
    if (FLink.SetCaption(aValue))
        Changed("Caption");
}

void TMenuItem::SetHint(const std::string& aValue)
{
    if (FLink.SetHint(aValue))
        Changed("Hint");
}

void TMenuItem::SetImageIndex(int aValue)
{
    if (FLink.SetImageIndex(aValue))
        Changed("ImageIndex");
}

void TMenuItem::SetEnabled(bool aValue)
{
    if (FLink.SetEnabled(aValue))
        Changed("Enabled");
}

void TMenuItem::SetChecked(bool aValue)
{
    if (!FLink.SetChecked(aValue))
        return;
    Changed("Checked");
    if (aValue && FRadioItem)
        TurnSiblingsOff();
}

void TMenuItem::SetVisible(bool aValue)
{
    if (FLink.SetVisible(aValue))
        Changed("Visible");
}

void TMenuItem::SetRadioItem(bool aValue)
{
    if (SetField(FRadioItem, aValue, "RadioItem") && FRadioItem && Checked())
        TurnSiblingsOff();
}

void TMenuItem::SetGroupIndex(std::uint8_t aValue)
{
    if (SetField(FGroupIndex, aValue, "GroupIndex") && FRadioItem && Checked())
        TurnSiblingsOff();
}

void TMenuItem::SetDefault(bool aValue)
{
    SetField(FDefault, aValue, "Default");
}

void TMenuItem::SetAutoCheck(bool aValue)
{
    SetField(FAutoCheck, aValue, "AutoCheck");
}

void TMenuItem::TurnSiblingsOff()
{
    if (FParent == nullptr)
        return;
    for (TMenuItem* sibling : FParent->FItems)
        if (sibling != this && sibling->FRadioItem && sibling->FGroupIndex == FGroupIndex)
            sibling->SetChecked(false);
}

void TMenuItem::SetAction(TAction* aAction)
{
    if (FLink.SetAction(aAction))
        Changed("Action");
}

TMenuItem* TMenuItem::Items(int aIndex) const
{
    if (aIndex < 0 || aIndex >= Count())
        throw rtl::Exception("Menu index out of range");
    return FItems[static_cast<std::size_t>(aIndex)];
}

int TMenuItem::IndexOf(const TMenuItem* aItem) const
{
    auto it = std::find(FItems.begin(), FItems.end(), aItem);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TMenuItem::Add(TMenuItem* aItem)
{
    Insert(Count(), aItem);
}

void TMenuItem::Insert(int aIndex, TMenuItem* aItem)
{
    KAVRIN_ASSERT(aItem != nullptr, return);
    if (aItem->FParent != nullptr)
        throw rtl::Exception("Menu inserted twice");
    if (aIndex < 0 || aIndex > Count())
        throw rtl::Exception("Menu index out of range");
    for (const TMenuItem* p = this; p != nullptr; p = p->FParent)
        if (p == aItem)
            throw rtl::Exception("Menu inserted twice");
    FItems.insert(FItems.begin() + aIndex, aItem);
    aItem->FParent = this;
    NotifyChildInserted(aItem);
}

void TMenuItem::Delete(int aIndex)
{
    Remove(Items(aIndex));
}

void TMenuItem::Remove(TMenuItem* aItem)
{
    auto it = std::find(FItems.begin(), FItems.end(), aItem);
    if (it == FItems.end())
        return;
    FItems.erase(it);
    aItem->FParent = nullptr;
    NotifyChildRemoved(aItem);
}

void TMenuItem::Clear()
{
    while (!FItems.empty()) {
        TMenuItem* item = FItems.back();
        if (item->Owner() != nullptr)
            delete item; // leaves this item and its owner
        else
            Remove(item);
    }
}

void TMenuItem::Click()
{
    if (!Enabled())
        return;
    if (FAutoCheck)
        SetChecked(!Checked());
    if (OnClick)
        RaiseEvent(OnClick, this);
    else
        FLink.Execute();
}

bool TMenuItem::SetParentComponent(TComponent* aParent)
{
    if (auto* menu = dynamic_cast<TMenu*>(aParent)) {
        menu->Items()->Add(this);
        return true;
    }
    if (auto* item = dynamic_cast<TMenuItem*>(aParent)) {
        item->Add(this);
        return true;
    }
    return false;
}

} // namespace vcl

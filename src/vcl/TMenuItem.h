#pragma once
// An entry of a menu: a command, a separator (caption "-") or a sub-menu with sub-items. The
// state that an action can supply (caption, hint, image, enabled, checked, visible) comes from
// its Action while linked. Checking a radio item unchecks the radio items among its siblings
// that share its group index.
//
// Ownership and parentage are separate, as in the class library: a sub-item belongs to its
// owner component; destroying a parent item (or Clear) destroys the sub-items that have an owner
// and lets the ownerless ones go, for their holder to keep.
#include "vcl/Events.h"
#include "vcl/TActionLink.h"
#include "vcl/TComponent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vcl {

class TAction;
class TMenu;

class TMenuItem : public TComponent {
public:
    VCL_CLASS_NAME(TMenuItem)

    explicit TMenuItem(TComponent* aOwner);
    ~TMenuItem() override;

    const std::string& Caption() const { return FLink.Caption(); }
    void SetCaption(const std::string& aValue);
    bool IsLine() const { return Caption() == "-"; }
    const std::string& Hint() const { return FLink.Hint(); }
    void SetHint(const std::string& aValue);
    int ImageIndex() const { return FLink.ImageIndex(); }
    void SetImageIndex(int aValue);
    bool Enabled() const { return FLink.Enabled(); }
    void SetEnabled(bool aValue);
    bool Checked() const { return FLink.Checked(); }
    void SetChecked(bool aValue);
    bool Visible() const { return FLink.Visible(); }
    void SetVisible(bool aValue);
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool aValue);
    std::uint8_t GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(std::uint8_t aValue);
    // The menu's default item, shown in bold.
    bool Default() const { return FDefault; }
    void SetDefault(bool aValue);
    // A click toggles the check mark first.
    bool AutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool aValue);

    TAction* Action() const { return FLink.Action(); }
    void SetAction(TAction* aAction);

    // Sub-items, in order.
    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem* Items(int aIndex) const;
    int IndexOf(const TMenuItem* aItem) const;
    TMenuItem* Parent() const { return FParent; }
    // Add and Insert raise rtl::Exception for an item that already has a parent ("Menu inserted
    // twice") or an index out of range; Delete and Remove take an item out without destroying it.
    void Add(TMenuItem* aItem);
    void Insert(int aIndex, TMenuItem* aItem);
    void Delete(int aIndex);
    void Remove(TMenuItem* aItem);
    void Clear();

    // A user's click: nothing when disabled; AutoCheck toggles the check mark; then OnClick, or
    // the action when there is no OnClick.
    void Click();
    TNotifyEvent OnClick;

    // In a description, an item inside a menu or another item becomes its sub-item.
    bool SetParentComponent(TComponent* aParent) override;

private:
    void LinkChanged(TLinkedProperty aProperty);
    void TurnSiblingsOff();

    TActionLink FLink;
    bool FRadioItem = false;
    std::uint8_t FGroupIndex = 0;
    bool FDefault = false;
    bool FAutoCheck = false;
    TMenuItem* FParent = nullptr;
    std::vector<TMenuItem*> FItems;
};

} // namespace vcl

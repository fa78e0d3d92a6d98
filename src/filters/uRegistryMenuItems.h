#pragma once
// Named strings kept as the string values of one registry key, turned into the sub-items of a
// menu item: the value name is the item's caption, its data the item's string (for the named
// filters: a filter's name and its masks). The key holds exactly the items of the last save, in
// the order the registry enumerates them; a save replaces them all in one step.
#include "host/IInterface.h"
#include "host/IRegistry.h"
#include "host/TInterfacedObject.h"
#include "host/TRegistry.h"
#include "rtl/TStringList.h"
#include "vcl/Events.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vcl {
class TMenuItem;
}

namespace uRegistryMenuItems {

// The longest caption a menu item should show; nothing in the store applies it.
inline constexpr int MAXCAPTIONLENGTH = 20;

using TRegistryMenuEvent = std::function<void(vcl::TMenuItem* aMenuItem)>;

class IRegistryMenuItems {
public:
    virtual ~IRegistryMenuItems() = default;
    virtual void ReadMenuItems(vcl::TMenuItem* aMenuItem, vcl::TNotifyEvent OnMenuItemClick, std::uint8_t aGroupIndex) = 0;
    virtual void WriteMenuItme(const std::string& ItemCaption, const std::string& ItemStringValue) = 0;
};

class TRegistryMenuItems : public IRegistryMenuItems {
public:
    // Opens the key, creating it when missing; raises "Can't access the Registery." (with the
    // storage's reason on a second line, when it gave one) when it cannot.
    TRegistryMenuItems(host::TRegRootKey aMenuRegistryRootKey, const std::string& aMenuRegistryKey);

    host::TRegRootKey MenuRegistryRootKey() const { return FMenuRegistryRootKey; }
    void SetMenuRegistryRootKey(host::TRegRootKey aValue);
    const std::string& MenuRegistryKey() const { return FMenuRegistryKey; }
    void SetMenuRegistryKey(const std::string& aValue);
    const TRegistryMenuEvent& OnReadMenuItems() const { return FOnReadMenuItems; }
    void SetOnReadMenuItems(TRegistryMenuEvent aValue) { FOnReadMenuItems = std::move(aValue); }

    // The value names, in the key's order.
    void GetMenuItems(rtl::TStringList* MenuItems);
    // The stored name a menu caption stands for: the caption itself when a value has that name
    // (a name may hold '&'), else the caption without its '&'s (a hotkey mark a menu gave it).
    std::string StoredName(const std::string& ItemCaption);
    // The data of the value StoredName names; empty when there is none or it is not a string.
    std::string GetMenuItemStringValue(const std::string& ItemCaption);
    // The data of every value, in the key's order, read by each stored name as it stands.
    void GetMenuItemsStringValues(rtl::TStringList& MenuItemStringValues);

    // Rebuilds aMenuItem's sub-items from the key, one per value, checking again the one whose
    // caption was checked; then OnReadMenuItems.
    void ReadMenuItems(vcl::TMenuItem* aMenuItem, vcl::TNotifyEvent OnMenuItemClick, std::uint8_t aGroupIndex) override;
    // Replaces the stored items by the pairs with a name and a string, in order, as one save:
    // the old items or the new ones are stored, never a mix or none. A value stored with another
    // type than a string stays unless a string of its name is written. A failure shows an error
    // box ("Internal Error." and the reason) and changes nothing.
    void WriteMenuItemsAndValues(const rtl::TStringList* MenuItems, const rtl::TStringList* ItemsValue);
    void WriteMenuItme(const std::string& ItemCaption, const std::string& ItemStringValue) override;

private:
    std::unique_ptr<host::TRegistry> FRegistry;
    host::TRegRootKey FMenuRegistryRootKey = host::TRegRootKey::HKEY_CURRENT_USER;
    std::string FMenuRegistryKey;
    TRegistryMenuEvent FOnReadMenuItems;
};

} // namespace uRegistryMenuItems

#include "filters/uRegistryMenuItems.h"

#include "resources/uFiltersStrings.h"
#include "rtl/Exception.h"
#include "rtl/Text.h"
#include "vcl/Dialogs.h"
#include "vcl/TMenuItem.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace uRegistryMenuItems {

namespace {

std::string WithoutAmpersands(std::string aCaption)
{
    std::erase(aCaption, '&');
    return aCaption;
}

bool IsString(const host::TRegValue& aValue)
{
    return aValue.Type == host::TRegDataType::rdString || aValue.Type == host::TRegDataType::rdExpandString;
}

} // namespace

TRegistryMenuItems::TRegistryMenuItems(host::TRegRootKey aMenuRegistryRootKey, const std::string& aMenuRegistryKey)
    : FRegistry(std::make_unique<host::TRegistry>())
{
    SetMenuRegistryRootKey(aMenuRegistryRootKey);
    SetMenuRegistryKey(aMenuRegistryKey);
}

void TRegistryMenuItems::SetMenuRegistryRootKey(host::TRegRootKey aValue)
{
    FMenuRegistryRootKey = aValue;
    FRegistry->SetRootKey(aValue);
}

void TRegistryMenuItems::SetMenuRegistryKey(const std::string& aValue)
{
    FMenuRegistryKey = aValue;
    std::string reason;
    try {
        FRegistry->CloseKey();
        if (FRegistry->OpenKey("\\" + aValue, true))
            return;
    } catch (const host::ERegistryException& error) {
        reason = error.what();
    }
    throw rtl::Exception(reason.empty() ? std::string(_sMsgCantAccessRegistry)
                                        : std::string(_sMsgCantAccessRegistry) + "\n" + reason);
}

void TRegistryMenuItems::GetMenuItems(rtl::TStringList* MenuItems)
{
    if (!MenuItems)
        return;
    MenuItems->Clear();
    for (const std::string& name : FRegistry->GetValueNames())
        MenuItems->Add(name);
}

std::string TRegistryMenuItems::StoredName(const std::string& ItemCaption)
{
    return FRegistry->ValueExists(ItemCaption) ? ItemCaption : WithoutAmpersands(ItemCaption);
}

std::string TRegistryMenuItems::GetMenuItemStringValue(const std::string& ItemCaption)
{
    return FRegistry->ReadString(StoredName(ItemCaption));
}

void TRegistryMenuItems::GetMenuItemsStringValues(rtl::TStringList& MenuItemStringValues)
{
    // By the stored names themselves: a name holding '&' would not be found by its caption, and
    // the dialog would then show it without masks and drop it on the next save.
    rtl::TStringList values;
    for (const std::string& name : FRegistry->GetValueNames())
        values.Add(FRegistry->ReadString(name));
    MenuItemStringValues.Assign(values);
}

void TRegistryMenuItems::ReadMenuItems(vcl::TMenuItem* aMenuItem, vcl::TNotifyEvent OnMenuItemClick,
                                       std::uint8_t aGroupIndex)
{
    if (!aMenuItem)
        return;
    std::string checked;
    for (int i = 0; i < aMenuItem->Count(); ++i) {
        if (aMenuItem->Items(i)->Checked()) {
            checked = aMenuItem->Items(i)->Caption();
            break;
        }
    }
    while (aMenuItem->Count() > 0)
        delete aMenuItem->Items(aMenuItem->Count() - 1);
    for (const std::string& name : FRegistry->GetValueNames()) {
        auto* item = new vcl::TMenuItem(aMenuItem);
        item->SetCaption(name);
        item->OnClick = OnMenuItemClick;
        item->SetGroupIndex(aGroupIndex);
        aMenuItem->Add(item);
    }
    // The checked filter by its name as it was shown; else by its name without hotkey marks, for
    // a caption the menu gave a mark of its own. A name that holds "&" itself (R&D) is thus found
    // again, and not mistaken for another (RD).
    vcl::TMenuItem* again = nullptr;
    for (int i = 0; i < aMenuItem->Count() && !again && !checked.empty(); ++i)
        if (aMenuItem->Items(i)->Caption() == checked)
            again = aMenuItem->Items(i);
    for (int i = 0; i < aMenuItem->Count() && !again && !checked.empty(); ++i)
        if (WithoutAmpersands(aMenuItem->Items(i)->Caption()) == WithoutAmpersands(checked))
            again = aMenuItem->Items(i);
    if (again)
        again->SetChecked(true);
    if (FOnReadMenuItems)
        FOnReadMenuItems(aMenuItem);
}

void TRegistryMenuItems::WriteMenuItemsAndValues(const rtl::TStringList* MenuItems, const rtl::TStringList* ItemsValue)
{
    if (!MenuItems || !ItemsValue)
        return;
    try {
        std::vector<std::pair<std::string, host::TRegValue>> values;
        for (int i = 0; i < MenuItems->Count(); ++i) {
            const std::string& name = (*MenuItems)[i];
            if (name.empty())
                continue;
            const std::string& data = (*ItemsValue)[i]; // a shorter value list fails here
            if (!data.empty())
                values.emplace_back(name, host::TRegValue::String(data));
        }
        // What the store could not show as a string is not the save's to drop.
        for (const std::string& name : FRegistry->GetValueNames()) {
            const auto stored = FRegistry->ReadValue(name);
            const bool written = std::any_of(values.begin(), values.end(),
                                             [&](const auto& v) { return rtl::AnsiSameText(v.first, name); });
            if (stored && !IsString(*stored) && !written)
                values.emplace_back(name, *stored);
        }
        FRegistry->ReplaceValues(values);
    } catch (const std::exception& error) {
        vcl::MessageDlg(std::string(_sMsgInternalError) + "\n\r" + error.what(), vcl::mtError, {vcl::mbOK}, 0);
    }
}

void TRegistryMenuItems::WriteMenuItme(const std::string& ItemCaption, const std::string& ItemStringValue)
{
    FRegistry->WriteString(ItemCaption, ItemStringValue);
}

} // namespace uRegistryMenuItems

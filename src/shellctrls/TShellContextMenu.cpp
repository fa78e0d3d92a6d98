#include "shellctrls/TShellContextMenu.h"

#include <utility>

namespace shellctrls {

void TShellContextMenu::InsertMenu(int aPosition, std::uint32_t aFlags, int aID, const std::string& aText)
{
    TShellMenuItem item;
    item.ID = aID;
    item.Flags = aFlags;
    if ((aFlags & MF_SEPARATOR) == 0)
        item.Caption = aText;
    Insert(aPosition, std::move(item));
}

void TShellContextMenu::Insert(int aPosition, TShellMenuItem aItem)
{
    if (aPosition < 0 || aPosition > Count())
        aPosition = Count();
    FItems.insert(FItems.begin() + aPosition, std::move(aItem));
}

const TShellMenuItem* TShellContextMenu::FindCommand(int aID) const
{
    for (const TShellMenuItem& item : FItems)
        if (item.ID == aID && !item.IsSeparator())
            return &item;
    return nullptr;
}

} // namespace shellctrls

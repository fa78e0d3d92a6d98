#pragma once
// Settings and event types of the shell tree.
#include "vcl/Events.h"
#include "vcl/TSet.h"

#include <cstdint>
#include <functional>
#include <string>

namespace shellctrls {

class TShellContextMenu;
class TShellFolder;
class TShellFoldersArray;
class TTreeNode;

// What the tree lists: folders, other items, and items the file system marks hidden.
enum TShellObjectType : std::uint8_t { otFolders, otNonFolders, otHidden };
using TShellObjectTypes = vcl::TSet<TShellObjectType>;

// How clicks extend a multi-selection: Ctrl toggles an item, Shift takes the range of shown items
// from the last one clicked, and with siblings-only every selected item shares one parent (a
// click outside that parent replaces the selection).
enum TMultiSelectStyleItem : std::uint8_t { msControlSelect, msShiftSelect, msSiblingOnly };
using TMultiSelectStyle = vcl::TSet<TMultiSelectStyleItem>;

using TAddFolderEvent = std::function<void(vcl::TObject* Sender, TShellFolder* AFolder, bool& CanAdd)>;
using TTVChangedEvent = std::function<void(vcl::TObject* Sender, TTreeNode* Node)>;
using TInvokeContextMenuEvent =
    std::function<void(TShellContextMenu* aMenu, TShellFolder* aFolder, const TShellFoldersArray& aFoldersArray)>;
using TContextMenuCommandEvent =
    std::function<void(TShellContextMenu* aMenu, int aCommandID, const std::string& aCmmandVerb,
                       TShellFolder* aFolder, const TShellFoldersArray& aFoldersArray, bool& CommandHandled)>;

} // namespace shellctrls

#pragma once
// A tree of the shell namespace (host::OS().Namespace) under a root: a folder path or the name of
// a special folder (TRootFolder). The first node is the root item itself. Nodes are filled lazily:
// a folder is read when its node is first expanded or refreshed, and that one place asks
// OnAddFolder about every item. The host feeds input through the entry points below (expanding
// nodes, clicks with a shift state, the context menu, the mouse); the tree draws nothing.
//
// Created in code, the tree shows nothing until a root is set; loaded from a form description it
// is built once the description has been applied.
#include "host/IShellNamespace.h"
#include "shellctrls/ShellTypes.h"
#include "shellctrls/TAutoRefresh.h"
#include "shellctrls/TShellContextMenu.h"
#include "shellctrls/TShellFoldersArray.h"
#include "shellctrls/TTreeNode.h"
#include "shellctrls/TTreeNodes.h"
#include "vcl/TWinControl.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace shellctrls {

// The one window message the tree answers through Perform: the left button's release, with the
// point in lParam (x in the low 16 bits, y in the high 16 bits).
constexpr std::uint32_t WM_LBUTTONUP = 0x0202;

class TShellTreeView : public vcl::TWinControl {
public:
    VCL_CLASS_NAME(TShellTreeView)

    explicit TShellTreeView(vcl::TComponent* aOwner);
    ~TShellTreeView() override;

    TTreeNodes& Items() { return FItems; }
    const TTreeNodes& Items() const { return FItems; }

    // The string last set. Setting another one (or the first) rebuilds the tree under it: the root
    // node is expanded and selected. A root that names nothing leaves the tree empty.
    const std::string& Root() const { return FRoot; }
    void SetRoot(const std::string& aRoot);
    // The full path of the selected item, empty when none is selected.
    std::string GetPath() const;
    // Selects the item at a full path under the root, expanding the folders on the way; an item
    // the tree does not hold (outside the root, missing, kept out by OnAddFolder) changes nothing.
    void SetPath(const std::string& aPath);
    // Reads the node's folder again: its children are rebuilt, OnAddFolder asked for every item.
    // Sub-folders that were expanded are expanded again and selected items that still exist stay
    // selected.
    void Refresh(TTreeNode* aNode);

    // Selection. Selected is the node clicked last among the selected ones; Selections follow
    // the order in which nodes joined the selection. OnChange follows every change.
    TTreeNode* Selected() const { return FFocused; }
    void SetSelected(TTreeNode* aNode); // selects that node alone (none: clears)
    int SelectionCount() const { return static_cast<int>(FSelection.size()); }
    TTreeNode* Selections(int aIndex) const;
    TShellFolder* SelectedFolder() const;
    void GetSelectedFoldersArray(TShellFoldersArray& aArray) const;

    // Host input: a left click on a node with the keys held (Ctrl and Shift extend a
    // multi-selection as MultiSelectStyle allows).
    void ClickNode(TTreeNode* aNode, vcl::TShiftState aShift);
    // Host input: a right click on a node asks for its context menu. With RightClickSelect an
    // unselected node becomes the selection first. The menu holds the shell's commands for the
    // clicked node's items (the selection when the node is in it, else the node alone); then
    // OnInvokeContextMenu may insert its own. The tree keeps the menu until the host reports the
    // choice (0: none) through ChooseContextCommand; an item with identifier k reaches
    // OnContextMenuCommand as k - 1, and a shell command the handler leaves unhandled is carried
    // out by the namespace. After a command that changes the items' folder (renaming, moving to
    // the trash) the folders that held the items are read again (Refresh), and a selection the
    // change took away goes to the item under its new name, else to the next (or previous) item
    // still there, not to the folder above; a root renamed or moved away leaves the tree empty.
    TShellContextMenu* ContextPopup(TTreeNode* aNode);
    TShellContextMenu* ContextMenu() const { return FMenu ? &FMenu->Menu : nullptr; }
    void ChooseContextCommand(int aID);

    // Host input: a key on the tree. After OnKeyDown (which may take the key by clearing it) Enter
    // on the selected node raises OnDblClick for a file, as a double click does, and opens or
    // closes a folder; F2 renames the selected item and Delete moves the selection to the trash,
    // through the namespace's commands of those verbs (host::ShellVerbRename,
    // host::ShellVerbDelete) as the context menu carries them out; the key is taken when the
    // namespace has the command. The root node is the folder the tree shows, not an item in it:
    // with the root selected F2 and Delete do nothing.
    void KeyDown(std::uint16_t& aKey, vcl::TShiftState aShift) override;

    // The icon of a node's item in the desktop's icon theme, as the namespace names it for the
    // item's type; none with UseShellImages off or a namespace that names no icons. Cheap
    // enough for every row painted: it makes no shell item for the node.
    host::TShellIconName IconName(const TTreeNode& aNode) const;
    // The version-control status of a node's item, as the namespace gives it (the overlay of its
    // icon), answered at once: a status still being read answers Pending, and the tree raises
    // Changed("ItemStatus") when statuses arrive, for the host to paint them. None with
    // UseShellImages off. The tree hears of statuses from its first question on.
    host::TItemStatusInfo ItemStatus(const TTreeNode& aNode) const;

    // Between a left-button press on the tree and its release.
    bool LeftButtonDown() const { return FLeftButtonDown; }
    void MouseDown(vcl::TMouseButton aButton, vcl::TShiftState aShift, int aX, int aY) override;
    void MouseUp(vcl::TMouseButton aButton, vcl::TShiftState aShift, int aX, int aY) override;
    // Sends the tree a window message; only WM_LBUTTONUP does anything. Answers 0.
    std::intptr_t Perform(std::uint32_t aMessage, std::uintptr_t aWParam, std::intptr_t aLParam);

    // Settings. Changing ObjectTypes rebuilds a built tree.
    TShellObjectTypes ObjectTypes() const { return FObjectTypes; }
    void SetObjectTypes(TShellObjectTypes aValue);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool aValue);
    TMultiSelectStyle MultiSelectStyle() const { return FMultiSelectStyle; }
    void SetMultiSelectStyle(TMultiSelectStyle aValue);
    bool RightClickSelect() const { return FRightClickSelect; }
    void SetRightClickSelect(bool aValue);
    // While on, the tree follows the disk by itself (through the host's watcher, OS().Watcher):
    // every filled folder is watched, and what is made, removed or renamed in one appears,
    // vanishes or moves in place, in the folder's order and through OnAddFolder as at a fill, a
    // short while (TAutoRefresh::Delay) after the first change of a burst, the whole burst at
    // once. Open branches, the selection (a renamed item stays selected under its new name, a
    // removed one hands it on as Delete does) and the nodes that did not change stay as they
    // were. A root removed moves the root up to the nearest folder still there. Turned on over a
    // built tree, the open folders are read again first (Refresh), so that what changed while it
    // was off shows. Refresh works in both states.
    bool AutoRefresh() const { return FAutoRefresh; }
    void SetAutoRefresh(bool aValue);
    // How many folders the tree watches.
    std::size_t WatchedFolderCount() const;
    bool UseShellImages() const { return FUseShellImages; }
    void SetUseShellImages(bool aValue);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool aValue);
    int Indent() const { return FIndent; }
    void SetIndent(int aValue);
    bool ShowLines() const { return FShowLines; }
    void SetShowLines(bool aValue);
    bool ShowButtons() const { return FShowButtons; }
    void SetShowButtons(bool aValue);
    bool ShowRoot() const { return FShowRoot; }
    void SetShowRoot(bool aValue);

    // Asked while a folder is being filled: the handler answers, and must not refresh, re-root
    // or clear the tree from inside (the folder being filled would go). The item it is given
    // serves that call only: the items of a folder are offered through one object in turn.
    TAddFolderEvent OnAddFolder;
    TTVChangedEvent OnChange;
    TInvokeContextMenuEvent OnInvokeContextMenu;
    TContextMenuCommandEvent OnContextMenuCommand;

    void Loaded() override;

private:
    friend class TAutoRefresh;
    friend class TTreeNode;
    friend class TTreeNodeBlock;
    // Where the selection stood on a node that a shell command is about to change, to place it
    // after the change (PlaceSelection).
    struct TSelectionPlace {
        bool Focused = false;              // the node was the selected node
        std::string Folder;                // the path of its folder; empty for the root
        std::vector<std::string> Siblings; // the texts of its folder's nodes, in order
        std::size_t Index = 0;             // its place among them
    };
    struct TPendingMenu {
        TShellContextMenu Menu;
        std::shared_ptr<TShellFolder> Folder;
        TShellFoldersArray FoldersArray;
        std::vector<host::TItemIDList> Items;
        std::vector<std::string> Folders; // FoldersOf the items' nodes
        TSelectionPlace Place;            // of the clicked node
    };

    struct TNodePath;
    static TNodePath PathOf(const TTreeNode& aNode);
    // PathOf put together.
    static std::string FullPath(const TTreeNode& aNode);
    // Visits the nodes held in aBranch at aPath, in depth-first order, while aVisit answers true.
    template <class F>
    static bool ForEachAt(TTreeNode& aBranch, std::string_view aPath, const F& aVisit);

    void Rebuild();
    // The paths of the nodes that hold aNodes, each once; an empty path for the root node.
    static std::vector<std::string> FoldersOf(const std::vector<TTreeNode*>& aNodes);
    // The aNth node (from 0, depth first) whose item has aPath; none when there are fewer.
    TTreeNode* NodeAt(std::string_view aPath, int aNth);
    // Reads again the folders FoldersOf named, as far as the tree still holds them.
    void RefreshFolders(const std::vector<std::string>& aFolders);
    // Carries out a shell command that changes the items' folders, reads them again and places
    // the selection; answers whether the namespace had the command.
    bool RunFolderCommand(const std::vector<host::TItemIDList>& aItems, const std::string& aVerb,
                          const std::vector<std::string>& aFolders, const TSelectionPlace& aPlace);
    // aHoldsSelected: the selected node lies below aNode, whose place counts as the selection's.
    TSelectionPlace PlaceOf(const TTreeNode& aNode, bool aHoldsSelected = false) const;
    // Where the change took the selected node away and the tree fell back on its folder: selects
    // the node under its new name after a rename (the one name the folder did not hold before),
    // else the next node after it that is still there, else the one before.
    void PlaceSelection(const TSelectionPlace& aPlace, bool aRenamed);
    // The one place that reads a folder into its node and asks OnAddFolder (and, with
    // AutoRefresh, starts watching it).
    void FillNode(TTreeNode& aNode);
    // Offers each entry of aNames to OnAddFolder as an item of aFolder, whose children's paths
    // begin with aPrefix; aKeep is called with each entry the handler lets in.
    template <class F>
    void OfferEntries(const host::TItemIDList& aFolderID, const std::string& aPrefix,
                      host::ComPtr<host::IShellFolder>& aShellFolder, const host::TShellNames& aNames, const F& aKeep);
    // The absolute ID list of a node's item, made without the item when it has none.
    static host::TItemIDList IDOf(const TTreeNode& aNode);
    // SetPath's way through a folder whose children are named under it: the child that is
    // aTarget or holds it, found by its name; one the folder holds that the tree has no node for
    // yet (made after the folder was read) is taken in.
    TTreeNode* ChildOnTheWay(TTreeNode& aFolder, std::string_view aTarget);
    // The child named aName (a folder, or either kind), by the keys of the children's places.
    static TTreeNode* ChildNamed(TTreeNode& aFolder, std::string_view aName, bool aFolderOnly);
    // Where a node of that key goes among the children (the first whose key is not less).
    static std::uint32_t PlaceAmong(TTreeNodeBlock& aChildren, const std::string& aKey, std::string& aBuffer);
    // Takes the entry named aName of a filled folder in after one look at it, offered to
    // OnAddFolder as at a fill, in its place among the children; none when the folder does not
    // hold it or the handler refuses it.
    TTreeNode* TakeInEntry(TTreeNode& aFolder, const std::string& aName);
    // The name of a node's entry in its folder: its text, unless it was given another.
    static std::string EntryNameOf(const TTreeNode& aNode);
    // The tree's pointers to nodes, to follow nodes that move.
    std::vector<TTreeNode**> SelectionPointers();
    // Keeps an item made for a node for the next KeptItems items asked.
    void KeepItem(std::shared_ptr<TShellFolder> aItem);

    // Auto refresh. Where the selected node went when a change took it away.
    struct TLostFocus {
        bool Lost = false;   // the selected node went
        bool Pruned = false; // selected nodes went
        std::string Target;  // the path of the node still there that takes the selection
    };
    // Applies what TAutoRefresh gathered (called from its timer), folder by folder, then carries
    // the selection and open branches of renamed items to their new names.
    void ApplyChanges(TAutoRefresh& aChanges, const std::vector<TAutoRefresh::TMove>& aMoves);
    // Brings the children of a filled folder in step with what it holds now, in place; answers
    // whether nodes changed.
    bool ApplyEntries(TTreeNode& aFolder, const TAutoRefresh::TFolderChange& aChange, TLostFocus& aLost);
    // The root's folder went: the root moves up to the nearest folder still there.
    void RootGone();
    void StopWatching();
    TTreeNodeBlockPtr BlockOfNames(TTreeNode& aNode, const host::TItemIDList& aFolderID, host::TShellNames& aNames);
    TTreeNodeBlockPtr BlockOfItems(TTreeNode& aNode, const host::TItemIDList& aFolderID,
                                   std::vector<host::TShellItem> aItems);
    void ExpandNode(TTreeNode& aNode, bool aExpand);
    void DeleteChildren(TTreeNode& aNode);
    // Takes a node's children out; the folder counts as never read.
    void ClearChildren(TTreeNode& aNode);
    void ShapeChanged();
    void NodeChanged() { Changed("Items"); }
    std::uint32_t EnumFlags() const;

    // Makes aNodes the selection and aFocused the selected node; OnChange follows when anything
    // changed, or always with aForce (the previous selection lost nodes already).
    void ApplySelection(std::vector<TTreeNode*> aNodes, TTreeNode* aFocused, bool aForce = false);
    // Takes the nodes of aBranch's descendants out of the selection without telling anyone;
    // answers whether there were any.
    bool PruneSelection(const TTreeNode& aBranch);
    // The nodes from the anchor to aNode that a Shift click selects; none when they cannot form
    // a range (not shown, or not siblings under msSiblingOnly).
    std::vector<TTreeNode*> RangeTo(TTreeNode* aNode) const;

    TTreeNodes FItems;
    std::string FRoot = "rfDesktop";
    bool FBuilt = false;
    std::vector<TTreeNode*> FSelection;
    TTreeNode* FFocused = nullptr;
    TTreeNode* FAnchor = nullptr;
    std::unique_ptr<TPendingMenu> FMenu;
    bool FLeftButtonDown = false;

    TShellObjectTypes FObjectTypes{otFolders};
    bool FMultiSelect = false;
    TMultiSelectStyle FMultiSelectStyle{msControlSelect};
    bool FRightClickSelect = false;
    bool FAutoRefresh = false;
    bool FUseShellImages = true;
    bool FHideSelection = true;
    int FIndent = 19;
    bool FShowLines = true;
    bool FShowButtons = true;
    bool FShowRoot = true;
    // While AutoRefresh is on.
    std::unique_ptr<TAutoRefresh> FWatching;
    // The items made for nodes lately, which the tree keeps (a ring of KeptItems).
    static constexpr std::size_t KeptItems = 1024;
    std::vector<std::shared_ptr<TShellFolder>> FKeptItems;
    std::size_t FNextKept = 0;
    // Registered with the namespace that answered the tree's first status question, until the
    // tree goes.
    struct TStatusListener;
    mutable std::unique_ptr<TStatusListener> FStatusListener;
};

} // namespace shellctrls

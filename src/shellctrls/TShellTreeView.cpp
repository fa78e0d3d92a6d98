#include "shellctrls/TShellTreeView.h"

#include "host/TOSServices.h"
#include "rtl/Paths.h"
#include "rtl/Text.h"
#include "shellctrls/TRootFolder.h"
#include "shellctrls/TShellFolder.h"
#include "shellctrls/TTreeNodeBlock.h"
#include "shellctrls/TWatchedFolder.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <type_traits>
#include <unordered_set>
#include <utility>

namespace shellctrls {

namespace {

// Paths compare as the platform's file system does: without case in the Windows style.
bool SamePath(std::string_view a, std::string_view b)
{
    if constexpr (rtl::NativePathStyle == rtl::TPathStyle::Windows)
        return rtl::AnsiSameText(a, b);
    else
        return a == b;
}

// A path without its final delimiter, unless the delimiter is all there is of a root.
std::string WithoutFinalDelimiter(std::string aPath)
{
    const char delim = rtl::PathDelim();
    while (aPath.size() > 1 && aPath.back() == delim && aPath[aPath.size() - 2] != ':')
        aPath.pop_back();
    return aPath;
}

// The keys the tree carries out itself (virtual-key codes).
constexpr std::uint16_t VK_DELETE = 46;
constexpr std::uint16_t VK_F2 = 113;

// The listing a fill reads a folder into, kept from one fill to the next (each thread's, up to
// a bound), so that reading a large folder again writes into memory the process has. A fill
// inside another (a handler that opens a folder) reads into a listing of its own.
class TKeptListing {
public:
    TKeptListing() : Names(std::move(Kept())) {}
    ~TKeptListing()
    {
        if (Names.Names.capacity() + Names.Entries.capacity() * sizeof(host::TShellNames::TEntry) <= KeptLimit)
            Kept() = std::move(Names);
    }
    TKeptListing(const TKeptListing&) = delete;
    TKeptListing& operator=(const TKeptListing&) = delete;

    host::TShellNames Names;

private:
    static constexpr std::size_t KeptLimit = std::size_t{16} << 20;
    static host::TShellNames& Kept()
    {
        thread_local host::TShellNames kept;
        return kept;
    }
};

template <class F>
void ForEachInBranch(TTreeNode& aNode, const F& aVisit)
{
    for (int i = 0; i < aNode.Count(); ++i) {
        TTreeNode* child = aNode.Item(i);
        aVisit(*child);
        ForEachInBranch(*child, aVisit);
    }
}

} // namespace

// A node's path in two pieces, so that it is compared without being put together: the folder's
// prefix and the node's text for a child named under its folder, else its item's whole path.
struct TShellTreeView::TNodePath {
    std::string_view Head;
    std::string_view Tail;

    std::size_t Size() const { return Head.size() + Tail.size(); }
    std::string Joined() const { return std::string(Head) + std::string(Tail); }
    // Whether aPath begins with this path.
    bool Begins(std::string_view aPath) const
    {
        return aPath.size() >= Size() && SamePath(aPath.substr(0, Head.size()), Head) &&
               SamePath(aPath.substr(Head.size(), Tail.size()), Tail);
    }
    bool Is(std::string_view aPath) const { return aPath.size() == Size() && Begins(aPath); }
    // Whether this is a folder above aPath ("/a" above "/a/b", "/" above "/a").
    bool IsAbove(std::string_view aPath) const
    {
        if (Size() == 0 || aPath.size() <= Size() || !Begins(aPath))
            return false;
        const char last = Tail.empty() ? Head.back() : Tail.back();
        return last == rtl::PathDelim() || aPath[Size()] == rtl::PathDelim();
    }
};

TShellTreeView::TNodePath TShellTreeView::PathOf(const TTreeNode& aNode)
{
    TTreeNodeBlock& block = aNode.Block();
    if (aNode.FHasFolder)
        return {block.HeldFolderOf(aNode.FIndex)->PathName(), {}};
    return {block.Prefix, block.TextOf(aNode)};
}

std::string TShellTreeView::FullPath(const TTreeNode& aNode)
{
    return PathOf(aNode).Joined();
}

TShellTreeView::TShellTreeView(vcl::TComponent* aOwner) : TWinControl(aOwner) {}

// Hears of statuses read for the tree, whose rows the host paints again.
struct TShellTreeView::TStatusListener : host::IItemStatusListener {
    TStatusListener(TShellTreeView& aTree, host::IShellNamespace& aShell) : Tree(aTree), Shell(aShell)
    {
        Shell.AdviseItemStatus(this);
    }
    ~TStatusListener() override { Shell.UnadviseItemStatus(this); }
    TStatusListener(const TStatusListener&) = delete;
    TStatusListener& operator=(const TStatusListener&) = delete;

    void ItemStatusChanged(const std::string&) override { Tree.Changed("ItemStatus"); }

    TShellTreeView& Tree;
    host::IShellNamespace& Shell;
};

TShellTreeView::~TShellTreeView()
{
    // The nodes go first: their watches tell FWatching as they go.
    FItems.SetRoot(nullptr);
    FStatusListener.reset();
}

// Root, path, refresh

void TShellTreeView::SetRoot(const std::string& aRoot)
{
    if (aRoot == FRoot && FBuilt)
        return;
    if (aRoot != FRoot) {
        FRoot = aRoot;
        Changed("Root");
    }
    if (!Loading())
        Rebuild();
}

void TShellTreeView::Loaded()
{
    TWinControl::Loaded();
    if (!FBuilt)
        Rebuild();
}

void TShellTreeView::Rebuild()
{
    FBuilt = true;
    FMenu.reset();
    const bool hadSelection = !FSelection.empty();
    for (TTreeNode* node : FSelection)
        node->FSelected = false;
    FSelection.clear();
    FFocused = nullptr;
    FAnchor = nullptr;
    FItems.SetRoot(nullptr);
    ShapeChanged();

    host::IShellNamespace* shell = host::OS().Namespace;
    std::optional<host::TShellItem> item;
    if (shell) {
        if (const auto special = RootFolderFromName(FRoot))
            item = shell->SpecialFolder(RootFolderName(*special));
        else if (!FRoot.empty())
            item = shell->ParsePath(FRoot);
    }
    if (!item || !item->IsFolder) {
        if (hadSelection)
            ApplySelection({}, nullptr, true);
        return;
    }
    host::ComPtr<host::IShellFolder> parent;
    if (!item->ID.Empty())
        parent = shell->BindToFolder(item->ID.Parent());
    auto folder = std::make_shared<TShellFolder>(*item, item->ID, std::move(parent));
    TTreeNodeBlockPtr block = TTreeNodeBlock::Create(*this, nullptr, 1, folder->DisplayName().size());
    block->Add(folder->DisplayName(), folder->IsFolder(), folder->MayHaveChildren());
    block->SetFolderOf(0, std::move(folder));
    FItems.SetRoot(std::move(block));
    ShapeChanged();
    TTreeNode* root = FItems.GetFirstNode();
    ExpandNode(*root, true);
    FAnchor = root;
    ApplySelection({root}, root, true);
}

std::string TShellTreeView::GetPath() const
{
    const TShellFolder* folder = SelectedFolder();
    return folder ? folder->PathName() : std::string();
}

void TShellTreeView::SetPath(const std::string& aPath)
{
    const std::string target = WithoutFinalDelimiter(aPath);
    // The item's ID list, asked of the namespace only when no path leads on: a folder may hold
    // items without being above them by path (on Windows My Computer holds the drives).
    std::optional<host::TItemIDList> targetID;
    bool asked = false;
    TTreeNode* node = FItems.GetFirstNode();
    while (node) {
        if (PathOf(*node).Is(target)) {
            FAnchor = node;
            ApplySelection({node}, node);
            return;
        }
        ExpandNode(*node, true);
        // Children named under their folder are found by name; among others, the child that is
        // the item or holds it is looked for, of several (a place and the file system root both
        // holding a path) the deepest.
        if (const TTreeNodeBlock* children = node->Children(); children ? !children->Prefix.empty() : node->FFilled) {
            node = ChildOnTheWay(*node, target);
            continue;
        }
        TTreeNode* next = nullptr;
        std::size_t nextLength = 0;
        for (int i = 0; i < node->Count(); ++i) {
            TTreeNode* child = node->Item(i);
            const TNodePath path = PathOf(*child);
            if (path.Is(target)) {
                next = child;
                break;
            }
            if (path.Size() > nextLength && path.IsAbove(target)) {
                next = child;
                nextLength = path.Size();
            }
        }
        if (!next && !asked) {
            asked = true;
            if (host::IShellNamespace* shell = host::OS().Namespace)
                if (const std::optional<host::TShellItem> item = shell->ParsePath(target))
                    targetID = item->ID;
        }
        for (int i = 0; !next && targetID && i < node->Count(); ++i) {
            const host::TItemIDList id = IDOf(*node->Item(i));
            const auto& segments = id.Segments();
            if (segments.size() <= targetID->Count() &&
                std::equal(segments.begin(), segments.end(), targetID->Segments().begin()))
                next = node->Item(i);
        }
        if (next && targetID && IDOf(*next) == *targetID) {
            FAnchor = next;
            ApplySelection({next}, next);
            return;
        }
        node = next;
    }
}

TTreeNode* TShellTreeView::ChildOnTheWay(TTreeNode& aFolder, std::string_view aTarget)
{
    // An empty folder holds no block: its children's paths would begin with its own.
    const TTreeNodeBlock* children = aFolder.Children();
    const std::string prefix =
        children ? children->Prefix : rtl::IncludeTrailingPathDelimiter(FullPath(aFolder));
    if (aTarget.size() <= prefix.size() || !SamePath(aTarget.substr(0, prefix.size()), prefix))
        return nullptr;
    const std::string_view rest = aTarget.substr(prefix.size());
    const std::size_t delimiter = rest.find(rtl::PathDelim());
    const std::string name(rest.substr(0, delimiter));
    // Further down, only a folder leads on.
    const bool below = delimiter != std::string_view::npos;
    TTreeNode* child = ChildNamed(aFolder, name, below);
    if (!child)
        child = TakeInEntry(aFolder, name);
    return child && (!below || child->FIsFolder) ? child : nullptr;
}

TTreeNode* TShellTreeView::ChildNamed(TTreeNode& aFolder, std::string_view aName, bool aFolderOnly)
{
    host::IShellNamespace* shell = host::OS().Namespace;
    TTreeNodeBlock* children = aFolder.Children();
    if (!shell || !children)
        return nullptr;
    // The children are in the order of their keys: of each kind, one name is looked for.
    std::string key;
    std::string childKey;
    for (const bool isFolder : {true, false}) {
        if (!isFolder && aFolderOnly)
            break;
        shell->ShowingKey(aName, isFolder, key);
        const std::uint32_t at = PlaceAmong(*children, key, childKey);
        if (at < children->Count()) {
            TTreeNode& child = children->Node(at);
            if (child.FIsFolder == isFolder && EntryNameOf(child) == aName)
                return &child;
        }
    }
    return nullptr;
}

std::uint32_t TShellTreeView::PlaceAmong(TTreeNodeBlock& aChildren, const std::string& aKey, std::string& aBuffer)
{
    host::IShellNamespace* shell = host::OS().Namespace;
    std::uint32_t low = 0;
    std::uint32_t high = aChildren.Count();
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        const TTreeNode& node = aChildren.Node(middle);
        shell->ShowingKey(EntryNameOf(node), node.FIsFolder, aBuffer);
        if (aBuffer < aKey)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

TTreeNode* TShellTreeView::TakeInEntry(TTreeNode& aFolder, const std::string& aName)
{
    host::IShellNamespace* shell = host::OS().Namespace;
    if (!shell || !aFolder.FFilled)
        return nullptr;
    const host::TItemIDList folderID = IDOf(aFolder);
    host::TShellNames found;
    if (!shell->EnumNamesOf(folderID, EnumFlags(), {aName}, found) || found.Entries.size() != 1)
        return nullptr;
    const host::TShellNames::TEntry entry = found.Entries.front();
    TTreeNodeBlock* children = aFolder.Children();
    host::ComPtr<host::IShellFolder> shellFolder = children ? children->ShellFolder : nullptr;
    bool kept = false;
    OfferEntries(folderID, found.Prefix, shellFolder, found,
                 [&](const host::TShellNames::TEntry&, std::string_view) { kept = true; });
    // The handler may have changed the tree: the entry goes in only where the folder still is.
    if (!kept || aFolder.Children() != children)
        return nullptr;
    if (children && !children->ShellFolder)
        children->ShellFolder = shellFolder;
    const bool mayHaveChildren = entry.IsFolder && entry.HasChildren != host::THasChildren::No;
    TTreeNode* node = nullptr;
    if (!children) {
        // The folder was empty.
        TTreeNodeBlockPtr block = TTreeNodeBlock::CreateWithRoom(*this, &aFolder, 1, aName.size());
        block->Prefix = std::move(found.Prefix);
        block->ShellFolder = std::move(shellFolder);
        node = &block->Add(aName, entry.IsFolder, mayHaveChildren);
        aFolder.Block().SetChildrenOf(aFolder.FIndex, std::move(block));
        ShapeChanged();
        return node;
    }
    std::string key;
    std::string childKey;
    shell->ShowingKey(aName, entry.IsFolder, key);
    const std::uint32_t at = PlaceAmong(*children, key, childKey);
    if (children->HasRoomFor(aName)) {
        // The nodes from its place on move one place on; the selection moves with them.
        std::vector<TTreeNode**> moving;
        for (TTreeNode** held : SelectionPointers())
            if (*held && &TTreeNodeBlock::Of(**held) == children && (*held)->FIndex >= at)
                moving.push_back(held);
        node = &children->Insert(at, aName, entry.IsFolder, mayHaveChildren);
        for (TTreeNode** held : moving)
            ++*held;
    } else {
        std::vector<std::uint32_t> newIndex;
        TTreeNodeBlockPtr rebuilt = children->Rebuilt(std::vector<bool>(children->Count(), false),
                                                      {{at, aName, entry.IsFolder, mayHaveChildren}}, newIndex);
        for (TTreeNode** held : SelectionPointers())
            if (*held && &TTreeNodeBlock::Of(**held) == children)
                *held = &rebuilt->Node(newIndex[(*held)->FIndex]);
        node = &rebuilt->Node(at);
        aFolder.Block().SetChildrenOf(aFolder.FIndex, std::move(rebuilt));
    }
    ShapeChanged();
    return node;
}

std::string TShellTreeView::EntryNameOf(const TTreeNode& aNode)
{
    // A node given another text keeps its item, named as the entry is.
    TTreeNodeBlock& block = aNode.Block();
    if (aNode.FHasFolder)
        return block.HeldFolderOf(aNode.FIndex)->DisplayName();
    return std::string(block.TextOf(aNode));
}

std::vector<TTreeNode**> TShellTreeView::SelectionPointers()
{
    std::vector<TTreeNode**> held;
    held.reserve(FSelection.size() + 2);
    for (TTreeNode*& node : FSelection)
        held.push_back(&node);
    held.push_back(&FFocused);
    held.push_back(&FAnchor);
    return held;
}

host::TItemIDList TShellTreeView::IDOf(const TTreeNode& aNode)
{
    // A child named under its folder is its name below the folder's list, as its item would be.
    if (const std::shared_ptr<TShellFolder> item = aNode.Block().HeldFolderOf(aNode.FIndex))
        return item->AbsoluteID();
    const TTreeNode* parent = aNode.Parent();
    if (!parent)
        return aNode.Data()->AbsoluteID();
    return IDOf(*parent).Append(host::TItemIDList({std::string(aNode.TextView())}));
}

void TShellTreeView::KeepItem(std::shared_ptr<TShellFolder> aItem)
{
    if (FKeptItems.size() < KeptItems) {
        FKeptItems.push_back(std::move(aItem));
        return;
    }
    FKeptItems[FNextKept] = std::move(aItem);
    FNextKept = (FNextKept + 1) % KeptItems;
}

template <class F>
bool TShellTreeView::ForEachAt(TTreeNode& aBranch, std::string_view aPath, const F& aVisit)
{
    // Depth-first, looking only into folders above the path; aVisit answers whether to go on.
    for (int i = 0; i < aBranch.Count(); ++i) {
        TTreeNode& child = *aBranch.Item(i);
        const TNodePath path = PathOf(child);
        if (path.Is(aPath) ? !aVisit(child) : path.IsAbove(aPath) && !ForEachAt(child, aPath, aVisit))
            return false;
    }
    return true;
}

void TShellTreeView::Refresh(TTreeNode* aNode)
{
    if (!aNode)
        return;
    FMenu.reset();
    // The statuses of the folder's working copy are read again as well.
    if (host::IShellNamespace* shell = host::OS().Namespace; shell && FStatusListener)
        shell->RefreshItemStatus(PathOf(*aNode).Joined());
    // What the user had open and selected in the branch, by path, to find again in the new nodes:
    // folders in depth-first order, so that each is opened after the folders that hold it.
    std::vector<std::string> expanded;
    std::unordered_set<std::string> seen;
    ForEachInBranch(*aNode, [&](TTreeNode& n) {
        if (n.FExpanded)
            if (std::string path = PathOf(n).Joined(); seen.insert(path).second)
                expanded.push_back(std::move(path));
    });
    std::vector<std::string> selected;
    std::string focused;
    for (TTreeNode* n : FSelection)
        if (n->HasAsParent(aNode))
            selected.push_back(PathOf(*n).Joined());
    if (FFocused && FFocused->HasAsParent(aNode))
        focused = PathOf(*FFocused).Joined();
    const bool wasExpanded = aNode->FExpanded;

    const bool lostSelection = PruneSelection(*aNode);
    ClearChildren(*aNode);
    FillNode(*aNode);
    // Told like any expansion: the view was last told of the node while it was being emptied.
    if (wasExpanded)
        ExpandNode(*aNode, true);

    for (const std::string& path : expanded)
        ForEachAt(*aNode, path, [&](TTreeNode& n) {
            ExpandNode(n, true);
            return true;
        });
    if (!lostSelection)
        return;
    std::vector<TTreeNode*> nodes = FSelection;
    TTreeNode* focus = FFocused;
    for (const std::string& path : selected)
        ForEachAt(*aNode, path, [&](TTreeNode& n) {
            nodes.push_back(&n);
            if (path == focused)
                focus = &n;
            return false;
        });
    if (nodes.empty())
        nodes.push_back(aNode);
    if (!focus)
        focus = nodes.back();
    ApplySelection(std::move(nodes), focus, true);
}

// Nodes

std::uint32_t TShellTreeView::EnumFlags() const
{
    std::uint32_t flags = 0;
    if (FObjectTypes.Contains(otFolders))
        flags |= host::SHCONTF_FOLDERS;
    if (FObjectTypes.Contains(otNonFolders))
        flags |= host::SHCONTF_NONFOLDERS;
    if (FObjectTypes.Contains(otHidden))
        flags |= host::SHCONTF_INCLUDEHIDDEN;
    return flags;
}

void TShellTreeView::FillNode(TTreeNode& aNode)
{
    if (aNode.FFilled)
        return;
    // A file holds nothing to read: its shape stays as it was.
    if (!aNode.FIsFolder) {
        aNode.FFilled = true;
        return;
    }
    TTreeNodeBlockPtr children;
    host::IShellNamespace* shell = host::OS().Namespace;
    std::unique_ptr<TWatchedFolder> watch;
    // A folder is read by its path and ID list, without a shell item made for it.
    if (shell) {
        const host::TItemIDList folderID = IDOf(aNode);
        if (FWatching)
            watch = FWatching->Begin(FullPath(aNode));
        // Built aside and put in place at the end: a handler that raises leaves the node unfilled.
        TKeptListing listing;
        if (shell->EnumNames(folderID, EnumFlags(), listing.Names))
            children = BlockOfNames(aNode, folderID, listing.Names);
        else
            children = BlockOfItems(aNode, folderID, shell->EnumItems(folderID, EnumFlags()));
    }
    // An empty folder holds no block, unless a watch or a notice needs one: a tree of many
    // small folders, all opened, has nothing for its empty ones.
    if (children && children->Count() == 0 && children->Notice().empty() && !watch)
        children.reset();
    aNode.Block().SetChildrenOf(aNode.FIndex, std::move(children));
    aNode.FFilled = true;
    if (watch)
        if (TTreeNodeBlock* block = aNode.Children())
            FWatching->Attach(std::move(watch), *block);
    ShapeChanged();
}

template <class F>
void TShellTreeView::OfferEntries(const host::TItemIDList& aFolderID, const std::string& aPrefix,
                                  host::ComPtr<host::IShellFolder>& aShellFolder, const host::TShellNames& aNames,
                                  const F& aKeep)
{
    // The handler is copied once for the whole folder, not once per item, and every item is
    // offered through one stand-in, which binds the COM folder only if the handler asks for it.
    const TAddFolderEvent handler = OnAddFolder;
    TShellFolder offered;
    if (handler)
        offered.BeginOffers(aPrefix, aFolderID, aShellFolder);

    // The names lie in the order the folder gave them: each is asked for well ahead.
    constexpr std::size_t Ahead = 32;
    const std::size_t count = aNames.Entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + Ahead < count) {
            // Both ends: a name may cross from one line of memory into the next.
            const host::TShellNames::TEntry& ahead = aNames.Entries[i + Ahead];
            __builtin_prefetch(aNames.Names.data() + ahead.Offset);
            __builtin_prefetch(aNames.Names.data() + ahead.Offset + ahead.Length);
        }
        const host::TShellNames::TEntry& entry = aNames.Entries[i];
        const std::string_view name = aNames.Name(entry);
        if (handler) {
            offered.Offer(name, entry.IsFolder, entry.HasChildren);
            bool canAdd = true;
            handler(this, &offered, canAdd);
            if (!canAdd)
                continue;
        }
        aKeep(entry, name);
    }
    if (!aShellFolder)
        aShellFolder = offered.OfferedFolder();
}

TTreeNodeBlockPtr TShellTreeView::BlockOfNames(TTreeNode& aNode, const host::TItemIDList& aFolderID,
                                                host::TShellNames& aNames)
{
    const auto count = static_cast<std::uint32_t>(aNames.Entries.size());
    TTreeNodeBlockPtr block = TTreeNodeBlock::CreateWithRoom(*this, &aNode, count, aNames.Names.size());
    block->Prefix = std::move(aNames.Prefix);
    block->SetNotice(std::move(aNames.Unreadable));
    // Each item is offered and, if the handler keeps it, added in one pass over the names.
    OfferEntries(aFolderID, block->Prefix, block->ShellFolder, aNames,
                 [&](const host::TShellNames::TEntry& aEntry, std::string_view aName) {
                     block->Add(aName, aEntry.IsFolder, aEntry.IsFolder && aEntry.HasChildren != host::THasChildren::No);
                 });
    // A folder whose items were mostly refused is held in a block of its own size.
    if (block->Count() < count / 2)
        block = TTreeNodeBlock::Shrunk(std::move(block));
    return block;
}

TTreeNodeBlockPtr TShellTreeView::BlockOfItems(TTreeNode& aNode, const host::TItemIDList& aFolderID,
                                                std::vector<host::TShellItem> aItems)
{
    host::ComPtr<host::IShellFolder> shellFolder;
    if (!aItems.empty())
        if (host::IShellNamespace* shell = host::OS().Namespace)
            shellFolder = shell->BindToFolder(aFolderID);
    std::vector<std::shared_ptr<TShellFolder>> kept;
    kept.reserve(aItems.size());
    std::size_t textBytes = 0;
    for (const host::TShellItem& item : aItems) {
        auto child = std::make_shared<TShellFolder>(item, aFolderID.Append(item.ID), shellFolder);
        bool canAdd = true;
        vcl::RaiseEvent(OnAddFolder, this, child.get(), canAdd);
        if (canAdd) {
            textBytes += child->DisplayName().size();
            kept.push_back(std::move(child));
        }
    }
    TTreeNodeBlockPtr block = TTreeNodeBlock::Create(*this, &aNode, static_cast<std::uint32_t>(kept.size()), textBytes);
    block->ShellFolder = std::move(shellFolder);
    for (std::shared_ptr<TShellFolder>& child : kept) {
        TTreeNode& node = block->Add(child->DisplayName(), child->IsFolder(), child->MayHaveChildren());
        block->SetFolderOf(node.FIndex, std::move(child));
    }
    return block;
}

void TShellTreeView::ExpandNode(TTreeNode& aNode, bool aExpand)
{
    if (aExpand) {
        FillNode(aNode);
        // A folder that could not be read opens on the row that says why.
        aExpand = aNode.Count() > 0 || !aNode.Notice().empty();
    }
    if (aNode.FExpanded == aExpand)
        return;
    aNode.FExpanded = aExpand;
    Changed("Expanded");
}

void TShellTreeView::ClearChildren(TTreeNode& aNode)
{
    aNode.Block().SetChildrenOf(aNode.FIndex, nullptr);
    aNode.FFilled = false;
    aNode.FExpanded = false;
    ShapeChanged();
}

void TShellTreeView::DeleteChildren(TTreeNode& aNode)
{
    if (!aNode.FFilled)
        return;
    FMenu.reset();
    const bool lostSelection = PruneSelection(aNode);
    ClearChildren(aNode);
    // As a native tree does, a selection that went with the nodes moves to their parent.
    if (lostSelection) {
        std::vector<TTreeNode*> nodes = FSelection;
        if (nodes.empty())
            nodes.push_back(&aNode);
        ApplySelection(nodes, FFocused ? FFocused : nodes.back(), true);
    }
}

void TShellTreeView::ShapeChanged()
{
    FItems.Changed();
    Changed("Items");
}

// Selection

TTreeNode* TShellTreeView::Selections(int aIndex) const
{
    if (aIndex < 0 || aIndex >= SelectionCount())
        return nullptr;
    return FSelection[static_cast<std::size_t>(aIndex)];
}

TShellFolder* TShellTreeView::SelectedFolder() const
{
    return FFocused ? FFocused->Data() : nullptr;
}

void TShellTreeView::GetSelectedFoldersArray(TShellFoldersArray& aArray) const
{
    TShellFoldersArray::TItems items;
    items.reserve(FSelection.size());
    for (const TTreeNode* node : FSelection)
        items.push_back(node->SharedData());
    aArray.Assign(std::move(items));
}

void TShellTreeView::SetSelected(TTreeNode* aNode)
{
    FAnchor = aNode;
    if (aNode)
        ApplySelection({aNode}, aNode);
    else
        ApplySelection({}, nullptr);
}

void TShellTreeView::ApplySelection(std::vector<TTreeNode*> aNodes, TTreeNode* aFocused, bool aForce)
{
    if (!aForce && aNodes == FSelection && aFocused == FFocused)
        return;
    for (TTreeNode* node : FSelection)
        node->FSelected = false;
    for (TTreeNode* node : aNodes)
        node->FSelected = true;
    FSelection = std::move(aNodes);
    FFocused = aFocused;
    Changed("Selected");
    vcl::RaiseEvent(OnChange, this, FFocused);
}

bool TShellTreeView::PruneSelection(const TTreeNode& aBranch)
{
    const auto inBranch = [&](const TTreeNode* n) { return n->HasAsParent(&aBranch); };
    const auto end = std::remove_if(FSelection.begin(), FSelection.end(), inBranch);
    const bool pruned = end != FSelection.end();
    FSelection.erase(end, FSelection.end());
    if (FFocused && inBranch(FFocused))
        FFocused = FSelection.empty() ? nullptr : FSelection.back();
    if (FAnchor && inBranch(FAnchor))
        FAnchor = nullptr;
    return pruned;
}

std::vector<TTreeNode*> TShellTreeView::RangeTo(TTreeNode* aNode) const
{
    if (!FAnchor)
        return {};
    if (FMultiSelectStyle.Contains(msSiblingOnly)) {
        TTreeNode* parent = aNode->Parent();
        if (FAnchor->Parent() != parent || !parent)
            return {};
        std::vector<TTreeNode*> range;
        const int first = std::min(FAnchor->Index(), aNode->Index());
        const int last = std::max(FAnchor->Index(), aNode->Index());
        for (int i = first; i <= last; ++i)
            range.push_back(parent->Item(i));
        return range;
    }
    // The shown nodes, top to bottom: the root and the children of expanded nodes.
    std::vector<TTreeNode*> shown;
    std::vector<TTreeNode*> pending;
    if (TTreeNode* root = FItems.GetFirstNode())
        pending.push_back(root);
    while (!pending.empty()) {
        TTreeNode* node = pending.back();
        pending.pop_back();
        shown.push_back(node);
        if (node->FExpanded)
            for (int i = node->Count(); i-- > 0;)
                pending.push_back(node->Item(i));
    }
    const auto from = std::find(shown.begin(), shown.end(), FAnchor);
    const auto to = std::find(shown.begin(), shown.end(), aNode);
    if (from == shown.end() || to == shown.end())
        return {};
    return from < to ? std::vector<TTreeNode*>(from, to + 1) : std::vector<TTreeNode*>(to, from + 1);
}

void TShellTreeView::ClickNode(TTreeNode* aNode, vcl::TShiftState aShift)
{
    if (!aNode)
        return;
    const bool ctrl = FMultiSelect && aShift.Contains(vcl::ssCtrl) && FMultiSelectStyle.Contains(msControlSelect);
    const bool shift = FMultiSelect && aShift.Contains(vcl::ssShift) && FMultiSelectStyle.Contains(msShiftSelect);
    // Under msSiblingOnly a node under another parent cannot join the selection.
    const bool foreign = FMultiSelectStyle.Contains(msSiblingOnly) && !FSelection.empty() &&
                         FSelection.front()->Parent() != aNode->Parent();
    std::vector<TTreeNode*> nodes;
    TTreeNode* focused = aNode;
    if (shift) {
        nodes = RangeTo(aNode);
        if (nodes.empty()) {
            nodes = {aNode};
            FAnchor = aNode;
        }
        if (ctrl && !foreign) {
            std::vector<TTreeNode*> merged = FSelection;
            for (TTreeNode* node : nodes)
                if (!node->FSelected)
                    merged.push_back(node);
            nodes = std::move(merged);
        }
    } else if (ctrl) {
        if (foreign) {
            nodes = {aNode};
        } else if (aNode->FSelected) {
            nodes = FSelection;
            nodes.erase(std::find(nodes.begin(), nodes.end(), aNode));
            focused = nodes.empty() ? nullptr : nodes.back();
        } else {
            nodes = FSelection;
            nodes.push_back(aNode);
        }
        FAnchor = aNode;
    } else {
        nodes = {aNode};
        FAnchor = aNode;
    }
    ApplySelection(std::move(nodes), focused);
}

// Context menu

TShellContextMenu* TShellTreeView::ContextPopup(TTreeNode* aNode)
{
    FMenu.reset();
    if (!aNode)
        return nullptr;
    if (FRightClickSelect && !aNode->FSelected) {
        ClickNode(aNode, {});
        // The change handler may have rebuilt the tree: go on only with a node it still holds.
        bool held = false;
        for (int i = 0; i < FItems.Count() && !held; ++i)
            held = FItems.Item(i) == aNode;
        if (!held)
            return nullptr;
    }
    auto pending = std::make_unique<TPendingMenu>();
    pending->Folder = aNode->SharedData();
    const std::vector<TTreeNode*> nodes = aNode->FSelected ? FSelection : std::vector<TTreeNode*>{aNode};
    TShellFoldersArray::TItems folders;
    for (const TTreeNode* node : nodes)
        folders.push_back(node->SharedData());
    for (const auto& folder : folders)
        pending->Items.push_back(folder->AbsoluteID());
    pending->FoldersArray.Assign(std::move(folders));
    pending->Folders = FoldersOf(nodes);
    pending->Place = PlaceOf(*aNode);
    if (host::IShellNamespace* shell = host::OS().Namespace) {
        int id = ShellCommandFirst;
        for (const host::TShellCommand& command : shell->ContextMenu(pending->Items)) {
            TShellMenuItem item;
            if (command.Separator) {
                item.Flags = MF_SEPARATOR;
            } else {
                item.ID = id++;
                item.Caption = command.Caption;
                item.Verb = command.Verb;
                item.Default = command.Default;
                item.ChangesFolder = command.ChangesFolder;
            }
            pending->Menu.Insert(-1, std::move(item));
        }
    }
    FMenu = std::move(pending);
    vcl::RaiseEvent(OnInvokeContextMenu, &FMenu->Menu, FMenu->Folder.get(), FMenu->FoldersArray);
    Changed("ContextMenu");
    return ContextMenu();
}

void TShellTreeView::ChooseContextCommand(int aID)
{
    // Taken out first: the menu is done with whatever the handler does to the tree.
    const std::unique_ptr<TPendingMenu> pending = std::move(FMenu);
    if (!pending || aID == 0)
        return;
    const TShellMenuItem* item = pending->Menu.FindCommand(aID);
    if (!item || !item->IsEnabled())
        return;
    // Copies: the handler may insert into the menu, which moves its items.
    const std::string verb = item->Verb;
    const bool changesFolder = item->ChangesFolder;
    bool handled = false;
    vcl::RaiseEvent(OnContextMenuCommand, &pending->Menu, aID - 1, verb, pending->Folder.get(),
                    pending->FoldersArray, handled);
    if (handled || verb.empty())
        return;
    if (changesFolder)
        RunFolderCommand(pending->Items, verb, pending->Folders, pending->Place);
    else if (host::IShellNamespace* shell = host::OS().Namespace)
        shell->InvokeCommand(pending->Items, verb);
}

bool TShellTreeView::RunFolderCommand(const std::vector<host::TItemIDList>& aItems, const std::string& aVerb,
                                      const std::vector<std::string>& aFolders, const TSelectionPlace& aPlace)
{
    host::IShellNamespace* shell = host::OS().Namespace;
    if (!shell || !shell->InvokeCommand(aItems, aVerb))
        return false;
    RefreshFolders(aFolders);
    PlaceSelection(aPlace, aVerb == host::ShellVerbRename);
    return true;
}

TShellTreeView::TSelectionPlace TShellTreeView::PlaceOf(const TTreeNode& aNode, bool aHoldsSelected) const
{
    TSelectionPlace place;
    place.Focused = &aNode == FFocused || aHoldsSelected;
    const TTreeNode* parent = aNode.Parent();
    if (!place.Focused || !parent)
        return place;
    place.Folder = PathOf(*parent).Joined();
    place.Index = aNode.FIndex;
    place.Siblings.reserve(static_cast<std::size_t>(parent->Count()));
    for (int i = 0; i < parent->Count(); ++i)
        place.Siblings.push_back(parent->Item(i)->Text());
    return place;
}

void TShellTreeView::PlaceSelection(const TSelectionPlace& aPlace, bool aRenamed)
{
    if (!aPlace.Focused || aPlace.Folder.empty() || !FFocused || !PathOf(*FFocused).Is(aPlace.Folder))
        return;
    TTreeNode* folder = FFocused;
    std::unordered_map<std::string_view, TTreeNode*> children;
    for (int i = 0; i < folder->Count(); ++i)
        children.emplace(folder->Item(i)->TextView(), folder->Item(i));
    if (children.contains(aPlace.Siblings[aPlace.Index]))
        return; // still there: the selection went to the folder for another reason
    TTreeNode* target = nullptr;
    if (aRenamed) {
        const std::unordered_set<std::string_view> before(aPlace.Siblings.begin(), aPlace.Siblings.end());
        int fresh = 0;
        for (const auto& [text, node] : children)
            if (!before.contains(text) && ++fresh == 1)
                target = node;
        if (fresh != 1)
            target = nullptr;
    }
    for (std::size_t i = aPlace.Index + 1; !target && i < aPlace.Siblings.size(); ++i)
        if (const auto found = children.find(aPlace.Siblings[i]); found != children.end())
            target = found->second;
    for (std::size_t i = aPlace.Index; !target && i-- > 0;)
        if (const auto found = children.find(aPlace.Siblings[i]); found != children.end())
            target = found->second;
    if (!target)
        return;
    FAnchor = target;
    ApplySelection({target}, target);
}

std::vector<std::string> TShellTreeView::FoldersOf(const std::vector<TTreeNode*>& aNodes)
{
    std::vector<std::string> folders;
    for (const TTreeNode* node : aNodes) {
        const TTreeNode* parent = node->Parent();
        std::string path = parent ? PathOf(*parent).Joined() : std::string();
        if (std::find(folders.begin(), folders.end(), path) == folders.end())
            folders.push_back(std::move(path));
    }
    return folders;
}

TTreeNode* TShellTreeView::NodeAt(std::string_view aPath, int aNth)
{
    TTreeNode* root = FItems.GetFirstNode();
    if (!root)
        return nullptr;
    if (PathOf(*root).Is(aPath) && aNth-- == 0)
        return root;
    TTreeNode* found = nullptr;
    ForEachAt(*root, aPath, [&](TTreeNode& aNode) {
        if (aNth-- > 0)
            return true;
        found = &aNode;
        return false;
    });
    return found;
}

void TShellTreeView::RefreshFolders(const std::vector<std::string>& aFolders)
{
    for (const std::string& folder : aFolders) {
        if (!folder.empty()) {
            // Each node showing the folder, by another route too (the desktop's home and the file
            // system's /home/...), found afresh from the root: a refresh rebuilds nodes.
            for (int nth = 0; TTreeNode* node = NodeAt(folder, nth); ++nth)
                Refresh(node);
            continue;
        }
        // The root's own item changed: a root renamed or moved away leaves the tree empty.
        const TTreeNode* root = FItems.GetFirstNode();
        const TShellFolder* item = root ? root->Data() : nullptr;
        host::IShellNamespace* shell = host::OS().Namespace;
        if (shell && item && !item->AbsoluteID().Empty() && !shell->ParsePath(item->PathName()))
            Rebuild();
    }
}

// Auto refresh

std::size_t TShellTreeView::WatchedFolderCount() const
{
    return FWatching ? FWatching->WatchCount() : 0;
}

void TShellTreeView::StopWatching()
{
    for (int i = 0; i < FItems.Count(); ++i)
        if (TTreeNodeBlock* children = FItems.Item(i)->Children())
            children->Watch.reset();
    FWatching.reset();
}

void TShellTreeView::ApplyChanges(TAutoRefresh& aChanges, const std::vector<TAutoRefresh::TMove>& aMoves)
{
    TTreeNode* const root = FItems.GetFirstNode();
    if (!root)
        return;
    // The selection and the open branches by path, to carry them over to renamed items.
    const std::string focused = FFocused ? PathOf(*FFocused).Joined() : std::string();
    std::vector<std::string> selected;
    for (const TTreeNode* node : FSelection)
        selected.push_back(PathOf(*node).Joined());
    const auto under = [](const std::string& aPath, const std::string& aFolder) {
        return aPath.size() > aFolder.size() && SamePath(std::string_view(aPath).substr(0, aFolder.size()), aFolder) &&
               aPath[aFolder.size()] == rtl::PathDelim();
    };
    std::vector<std::vector<std::string>> opened(aMoves.size()); // below each moved item, from it
    for (std::size_t i = 0; i < aMoves.size(); ++i) {
        TTreeNode* moved = NodeAt(aMoves[i].From, 0);
        if (!moved || !moved->FExpanded)
            continue;
        opened[i].emplace_back();
        ForEachInBranch(*moved, [&](TTreeNode& aNode) {
            if (aNode.FExpanded)
                opened[i].push_back(PathOf(aNode).Joined().substr(aMoves[i].From.size()));
        });
    }

    TLostFocus lost;
    TTreeNode* folder = nullptr;
    TAutoRefresh::TFolderChange change;
    while (aChanges.TakeNext(folder, change)) {
        if (change.Gone) {
            if (folder == root) {
                RootGone();
                return;
            }
            // A folder removed and made again under its name: what it holds is read afresh and
            // watched anew. One removed for good goes with its parent's change.
            host::IShellNamespace* shell = host::OS().Namespace;
            if (shell && shell->ParsePath(PathOf(*folder).Joined()))
                Refresh(folder);
            continue;
        }
        ApplyEntries(*folder, change, lost);
        // What changed in the folder may change statuses, or make or remove a working copy.
        if (host::IShellNamespace* shell = host::OS().Namespace; shell && FStatusListener)
            shell->RefreshItemStatus(PathOf(*folder).Joined());
    }

    // Renamed items: their branches open again and their selection follows them.
    std::vector<TTreeNode*> nodes = FSelection;
    TTreeNode* focus = FFocused;
    bool changed = lost.Lost || lost.Pruned;
    for (std::size_t i = 0; i < aMoves.size(); ++i) {
        const TAutoRefresh::TMove& move = aMoves[i];
        if (!opened[i].empty())
            if (TTreeNode* moved = NodeAt(move.To, 0)) {
                ExpandNode(*moved, true);
                for (std::size_t j = 1; j < opened[i].size(); ++j)
                    ForEachAt(*moved, move.To + opened[i][j], [&](TTreeNode& aNode) {
                        ExpandNode(aNode, true);
                        return true;
                    });
            }
        for (const std::string& path : selected) {
            if (!SamePath(path, move.From) && !under(path, move.From))
                continue;
            TTreeNode* now = NodeAt(move.To + path.substr(move.From.size()), 0);
            if (!now)
                continue;
            if (!now->FSelected) {
                nodes.push_back(now);
                changed = true;
            }
            if (path == focused && focus != now) {
                focus = now;
                changed = true;
            }
        }
    }
    if (!changed)
        return;
    // The selected node went: another of the selection takes over, else the node in its place.
    if (!focus && lost.Lost && nodes.empty()) {
        focus = NodeAt(lost.Target, 0);
        if (focus)
            nodes.push_back(focus);
    }
    if (!focus && !nodes.empty())
        focus = nodes.back();
    if (focus && (lost.Lost || !FAnchor))
        FAnchor = focus;
    ApplySelection(std::move(nodes), focus, true);
}

bool TShellTreeView::ApplyEntries(TTreeNode& aFolder, const TAutoRefresh::TFolderChange& aChange, TLostFocus& aLost)
{
    TTreeNodeBlock* const old = aFolder.Children();
    host::IShellNamespace* shell = host::OS().Namespace;
    if (!old || !shell)
        return false;
    const host::TItemIDList folderID = IDOf(aFolder);
    // Folders whose children are named under them are brought in step entry by entry; any other
    // folder is read again.
    host::TShellNames found;
    const bool listed = !old->Prefix.empty() &&
                        (aChange.All ? shell->EnumNames(folderID, EnumFlags(), found)
                                     : shell->EnumNamesOf(folderID, EnumFlags(), aChange.Names, found));
    // A folder that cannot be read now, or could not before, is filled anew, which says why.
    if (!listed || !found.Unreadable.empty() || !old->Notice().empty()) {
        // Where the selection was among the folder's items (itself or below one of them).
        const TTreeNode* holder = FFocused;
        while (holder && holder->Parent() != &aFolder)
            holder = holder->Parent();
        const TSelectionPlace place = holder ? PlaceOf(*holder, true) : TSelectionPlace{};
        Refresh(&aFolder);
        PlaceSelection(place, false);
        return true;
    }

    // The entries the folder holds now that the tree takes in, as a fill takes them, in the
    // order of the keys of their places.
    struct TKept {
        std::string_view Name;
        bool IsFolder;
        bool MayHaveChildren;
        std::string Key;
    };
    std::vector<TKept> kept;
    OfferEntries(folderID, old->Prefix, old->ShellFolder, found,
                 [&](const host::TShellNames::TEntry& aEntry, std::string_view aName) {
                     TKept entry{aName, aEntry.IsFolder, aEntry.IsFolder && aEntry.HasChildren != host::THasChildren::No, {}};
                     shell->ShowingKey(aName, aEntry.IsFolder, entry.Key);
                     kept.push_back(std::move(entry));
                 });
    std::sort(kept.begin(), kept.end(), [](const TKept& a, const TKept& b) { return a.Key < b.Key; });

    // The children are in the order of their keys: a few names are looked for, many are met in
    // one pass over the children. Each key is made in a buffer used again.
    const std::uint32_t count = old->Count();
    std::string nodeKey;
    const auto keyOf = [&](std::uint32_t aIndex) -> const std::string& {
        const TTreeNode& node = old->Node(aIndex);
        shell->ShowingKey(node.FHasFolder ? EntryNameOf(node) : old->TextOf(node), node.FIsFolder, nodeKey);
        return nodeKey;
    };
    std::vector<bool> removed(count, false);
    std::vector<TTreeNodeBlock::TAddition> added;
    const auto add = [&](std::uint32_t aBefore, const TKept& aEntry) {
        added.push_back({aBefore, aEntry.Name, aEntry.IsFolder, aEntry.MayHaveChildren});
    };
    std::size_t depth = 1;
    while ((std::size_t{1} << depth) < count)
        ++depth;
    if (!aChange.All && (2 * aChange.Names.size() + kept.size()) * depth < count) {
        const auto place = [&](const std::string& aKey) {
            std::uint32_t low = 0;
            std::uint32_t high = count;
            while (low < high) {
                const std::uint32_t middle = low + (high - low) / 2;
                if (keyOf(middle) < aKey)
                    low = middle + 1;
                else
                    high = middle;
            }
            return low;
        };
        const auto holds = [&](std::uint32_t aIndex, const std::string& aKey) {
            return aIndex < count && keyOf(aIndex) == aKey;
        };
        const auto takes = [&](const std::string& aKey) {
            return std::binary_search(kept.begin(), kept.end(), aKey, [](const auto& a, const auto& b) {
                if constexpr (std::is_same_v<std::decay_t<decltype(a)>, TKept>)
                    return a.Key < b;
                else
                    return a < b.Key;
            });
        };
        // A node of a name the events named (of either kind) that is no longer taken goes; an
        // entry taken that has no node comes.
        std::string key;
        for (const std::string& name : aChange.Names)
            for (const bool isFolder : {true, false}) {
                shell->ShowingKey(name, isFolder, key);
                if (const std::uint32_t at = place(key); holds(at, key))
                    removed[at] = !takes(key);
            }
        for (const TKept& entry : kept)
            if (const std::uint32_t at = place(entry.Key); !holds(at, entry.Key))
                add(at, entry);
    } else {
        // The same merged with the children in one pass, the names the events gave (as either
        // kind) in the order of their keys as well: a child that matches no entry taken goes if
        // the events named it (every child, when the whole folder is looked at).
        std::vector<std::string> named;
        if (!aChange.All) {
            named.resize(2 * aChange.Names.size());
            for (std::size_t i = 0; i < aChange.Names.size(); ++i) {
                shell->ShowingKey(aChange.Names[i], true, named[2 * i]);
                shell->ShowingKey(aChange.Names[i], false, named[2 * i + 1]);
            }
            std::sort(named.begin(), named.end());
        }
        std::size_t next = 0;
        std::size_t nextNamed = 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::string& key = keyOf(i);
            for (; next < kept.size() && kept[next].Key < key; ++next)
                add(i, kept[next]);
            if (next < kept.size() && kept[next].Key == key) {
                ++next;
                continue;
            }
            while (nextNamed < named.size() && named[nextNamed] < key)
                ++nextNamed;
            removed[i] = aChange.All || (nextNamed < named.size() && named[nextNamed] == key);
        }
        for (; next < kept.size(); ++next)
            add(count, kept[next]);
    }
    if (added.empty() && std::find(removed.begin(), removed.end(), true) == removed.end())
        return false;

    // The selection leaves the nodes that go (and everything under them); where the selected one
    // was, the next node still there takes over, else the one before, else the folder.
    const auto childOf = [&](TTreeNode* aNode) -> TTreeNode* {
        for (; aNode; aNode = aNode->Parent())
            if (aNode->Parent() == &aFolder)
                return aNode;
        return nullptr;
    };
    const auto goes = [&](TTreeNode* aNode) {
        const TTreeNode* child = childOf(aNode);
        return child && removed[child->FIndex];
    };
    if (FFocused && goes(FFocused) && !aLost.Lost) {
        aLost.Lost = true;
        const TTreeNode* child = childOf(FFocused);
        const TTreeNode* target = &aFolder;
        for (std::uint32_t i = child->FIndex + 1; target == &aFolder && i < count; ++i)
            if (!removed[i])
                target = &old->Node(i);
        for (std::uint32_t i = child->FIndex; target == &aFolder && i-- > 0;)
            if (!removed[i])
                target = &old->Node(i);
        aLost.Target = PathOf(*target).Joined();
    }
    const std::size_t selected = FSelection.size();
    std::erase_if(FSelection, goes);
    aLost.Pruned |= FSelection.size() != selected;
    if (FFocused && goes(FFocused))
        FFocused = nullptr;
    if (FAnchor && goes(FAnchor))
        FAnchor = nullptr;

    std::vector<std::uint32_t> newIndex;
    TTreeNodeBlockPtr rebuilt = old->Rebuilt(removed, added, newIndex);
    const auto follow = [&](TTreeNode*& aNode) {
        if (aNode && &TTreeNodeBlock::Of(*aNode) == old)
            aNode = &rebuilt->Node(newIndex[aNode->FIndex]);
    };
    for (TTreeNode*& node : FSelection)
        follow(node);
    follow(FFocused);
    follow(FAnchor);
    aFolder.Block().SetChildrenOf(aFolder.FIndex, std::move(rebuilt));
    const bool collapse = aFolder.FExpanded && aFolder.Count() == 0;
    if (collapse)
        aFolder.FExpanded = false;
    ShapeChanged();
    if (collapse)
        Changed("Expanded");
    return true;
}

void TShellTreeView::RootGone()
{
    TTreeNode* root = FItems.GetFirstNode();
    host::IShellNamespace* shell = host::OS().Namespace;
    if (!root || !shell)
        return;
    const std::string was = root->Data()->PathName();
    std::string path = was;
    // The nearest folder still there, from aPath up; empty when none is.
    const auto nearest = [&](std::string aPath) {
        while (true) {
            if (const std::optional<host::TShellItem> item = shell->ParsePath(aPath); item && item->IsFolder)
                return aPath;
            std::string up = rtl::ExtractFileDir(aPath);
            if (up.empty() || up == aPath)
                return std::string();
            aPath = std::move(up);
        }
    };
    path = nearest(path);
    // Made again under its name: read afresh, watched anew.
    if (!path.empty() && SamePath(path, was)) {
        Refresh(root);
        return;
    }
    // A folder whose removal waited for the watches let go here (where a watch keeps the folders
    // it is on) goes as the tree moves: then further up.
    while (!path.empty()) {
        SetRoot(path);
        if (FItems.GetFirstNode())
            return;
        const std::string up = rtl::ExtractFileDir(path);
        path = up == path ? std::string() : nearest(up);
    }
}

// Keys

void TShellTreeView::KeyDown(std::uint16_t& aKey, vcl::TShiftState aShift)
{
    TWinControl::KeyDown(aKey, aShift);
    const bool plain = !aShift.Contains(vcl::ssShift) && !aShift.Contains(vcl::ssCtrl) && !aShift.Contains(vcl::ssAlt);
    if (aKey == vcl::VK_RETURN && plain && FFocused) {
        // Enter does what a double click on the selected node does to a file, and opens or
        // closes a folder.
        aKey = 0;
        if (!FFocused->IsFolder())
            DblClick();
        else if (FFocused->Expanded())
            FFocused->Collapse(false);
        else
            FFocused->Expand(false);
        return;
    }
    const char* verb = aKey == VK_F2 ? host::ShellVerbRename : aKey == VK_DELETE ? host::ShellVerbDelete : nullptr;
    const bool rootSelected = std::any_of(FSelection.begin(), FSelection.end(), [](const TTreeNode* n) { return !n->Parent(); });
    if (!verb || !plain || FSelection.empty() || rootSelected || !FFocused)
        return;
    FMenu.reset();
    std::vector<host::TItemIDList> items;
    for (const TTreeNode* node : FSelection)
        items.push_back(IDOf(*node));
    if (RunFolderCommand(items, verb, FoldersOf(FSelection), PlaceOf(*FFocused)))
        aKey = 0;
}

// Images

host::TShellIconName TShellTreeView::IconName(const TTreeNode& aNode) const
{
    host::IShellNamespace* shell = host::OS().Namespace;
    if (!FUseShellImages || !shell)
        return {};
    return shell->IconName(PathOf(aNode).Joined(), aNode.FIsFolder);
}

host::TItemStatusInfo TShellTreeView::ItemStatus(const TTreeNode& aNode) const
{
    host::IShellNamespace* shell = host::OS().Namespace;
    if (!FUseShellImages || !shell)
        return {};
    if (!FStatusListener || &FStatusListener->Shell != shell) {
        FStatusListener.reset();
        FStatusListener = std::make_unique<TStatusListener>(const_cast<TShellTreeView&>(*this), *shell);
    }
    return shell->ItemStatus(PathOf(aNode).Joined(), aNode.FIsFolder);
}

// Mouse

void TShellTreeView::MouseDown(vcl::TMouseButton aButton, vcl::TShiftState aShift, int aX, int aY)
{
    if (aButton == vcl::mbLeft)
        FLeftButtonDown = true;
    TWinControl::MouseDown(aButton, aShift, aX, aY);
}

void TShellTreeView::MouseUp(vcl::TMouseButton aButton, vcl::TShiftState aShift, int aX, int aY)
{
    if (aButton == vcl::mbLeft)
        FLeftButtonDown = false;
    TWinControl::MouseUp(aButton, aShift, aX, aY);
}

std::intptr_t TShellTreeView::Perform(std::uint32_t aMessage, std::uintptr_t aWParam, std::intptr_t aLParam)
{
    static_cast<void>(aWParam);
    if (aMessage == WM_LBUTTONUP) {
        const auto x = static_cast<std::int16_t>(aLParam & 0xFFFF);
        const auto y = static_cast<std::int16_t>((aLParam >> 16) & 0xFFFF);
        MouseUp(vcl::mbLeft, {}, x, y);
    }
    return 0;
}

// Settings

void TShellTreeView::SetObjectTypes(TShellObjectTypes aValue)
{
    if (SetField(FObjectTypes, aValue, "ObjectTypes") && FBuilt && !Loading())
        Rebuild();
}

void TShellTreeView::SetMultiSelect(bool aValue)
{
    SetField(FMultiSelect, aValue, "MultiSelect");
}

void TShellTreeView::SetMultiSelectStyle(TMultiSelectStyle aValue)
{
    SetField(FMultiSelectStyle, aValue, "MultiSelectStyle");
}

void TShellTreeView::SetRightClickSelect(bool aValue)
{
    SetField(FRightClickSelect, aValue, "RightClickSelect");
}

void TShellTreeView::SetAutoRefresh(bool aValue)
{
    if (!SetField(FAutoRefresh, aValue, "AutoRefresh"))
        return;
    if (!aValue) {
        StopWatching();
        return;
    }
    FWatching = std::make_unique<TAutoRefresh>(*this);
    // Reading the open folders again watches them, and shows what changed while nobody watched.
    if (FBuilt && !Loading())
        if (TTreeNode* root = FItems.GetFirstNode())
            Refresh(root);
}

void TShellTreeView::SetUseShellImages(bool aValue)
{
    SetField(FUseShellImages, aValue, "UseShellImages");
}

void TShellTreeView::SetHideSelection(bool aValue)
{
    SetField(FHideSelection, aValue, "HideSelection");
}

void TShellTreeView::SetIndent(int aValue)
{
    SetField(FIndent, aValue, "Indent");
}

void TShellTreeView::SetShowLines(bool aValue)
{
    SetField(FShowLines, aValue, "ShowLines");
}

void TShellTreeView::SetShowButtons(bool aValue)
{
    SetField(FShowButtons, aValue, "ShowButtons");
}

void TShellTreeView::SetShowRoot(bool aValue)
{
    SetField(FShowRoot, aValue, "ShowRoot");
}

} // namespace shellctrls

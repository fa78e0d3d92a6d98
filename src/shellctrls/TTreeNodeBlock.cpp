#include "shellctrls/TTreeNodeBlock.h"

#include "host/IMemory.h"
#include "host/IShellNamespace.h"
#include "host/TOSServices.h"
#include "shellctrls/TShellFolder.h"
#include "shellctrls/TShellTreeView.h"
#include "shellctrls/TWatchedFolder.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <type_traits>

namespace shellctrls {

namespace {
static_assert(std::is_trivially_copyable_v<TTreeNode>, "nodes move as bytes");

// A block this large is made apart (see Create), after a header of this many bytes.
bool IsLarge(std::size_t aBytes)
{
    return aBytes >= host::LargeBlockBytes;
}
constexpr std::size_t LargeHeader = 64;
static_assert(LargeHeader >= alignof(std::max_align_t) && LargeHeader >= sizeof(void*));

// A node's text longer than this lies aside.
constexpr std::size_t LongestText = std::numeric_limits<std::uint16_t>::max();

template <class T>
auto LowerBound(T& aTable, std::uint32_t aIndex)
{
    return std::lower_bound(aTable.begin(), aTable.end(), aIndex,
                            [](const auto& aEntry, std::uint32_t aAt) { return aEntry.Index < aAt; });
}
} // namespace

void TTreeNodeBlockDeleter::operator()(TTreeNodeBlock* aBlock) const
{
    TTreeNodeBlock::Destroy(aBlock);
}

bool TTreeNodeBlock::Fits(std::size_t aCount, std::size_t aTextBytes)
{
    constexpr std::size_t Most = std::numeric_limits<std::uint32_t>::max() / 2;
    return aCount <= Most / sizeof(TTreeNode) && aTextBytes <= Most;
}

TTreeNodeBlockPtr TTreeNodeBlock::Create(TShellTreeView& aTree, TTreeNode* aParent, std::uint32_t aCapacity,
                                         std::size_t aTextBytes)
{
    if (!Fits(aCapacity, aTextBytes))
        throw std::length_error("The tree's node block would be too large");
    const std::size_t bytes = NodesOffset() + aCapacity * sizeof(TTreeNode) + aTextBytes;
    void* memory = nullptr;
    if (IsLarge(bytes)) {
        // A large folder's block is written through at once, node after node: a block of the
        // system's large blocks where it has them. Before it lies the service that made it (none:
        // the allocator did), so that the block goes back where it came from.
        host::IMemory* large = host::OS().Memory;
        void* const whole = large ? large->AllocateLarge(LargeHeader + bytes) : nullptr;
        void* const base = whole ? whole : ::operator new(LargeHeader + bytes);
        *static_cast<host::IMemory**>(base) = whole ? large : nullptr;
        memory = static_cast<char*>(base) + LargeHeader;
    } else {
        memory = ::operator new(bytes);
    }
    return TTreeNodeBlockPtr(
        new (memory) TTreeNodeBlock(aTree, aParent, aCapacity, static_cast<std::uint32_t>(aTextBytes)));
}

TTreeNodeBlockPtr TTreeNodeBlock::CreateWithRoom(TShellTreeView& aTree, TTreeNode* aParent, std::uint32_t aCount,
                                                 std::size_t aTextBytes)
{
    // A sixty-fourth more: a file saved into a large folder goes in place, a small folder is
    // made again for it.
    return Create(aTree, aParent, aCount + aCount / 64, aTextBytes + aTextBytes / 64);
}

const std::string& TTreeNodeBlock::Notice() const
{
    static const std::string none;
    return FNotice ? *FNotice : none;
}

void TTreeNodeBlock::SetNotice(std::string aNotice)
{
    if (aNotice.empty())
        FNotice.reset();
    else
        FNotice = std::make_unique<std::string>(std::move(aNotice));
}

TTreeNodeBlock::~TTreeNodeBlock() = default;

TTreeNodeBlockPtr TTreeNodeBlock::Shrunk(TTreeNodeBlockPtr aBlock)
{
    TTreeNodeBlockPtr shrunk = Create(aBlock->FTree, aBlock->FParent, aBlock->FCount, aBlock->FTextSize);
    shrunk->Prefix = std::move(aBlock->Prefix);
    shrunk->ShellFolder = std::move(aBlock->ShellFolder);
    shrunk->FNotice = std::move(aBlock->FNotice);
    if ((shrunk->Watch = std::move(aBlock->Watch)))
        shrunk->Watch->SetBlock(*shrunk);
    for (std::uint32_t i = 0; i < aBlock->FCount; ++i) {
        const TTreeNode& node = aBlock->Node(i);
        shrunk->Add(aBlock->TextOf(node), node.FIsFolder, node.FMayHaveChildren);
    }
    return shrunk;
}

void TTreeNodeBlock::Destroy(TTreeNodeBlock* aBlock) noexcept
{
    if (!aBlock)
        return;
    // The children first: their blocks point at these nodes as their parents.
    aBlock->FChildren.clear();
    aBlock->FItems.reset();
    TTreeNode* nodes = aBlock->Nodes();
    for (std::uint32_t i = 0; i < aBlock->FCount; ++i)
        nodes[i].~TTreeNode();
    const std::size_t bytes = NodesOffset() + aBlock->FCapacity * sizeof(TTreeNode) + aBlock->FTextCapacity;
    aBlock->~TTreeNodeBlock();
    if (!IsLarge(bytes)) {
        ::operator delete(static_cast<void*>(aBlock));
        return;
    }
    void* const base = reinterpret_cast<char*>(aBlock) - LargeHeader;
    if (host::IMemory* const large = *static_cast<host::IMemory**>(base))
        large->FreeLarge(base, LargeHeader + bytes);
    else
        ::operator delete(base);
}

std::string_view TTreeNodeBlock::AsideTextOf(const TTreeNode& aNode) const
{
    const TItem* item = FindItem(aNode.FIndex);
    return item ? std::string_view(item->Text) : std::string_view();
}

void TTreeNodeBlock::PlaceText(TTreeNode& aNode, std::string_view aText)
{
    if (aText.size() <= LongestText && aText.size() <= FTextCapacity - FTextSize) {
        // An empty text may have no bytes at all to copy from (a node whose text lies aside).
        if (!aText.empty())
            std::memcpy(Texts() + FTextSize, aText.data(), aText.size());
        aNode.FTextOffset = FTextSize;
        aNode.FTextLength = static_cast<std::uint16_t>(aText.size());
        aNode.FTextAside = false;
        FTextSize += static_cast<std::uint32_t>(aText.size());
        return;
    }
    Item(aNode.FIndex).Text.assign(aText);
    aNode.FTextOffset = 0;
    aNode.FTextLength = 0;
    aNode.FTextAside = true;
}

void TTreeNodeBlock::SetTextOf(TTreeNode& aNode, std::string_view aText)
{
    // A text no longer than the one it replaces takes its room; a longer one lies aside.
    if (!aNode.FTextAside && aText.size() <= aNode.FTextLength) {
        if (!aText.empty())
            std::memcpy(Texts() + aNode.FTextOffset, aText.data(), aText.size());
        aNode.FTextLength = static_cast<std::uint16_t>(aText.size());
        return;
    }
    Item(aNode.FIndex).Text.assign(aText);
    aNode.FTextAside = true;
}

TTreeNode& TTreeNodeBlock::Add(std::string_view aText, bool aIsFolder, bool aMayHaveChildren)
{
    // A node past the room the block was made with would be written over whatever follows it.
    if (FCount >= FCapacity)
        throw std::length_error("The tree's node block is full");
    TTreeNode* node = new (Nodes() + FCount) TTreeNode(FCount, 0, 0, aIsFolder, aMayHaveChildren);
    ++FCount;
    PlaceText(*node, aText);
    return *node;
}

bool TTreeNodeBlock::HasRoomFor(std::string_view aText) const
{
    return FCount < FCapacity && aText.size() <= LongestText && aText.size() <= FTextCapacity - FTextSize;
}

TTreeNode& TTreeNodeBlock::Insert(std::uint32_t aIndex, std::string_view aText, bool aIsFolder, bool aMayHaveChildren)
{
    if (!HasRoomFor(aText) || aIndex > FCount)
        throw std::length_error("The tree's node block has no room for the node");
    TTreeNode* nodes = Nodes();
    std::memmove(static_cast<void*>(nodes + aIndex + 1), static_cast<const void*>(nodes + aIndex),
                 (FCount - aIndex) * sizeof(TTreeNode));
    ++FCount;
    for (std::uint32_t i = aIndex + 1; i < FCount; ++i)
        nodes[i].FIndex = i;
    if (FItems)
        for (auto it = LowerBound(FItems->Entries, aIndex); it != FItems->Entries.end(); ++it)
            ++it->Index;
    for (auto it = LowerBound(FChildren, aIndex); it != FChildren.end(); ++it) {
        ++it->Index;
        it->Block->FParent = &nodes[it->Index];
    }
    TTreeNode* node = new (nodes + aIndex) TTreeNode(aIndex, 0, 0, aIsFolder, aMayHaveChildren);
    PlaceText(*node, aText);
    return *node;
}

TTreeNodeBlockPtr TTreeNodeBlock::Rebuilt(const std::vector<bool>& aRemoved, const std::vector<TAddition>& aAdded,
                                          std::vector<std::uint32_t>& aNewIndex)
{
    std::uint32_t count = static_cast<std::uint32_t>(aAdded.size());
    std::size_t textBytes = 0;
    for (const TAddition& addition : aAdded)
        textBytes += addition.Text.size();
    for (std::uint32_t i = 0; i < FCount; ++i)
        if (!aRemoved[i]) {
            ++count;
            textBytes += Node(i).FTextLength;
        }
    TTreeNodeBlockPtr block = CreateWithRoom(FTree, FParent, count, textBytes);
    // The prefix stays here as well: the nodes left out still name their paths until they go.
    block->Prefix = Prefix;
    block->ShellFolder = ShellFolder;
    if ((block->Watch = std::move(Watch)))
        block->Watch->SetBlock(*block);
    aNewIndex.assign(FCount, NoIndex);
    std::size_t next = 0;
    for (std::uint32_t i = 0; i <= FCount; ++i) {
        for (; next < aAdded.size() && aAdded[next].Before == i; ++next)
            block->Add(aAdded[next].Text, aAdded[next].IsFolder, aAdded[next].MayHaveChildren);
        if (i == FCount)
            break;
        if (aRemoved[i])
            continue;
        const TTreeNode& from = Node(i);
        TTreeNode& to = block->Add(from.FTextAside ? std::string_view() : TextOf(from), from.FIsFolder,
                                   from.FMayHaveChildren);
        to.FTextAside = from.FTextAside;
        to.FExpanded = from.FExpanded;
        to.FFilled = from.FFilled;
        to.FSelected = from.FSelected;
        to.FHasFolder = from.FHasFolder;
        aNewIndex[i] = to.FIndex;
    }
    // Only the nodes with children or items of their own have a place in the tables; the new
    // indices keep the old order, so the tables stay sorted.
    std::erase_if(FChildren, [&](TChild& aChild) {
        const std::uint32_t to = aNewIndex[aChild.Index];
        if (to == NoIndex)
            return false;
        aChild.Block->FParent = &block->Node(to);
        block->FChildren.push_back({to, std::move(aChild.Block)});
        return true;
    });
    if (FItems)
        std::erase_if(FItems->Entries, [&](TItem& aItem) {
            const std::uint32_t to = aNewIndex[aItem.Index];
            if (to == NoIndex)
                return false;
            aItem.Index = to;
            if (!block->FItems)
                block->FItems = std::make_unique<TItems>();
            block->FItems->Entries.push_back(std::move(aItem));
            return true;
        });
    return block;
}

const TTreeNodeBlock::TItem* TTreeNodeBlock::FindItem(std::uint32_t aIndex) const
{
    if (!FItems)
        return nullptr;
    const auto it = LowerBound(FItems->Entries, aIndex);
    return it != FItems->Entries.end() && it->Index == aIndex ? &*it : nullptr;
}

TTreeNodeBlock::TItem& TTreeNodeBlock::Item(std::uint32_t aIndex)
{
    if (!FItems)
        FItems = std::make_unique<TItems>();
    std::vector<TItem>& entries = FItems->Entries;
    auto it = LowerBound(entries, aIndex);
    if (it != entries.end() && it->Index == aIndex)
        return *it;
    // Items the tree let go, with nothing else of theirs, leave the table now and then, so that
    // asking for many items in turn does not grow it.
    if (entries.size() >= FItems->CompactAt) {
        std::erase_if(entries, [](const TItem& aItem) { return !aItem.Own && aItem.Text.empty() && aItem.Made.expired(); });
        FItems->CompactAt = std::max<std::size_t>(64, 2 * entries.size());
        it = LowerBound(entries, aIndex);
    }
    return *entries.insert(it, TItem{aIndex, {}, {}, {}});
}

TTreeNodeBlock* TTreeNodeBlock::ChildrenOf(std::uint32_t aIndex) const
{
    const auto it = LowerBound(FChildren, aIndex);
    return it != FChildren.end() && it->Index == aIndex ? it->Block.get() : nullptr;
}

void TTreeNodeBlock::SetChildrenOf(std::uint32_t aIndex, TTreeNodeBlockPtr aChildren)
{
    auto it = LowerBound(FChildren, aIndex);
    const bool held = it != FChildren.end() && it->Index == aIndex;
    if (!held && !aChildren)
        return;
    // Taken out before it goes, so that nothing reaches the old children while they go.
    TTreeNodeBlockPtr old;
    if (!held && FChildren.empty()) {
        // Room for every folder among the nodes at once: a folder of small folders, all opened,
        // holds no more than it needs.
        FChildren.reserve(static_cast<std::size_t>(std::count_if(
            Nodes(), Nodes() + FCount, [](const TTreeNode& aNode) { return aNode.FIsFolder; })));
        it = FChildren.begin();
    }
    if (!held)
        FChildren.insert(it, TChild{aIndex, std::move(aChildren)});
    else if (aChildren)
        old = std::exchange(it->Block, std::move(aChildren));
    else {
        old = std::move(it->Block);
        FChildren.erase(it);
    }
    old.reset();
}

std::shared_ptr<TShellFolder> TTreeNodeBlock::HeldFolderOf(std::uint32_t aIndex) const
{
    const TItem* item = FindItem(aIndex);
    if (!item)
        return nullptr;
    return item->Own ? item->Own : item->Made.lock();
}

std::shared_ptr<TShellFolder> TTreeNodeBlock::FolderOf(std::uint32_t aIndex)
{
    if (std::shared_ptr<TShellFolder> held = HeldFolderOf(aIndex)) {
        if (!Node(aIndex).FHasFolder)
            FTree.KeepItem(held);
        return held;
    }
    // A child named under its folder: its ID is its name below the folder's, and the folder's
    // COM folder holds it.
    std::shared_ptr<TShellFolder> folder = FParent ? FParent->Block().HeldFolderOf(FParent->FIndex) : nullptr;
    if (!folder && FParent)
        folder = FParent->SharedData();
    if (!ShellFolder && folder)
        if (host::IShellNamespace* shell = host::OS().Namespace)
            ShellFolder = shell->BindToFolder(folder->AbsoluteID());
    const TTreeNode& node = Node(aIndex);
    const std::string text(TextOf(node));
    host::TShellItem item{host::TItemIDList({text}), text, Prefix + text, node.FIsFolder,
                          node.FMayHaveChildren ? host::THasChildren::Maybe : host::THasChildren::No};
    host::TItemIDList absolute = folder ? folder->AbsoluteID().Append(item.ID) : item.ID;
    // Not made with make_shared: the item's memory goes when the tree lets it go, not only when
    // the table forgets it.
    std::shared_ptr<TShellFolder> made(new TShellFolder(item, std::move(absolute), ShellFolder));
    Item(aIndex).Made = made;
    FTree.KeepItem(made);
    return made;
}

void TTreeNodeBlock::SetFolderOf(std::uint32_t aIndex, std::shared_ptr<TShellFolder> aFolder)
{
    TItem& item = Item(aIndex);
    item.Own = std::move(aFolder);
    item.Made.reset();
    Node(aIndex).FHasFolder = true;
}

} // namespace shellctrls

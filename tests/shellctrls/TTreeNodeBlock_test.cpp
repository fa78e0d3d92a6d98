#include "shellctrls/TTreeNodeBlock.h"

#include "host/IMemory.h"
#include "host/TOSServices.h"
#include "shellctrls/TShellTreeView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using namespace shellctrls;

namespace {

// The host's large blocks, from the allocator, each one noted; gives none when told so.
class TRecordingMemory final : public host::IMemory {
public:
    void* AllocateLarge(std::size_t aBytes) override
    {
        if (Refuse)
            return nullptr;
        void* data = std::malloc(aBytes);
        Made.emplace_back(data, aBytes);
        return data;
    }
    void FreeLarge(void* aData, std::size_t aBytes) noexcept override
    {
        Freed.emplace_back(aData, aBytes);
        std::free(aData);
    }

    bool Refuse = false;
    std::vector<std::pair<void*, std::size_t>> Made;
    std::vector<std::pair<void*, std::size_t>> Freed;
};

class NodeBlock : public ::testing::Test {
protected:
    NodeBlock()
    {
        host::TOSServices services;
        services.Memory = &FMemory;
        FPrevious = host::SetOS(services);
    }
    ~NodeBlock() override { host::SetOS(FPrevious); }

    TRecordingMemory FMemory;
    TShellTreeView FTree{nullptr};
    host::TOSServices FPrevious;
};

// Nodes enough for a block past the host's large-block size.
constexpr std::uint32_t LargeCount = host::LargeBlockBytes / sizeof(TTreeNode) + 1;

} // namespace

// A large folder's block comes from the host's memory and goes back there, whole, even once the
// host's services are gone; its first and last nodes hold their texts. A small one is the
// allocator's.
TEST_F(NodeBlock, LargeBlocksComeFromTheHostsMemory)
{
    TTreeNodeBlockPtr small = TTreeNodeBlock::Create(FTree, nullptr, 100, 1000);
    EXPECT_TRUE(FMemory.Made.empty());

    TTreeNodeBlockPtr large = TTreeNodeBlock::Create(FTree, nullptr, LargeCount, 64);
    ASSERT_EQ(FMemory.Made.size(), 1u);
    EXPECT_GE(FMemory.Made[0].second, std::size_t{LargeCount} * sizeof(TTreeNode) + 64);
    large->Add("first", true, true);
    for (std::uint32_t i = 1; i + 1 < LargeCount; ++i)
        large->Add({}, false, false);
    large->Add("last", false, false);
    EXPECT_EQ(large->TextOf(large->Node(0)), "first");
    EXPECT_EQ(large->TextOf(large->Node(LargeCount - 1)), "last");

    host::SetOS(FPrevious);
    large.reset();
    small.reset();
    EXPECT_EQ(FMemory.Freed, FMemory.Made);
}

// Where the host gives no large block, the allocator makes it, and it is not handed to the host.
TEST_F(NodeBlock, ALargeBlockTheHostRefusesIsTheAllocators)
{
    FMemory.Refuse = true;
    TTreeNodeBlockPtr large = TTreeNodeBlock::Create(FTree, nullptr, LargeCount, 64);
    large->Add("only", false, false);
    EXPECT_EQ(large->TextOf(large->Node(0)), "only");
    large.reset();
    EXPECT_TRUE(FMemory.Freed.empty());
}

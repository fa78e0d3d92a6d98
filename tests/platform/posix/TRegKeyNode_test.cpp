#include "platform/posix/TRegKeyNode.h"

#include "platform/posix/NameHash.h"
#include "rtl/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

std::string NameOf(int aNumber)
{
    return "Filter Ä" + std::to_string(aNumber);
}

} // namespace

// With thousands of values and sub-keys, removed in another case in a scattered order, every
// name left is still found in any case, every removed one is gone, the order is kept, and a name
// added again goes to the end with the spelling it is given then.
TEST(TRegKeyNode, FindsAndRemovesManyNamesInAnyCase)
{
    constexpr int Count = 3000;
    posix::TRegKeyNode key("K");
    for (int i = 0; i < Count; ++i) {
        key.SetValue(NameOf(i), host::TRegValue::String(std::to_string(i)), 1);
        key.FindOrAddKey(NameOf(i));
    }
    auto removed = [](int aNumber) { return aNumber % 3 == 0 || aNumber % 7 == 2; };
    for (int i = Count - 1; i >= 0; i -= 2) // odd numbers from the top, then even ones
        if (removed(i)) {
            EXPECT_TRUE(key.RemoveValue("FILTER ä" + std::to_string(i)));
            EXPECT_TRUE(key.RemoveKey("filter ä" + std::to_string(i)));
        }
    for (int i = Count - 2; i >= 0; i -= 2)
        if (removed(i)) {
            EXPECT_TRUE(key.RemoveValue("FILTER ä" + std::to_string(i)));
            EXPECT_TRUE(key.RemoveKey("filter ä" + std::to_string(i)));
        }

    std::vector<std::string> expected;
    for (int i = 0; i < Count; ++i) {
        const std::string asked = "fILTER Ä" + std::to_string(i);
        if (removed(i)) {
            EXPECT_EQ(key.FindValue(asked), nullptr) << i;
            EXPECT_EQ(key.FindKey(asked), nullptr) << i;
            EXPECT_FALSE(key.RemoveValue(asked)) << i;
            continue;
        }
        expected.push_back(NameOf(i));
        const posix::TRegValueEntry* entry = key.FindValue(asked);
        ASSERT_NE(entry, nullptr) << i;
        EXPECT_EQ(entry->Value.Text, std::to_string(i));
        ASSERT_NE(key.FindKey(asked), nullptr) << i;
        EXPECT_EQ(key.FindKey(asked)->Name(), NameOf(i));
    }
    key.SetValue("filter ä0", host::TRegValue::String("again"), 1);
    key.SetValue(NameOf(1), host::TRegValue::String("replaced"), 1);
    expected.push_back("filter ä0");

    std::vector<std::string> values, keys;
    for (const posix::TRegValueEntry& entry : key.Values())
        values.push_back(entry.Name);
    for (const auto& sub : key.Keys())
        keys.push_back(sub->Name());
    EXPECT_EQ(values, expected);
    expected.pop_back();
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(key.FindValue("FILTER Ä1")->Value.Text, "replaced");
}

// A chain of keys far deeper than any hive holds is freed without a nested call per level.
TEST(TRegKeyNode, FreesAnyDepth)
{
    auto root = std::make_unique<posix::TRegKeyNode>("HKEY_CURRENT_USER");
    posix::TRegKeyNode* key = root.get();
    for (int level = 0; level < 300'000; ++level)
        key = &key->FindOrAddKey("k");
    root.reset();
    SUCCEED();
}

// 64,000 names chosen so that an index keyed by nothing but the names would put them all in one
// run of neighbouring slots (std::hash of the folded name, whose low bits pick the slot in a table
// of 131,072) spread over the table under the index's hash as names taken as they come do (about
// 50,700 slots of 131,072 for 64,000 names), since that hash is keyed anew in each process: no set
// of names can be chosen to collide. They are added and found like any others. (The cost of such a
// hive against an ordinary one is measured in bench/RegistryHivesBench.cpp.)
TEST(TRegKeyNode, NamesChosenToCollideSpreadAsOthersDo)
{
    constexpr std::size_t Count = 64000;
    constexpr std::size_t TableSize = 1 << 17;
    std::vector<std::string> chosen;
    for (unsigned long long i = 0; chosen.size() < Count; ++i) {
        std::string name = "filter " + std::to_string(i);
        if ((std::hash<std::string_view>()(name) & (TableSize - 1)) < TableSize / 64)
            chosen.push_back(std::move(name));
    }
    ASSERT_TRUE(std::all_of(chosen.begin(), chosen.end(), [](const std::string& aName) { return rtl::FoldedKey(aName) == aName; }));
    std::unordered_set<std::size_t> unkeyed, keyed;
    for (const std::string& name : chosen) {
        unkeyed.insert(std::hash<std::string_view>()(name) & (TableSize - 1));
        keyed.insert(posix::NameHash(name) & (TableSize - 1));
    }
    EXPECT_LE(unkeyed.size(), TableSize / 64);
    EXPECT_GT(keyed.size(), 48'000u);

    posix::TRegKeyNode key("K");
    for (const std::string& name : chosen)
        key.SetValue(name, host::TRegValue::String("*.pas"), 1);
    std::size_t found = 0;
    for (const std::string& name : chosen)
        found += key.FindValue(name) != nullptr;
    EXPECT_EQ(found, chosen.size());
}

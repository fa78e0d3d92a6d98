#include "platform/posix/TLargePages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The lines /proc/self/smaps gives for the mapping that begins at aData; empty when none does.
std::string MappingAt(const void* aData)
{
    std::ifstream smaps("/proc/self/smaps");
    std::ostringstream start;
    start << std::hex << reinterpret_cast<std::uintptr_t>(aData) << '-';
    std::string line;
    std::string found;
    bool inside = false;
    while (std::getline(smaps, line)) {
        const bool header = line.find('-') != std::string::npos && line.find(':') > line.find(' ');
        if (header)
            inside = line.rfind(start.str(), 0) == 0;
        if (inside)
            found += line + "\n";
    }
    return found;
}

// Whether the system maps anonymous memory in huge pages at least where asked to.
bool SystemHasLargePages()
{
    std::ifstream enabled("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(enabled, modes);
    return !modes.empty() && modes.find("[never]") == std::string::npos;
}

} // namespace

// A large block is a writable mapping of its own, which may be mapped in large pages, and is
// gone once given back.
TEST(LargePages, ALargeBlockIsAMappingOfItsOwn)
{
    constexpr std::size_t Bytes = std::size_t{16} << 20;
    void* block = posix::MapLargeBlock(Bytes);
    ASSERT_NE(block, nullptr);
    std::memset(block, 0x5A, Bytes);
    EXPECT_EQ(static_cast<unsigned char*>(block)[Bytes - 1], 0x5A);
    const std::string mapping = MappingAt(block);
    ASSERT_FALSE(mapping.empty());
    // The advice shows as the mapping's flag "hg".
    if (SystemHasLargePages()) {
        const std::size_t flags = mapping.find("VmFlags:");
        ASSERT_NE(flags, std::string::npos) << mapping;
        EXPECT_NE(mapping.find(" hg", flags), std::string::npos) << mapping;
    }
    posix::UnmapLargeBlock(block, Bytes);
    EXPECT_TRUE(MappingAt(block).empty());
}

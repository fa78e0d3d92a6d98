#pragma once
// The hash of the name index (TNameIndex): SipHash-1-3, keyed with 128 bits drawn once in each
// process. Names are data from files and callers; with a hash that anyone can compute, names
// could be chosen that all fall on neighbouring slots of the index and turn every lookup into a
// walk over all of them. Without the key no set of names can be chosen to collide.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string_view>

namespace posix {

namespace name_hash_detail {

constexpr std::uint64_t Rotate(std::uint64_t aValue, int aBits)
{
    return (aValue << aBits) | (aValue >> (64 - aBits));
}

struct TSipState {
    std::uint64_t V0, V1, V2, V3;

    void Round()
    {
        V0 += V1;
        V1 = Rotate(V1, 13) ^ V0;
        V0 = Rotate(V0, 32);
        V2 += V3;
        V3 = Rotate(V3, 16) ^ V2;
        V0 += V3;
        V3 = Rotate(V3, 21) ^ V0;
        V2 += V1;
        V1 = Rotate(V1, 17) ^ V2;
        V2 = Rotate(V2, 32);
    }
    void Absorb(std::uint64_t aWord)
    {
        V3 ^= aWord;
        Round();
        V0 ^= aWord;
    }
};

inline std::array<std::uint64_t, 2> DrawKey()
{
    std::array<std::uint64_t, 2> key{};
    try {
        std::random_device device;
        for (std::uint64_t& half : key)
            half = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    } catch (...) {
        // No source of randomness: the clock and an address still differ from run to run.
        key[0] = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        key[1] = reinterpret_cast<std::uintptr_t>(&key) ^ 0x9E3779B97F4A7C15ULL;
    }
    return key;
}

} // namespace name_hash_detail

// The key of this process, the same for every index in it.
inline const std::array<std::uint64_t, 2>& NameHashKey()
{
    static const std::array<std::uint64_t, 2> key = name_hash_detail::DrawKey();
    return key;
}

// SipHash-1-3 of aBytes under aKey.
inline std::uint64_t SipHash13(const std::array<std::uint64_t, 2>& aKey, std::string_view aBytes)
{
    name_hash_detail::TSipState state{aKey[0] ^ 0x736f6d6570736575ULL, aKey[1] ^ 0x646f72616e646f6dULL,
                                      aKey[0] ^ 0x6c7967656e657261ULL, aKey[1] ^ 0x7465646279746573ULL};
    const std::size_t whole = aBytes.size() & ~std::size_t(7);
    auto byteAt = [&](std::size_t aIndex) { return static_cast<std::uint64_t>(static_cast<unsigned char>(aBytes[aIndex])); };
    for (std::size_t at = 0; at < whole; at += 8) {
        std::uint64_t word = 0;
        for (int i = 7; i >= 0; --i)
            word = (word << 8) | byteAt(at + static_cast<std::size_t>(i));
        state.Absorb(word);
    }
    std::uint64_t last = static_cast<std::uint64_t>(aBytes.size()) << 56;
    for (std::size_t i = whole; i < aBytes.size(); ++i)
        last |= byteAt(i) << (8 * (i - whole));
    state.Absorb(last);
    state.V2 ^= 0xFF;
    for (int i = 0; i < 3; ++i)
        state.Round();
    return state.V0 ^ state.V1 ^ state.V2 ^ state.V3;
}

// The index's hash of a folded name.
inline std::size_t NameHash(std::string_view aFolded)
{
    return static_cast<std::size_t>(SipHash13(NameHashKey(), aFolded));
}

} // namespace posix

#pragma once
// A set over a small enumeration (at most 64 members), as the class library's `set of`:
// TShiftState, TFontStyles, TGridOptions.
#include <cstdint>
#include <initializer_list>

namespace vcl {

template <class E>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> aItems)
    {
        for (E item : aItems)
            FBits |= Bit(item);
    }
    static constexpr TSet FromBits(std::uint64_t aBits)
    {
        TSet result;
        result.FBits = aBits;
        return result;
    }

    constexpr bool Contains(E aItem) const { return (FBits & Bit(aItem)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr std::uint64_t Bits() const { return FBits; }
    constexpr TSet& Include(E aItem)
    {
        FBits |= Bit(aItem);
        return *this;
    }
    constexpr TSet& Exclude(E aItem)
    {
        FBits &= ~Bit(aItem);
        return *this;
    }

    friend constexpr TSet operator+(TSet a, TSet b) { return FromBits(a.FBits | b.FBits); }
    friend constexpr TSet operator-(TSet a, TSet b) { return FromBits(a.FBits & ~b.FBits); }
    friend constexpr TSet operator*(TSet a, TSet b) { return FromBits(a.FBits & b.FBits); }
    friend constexpr bool operator==(TSet a, TSet b) { return a.FBits == b.FBits; }

private:
    static constexpr std::uint64_t Bit(E aItem) { return std::uint64_t{1} << static_cast<unsigned>(aItem); }

    std::uint64_t FBits = 0;
};

} // namespace vcl

#include "vcl/TBitmap.h"

#include "TestResources.h"
#include "rtl/Exception.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using vcl::TBitmap;

void Put16(std::vector<std::uint8_t>& aData, std::size_t aAt, std::uint32_t aValue)
{
    aData[aAt] = static_cast<std::uint8_t>(aValue);
    aData[aAt + 1] = static_cast<std::uint8_t>(aValue >> 8);
}

void Put32(std::vector<std::uint8_t>& aData, std::size_t aAt, std::uint32_t aValue)
{
    for (int i = 0; i < 4; ++i)
        aData[aAt + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(aValue >> (8 * i));
}

// A 3 by 2 BMP file: the top row red, green, blue; the bottom row white, black, grey. With
// aAlpha a 32-bit pixel's fourth byte is 0x80, else 0.
std::vector<std::uint8_t> Bmp(int aBits, bool aTopDown, bool aAlpha = false)
{
    const std::array<std::array<std::uint32_t, 3>, 2> rows{
        {{0xFF0000, 0x00FF00, 0x0000FF}, {0xFFFFFF, 0x000000, 0x808080}}};
    const std::size_t stride = (3u * static_cast<unsigned>(aBits) + 31) / 32 * 4;
    std::vector<std::uint8_t> data(54 + 2 * stride);
    data[0] = 'B';
    data[1] = 'M';
    Put32(data, 2, static_cast<std::uint32_t>(data.size()));
    Put32(data, 10, 54);
    Put32(data, 14, 40);
    Put32(data, 18, 3);
    Put32(data, 22, aTopDown ? static_cast<std::uint32_t>(-2) : 2u);
    Put16(data, 26, 1);
    Put16(data, 28, static_cast<std::uint32_t>(aBits));
    for (int r = 0; r < 2; ++r) {
        const int y = aTopDown ? r : 1 - r;
        std::size_t p = 54 + static_cast<std::size_t>(r) * stride;
        for (std::uint32_t rgb : rows[static_cast<std::size_t>(y)]) {
            data[p++] = static_cast<std::uint8_t>(rgb);
            data[p++] = static_cast<std::uint8_t>(rgb >> 8);
            data[p++] = static_cast<std::uint8_t>(rgb >> 16);
            if (aBits == 32)
                data[p++] = aAlpha ? 0x80 : 0;
        }
    }
    return data;
}

struct TGoodCase {
    const char* What;
    int Bits;
    bool TopDown;
    bool Alpha;
};

// 24- and 32-bit bitmaps read alike both row orders; 32-bit alpha is kept unless all zero (opaque).
TEST(TBitmap, ReadsUncompressedBitmaps)
{
    const TGoodCase cases[] = {
        {"24 bits bottom-up", 24, false, false},
        {"24 bits top-down", 24, true, false},
        {"32 bits bottom-up", 32, false, false},
        {"32 bits top-down with alpha", 32, true, true},
    };
    for (const TGoodCase& c : cases) {
        SCOPED_TRACE(c.What);
        TBitmap bitmap;
        bitmap.LoadFromData(Bmp(c.Bits, c.TopDown, c.Alpha));
        ASSERT_EQ(bitmap.Width(), 3);
        ASSERT_EQ(bitmap.Height(), 2);
        const std::uint32_t alpha = c.Alpha ? 0x80000000u : 0xFF000000u;
        EXPECT_EQ(bitmap.Pixel(0, 0), alpha | 0xFF0000u);
        EXPECT_EQ(bitmap.Pixel(2, 0), alpha | 0x0000FFu);
        EXPECT_EQ(bitmap.Pixel(0, 1), alpha | 0xFFFFFFu);
        EXPECT_EQ(bitmap.Pixel(2, 1), alpha | 0x808080u);
    }
}

struct TBadCase {
    const char* What;
    std::vector<std::uint8_t> Data;
    const char* Message;
};

std::vector<std::uint8_t> With(std::vector<std::uint8_t> aData, std::size_t aAt, std::uint32_t aValue, int aSize = 4)
{
    if (aSize == 2)
        Put16(aData, aAt, aValue);
    else
        Put32(aData, aAt, aValue);
    return aData;
}

std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> aData, std::size_t aSize)
{
    aData.resize(aSize);
    return aData;
}

// Other formats and damaged or cut-short data are errors that leave the picture unchanged.
TEST(TBitmap, RefusesOtherOrDamagedData)
{
    const std::string invalid = "Bitmap image is not valid";
    const std::vector<TBadCase> cases{
        {"wrong magic", With(Bmp(24, false), 0, 'X', 2), "Bitmap image is not valid"},
        {"empty", {}, "Bitmap image is not valid"},
        {"cut in the header", Cut(Bmp(24, false), 30), "Bitmap image is not valid"},
        {"cut in the pixels", Cut(Bmp(24, false), 60), "Bitmap image is not valid"},
        {"8 bits", With(Bmp(24, false), 28, 8, 2), "Bitmap format not supported (8 bits per pixel)"},
        {"compressed", With(Bmp(24, false), 30, 1), "Bitmap format not supported (compression 1)"},
        {"old header", With(Bmp(24, false), 14, 12), "Bitmap format not supported (header of 12 bytes)"},
        {"zero width", With(Bmp(24, false), 18, 0), "Bitmap image is not valid"},
        {"huge height", With(Bmp(24, false), 22, 0x7FFFFFFF), "Bitmap image is not valid"},
        {"pixels before the header", With(Bmp(24, false), 10, 20), "Bitmap image is not valid"},
        {"pixels beyond the end", With(Bmp(24, false), 10, 0xFFFFFFF0u), "Bitmap image is not valid"},
    };
    for (const TBadCase& c : cases) {
        SCOPED_TRACE(c.What);
        TBitmap bitmap(1, 1);
        bitmap.SetPixel(0, 0, 0x12345678u);
        try {
            bitmap.LoadFromData(c.Data);
            ADD_FAILURE() << "accepted";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
        EXPECT_EQ(bitmap.Width(), 1);
        EXPECT_EQ(bitmap.Pixel(0, 0), 0x12345678u);
    }
}

// A bitmap resource is found by name; a missing one is an error naming it.
TEST(TBitmap, LoadsFromResources)
{
    TBitmap bitmap;
    bitmap.LoadFromResourceName(TestResources(), "search");
    EXPECT_EQ(bitmap.Width(), 16);
    EXPECT_EQ(bitmap.Height(), 16);
    try {
        bitmap.LoadFromResourceName(TestResources(), "UPDATE");
        ADD_FAILURE() << "found";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Resource UPDATE not found");
    }
}

} // namespace

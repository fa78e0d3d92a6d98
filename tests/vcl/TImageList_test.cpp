#include "vcl/TImageList.h"

#include "rtl/Exception.h"

#include <gtest/gtest.h>

namespace {

using namespace vcl;

// A picture of aWidth by 16 whose pixel x holds 0xFF000000 | x, but black (opaque) where x % 4
// is 0.
TBitmap Strip(int aWidth)
{
    TBitmap bitmap(aWidth, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < aWidth; ++x)
            bitmap.SetPixel(x, y, x % 4 == 0 ? 0xFF000000u : 0xFF000000u | static_cast<std::uint32_t>(x));
    return bitmap;
}

// Images are kept as copies, wide pictures split into several, and other sizes refused.
TEST(TImageList, AddsCopiesAndSplitsWidePictures)
{
    TImageList list(nullptr);
    TBitmap one = Strip(16);
    EXPECT_EQ(list.Add(one), 0);
    one.SetPixel(1, 0, 0);
    EXPECT_EQ(list.Image(0).Pixel(1, 0), 0xFF000001u);
    EXPECT_EQ(list.Add(Strip(48)), 1);
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Image(3).Pixel(1, 5), 0xFF000021u);
    for (const TBitmap& bad : {Strip(15), TBitmap(16, 15), TBitmap()})
        EXPECT_THROW(list.Add(bad), rtl::Exception);
    EXPECT_THROW(list.Image(4), rtl::Exception);
}

// The mask colour or a mask bitmap makes pixels transparent; a new size empties the list.
TEST(TImageList, MasksMakePixelsTransparent)
{
    TImageList list(nullptr);
    const int masked = list.AddMasked(Strip(16), clBlack);
    EXPECT_EQ(list.Image(masked).Pixel(0, 0), 0x00000000u);
    EXPECT_EQ(list.Image(masked).Pixel(1, 0), 0xFF000001u);

    // TColor is 0x00BBGGRR: clRed is the pixel 0xFF0000.
    TBitmap red(16, 16);
    red.SetPixel(2, 2, 0xFFFF0000u);
    red.SetPixel(3, 3, 0xFF0000FFu);
    const int byColour = list.AddMasked(red, clRed);
    EXPECT_EQ(list.Image(byColour).Pixel(2, 2) >> 24, 0u);
    EXPECT_EQ(list.Image(byColour).Pixel(3, 3) >> 24, 0xFFu);

    TBitmap mask(16, 16);
    mask.SetPixel(5, 5, 0xFFFFFFFFu);
    const int byMask = list.Add(Strip(16), &mask);
    EXPECT_EQ(list.Image(byMask).Pixel(5, 5), 0x00000005u);
    EXPECT_EQ(list.Image(byMask).Pixel(6, 5), 0xFF000006u);
    const TBitmap small(8, 8);
    EXPECT_THROW(list.Add(Strip(16), &small), rtl::Exception);

    list.SetWidth(24);
    EXPECT_EQ(list.Count(), 0);
}

} // namespace

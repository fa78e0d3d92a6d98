#include "vcl/TImageList.h"

#include "rtl/Assert.h"
#include "rtl/Exception.h"

#include <string>

namespace vcl {

namespace {
std::uint32_t ColorToPixelRGB(TColor aColor)
{
    const auto c = static_cast<std::uint32_t>(aColor);
    return (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu);
}
} // namespace

void TImageList::SetWidth(int aWidth)
{
    if (aWidth == FWidth)
        return;
    if (aWidth <= 0)
        throw rtl::Exception("Invalid image size");
    Clear();
    SetField(FWidth, aWidth, "Width");
}

void TImageList::SetHeight(int aHeight)
{
    if (aHeight == FHeight)
        return;
    if (aHeight <= 0)
        throw rtl::Exception("Invalid image size");
    Clear();
    SetField(FHeight, aHeight, "Height");
}

void TImageList::SetColorDepth(TColorDepth aDepth)
{
    SetField(FColorDepth, aDepth, "ColorDepth");
}

void TImageList::SetMasked(bool aMasked)
{
    SetField(FMasked, aMasked, "Masked");
}

const TBitmap& TImageList::Image(int aIndex) const
{
    if (aIndex < 0 || aIndex >= Count())
        throw rtl::Exception("Image index out of range (" + std::to_string(aIndex) + ")");
    return FImages[static_cast<std::size_t>(aIndex)];
}

int TImageList::Add(const TBitmap& aImage, const TBitmap* aMask)
{
    return AddImages(aImage, aMask, nullptr);
}

int TImageList::AddMasked(const TBitmap& aImage, TColor aMaskColor)
{
    return AddImages(aImage, nullptr, &aMaskColor);
}

int TImageList::AddImages(const TBitmap& aImage, const TBitmap* aMask, const TColor* aMaskColor)
{
    if (aImage.Height() != FHeight || aImage.Width() == 0 || aImage.Width() % FWidth != 0)
        throw rtl::Exception("Invalid image size");
    if (aMask != nullptr && (aMask->Width() != aImage.Width() || aMask->Height() != aImage.Height()))
        throw rtl::Exception("Invalid image size");
    const bool matchColor = aMaskColor != nullptr && !IsSystemColor(*aMaskColor);
    const std::uint32_t maskRGB = matchColor ? ColorToPixelRGB(*aMaskColor) : 0;
    const int first = Count();
    for (int left = 0; left < aImage.Width(); left += FWidth) {
        TBitmap image(FWidth, FHeight);
        for (int y = 0; y < FHeight; ++y)
            for (int x = 0; x < FWidth; ++x) {
                std::uint32_t pixel = aImage.Pixel(left + x, y);
                const bool transparent = (aMask != nullptr && (aMask->Pixel(left + x, y) & 0xFFFFFFu) != 0) ||
                                         (matchColor && (pixel & 0xFFFFFFu) == maskRGB);
                if (transparent)
                    pixel &= 0x00FFFFFFu;
                image.SetPixel(x, y, pixel);
            }
        FImages.push_back(std::move(image));
    }
    Changed("Images");
    return first;
}

void TImageList::Delete(int aIndex)
{
    if (aIndex < 0 || aIndex >= Count())
        throw rtl::Exception("Image index out of range (" + std::to_string(aIndex) + ")");
    FImages.erase(FImages.begin() + aIndex);
    Changed("Images");
}

void TImageList::Clear()
{
    if (FImages.empty())
        return;
    FImages.clear();
    Changed("Images");
}

void TImageList::AddResources(const rtl::TResourceTable& aResources, const std::vector<std::string>& aNames)
{
    for (const std::string& name : aNames) {
        TBitmap bitmap;
        bitmap.LoadFromResourceName(aResources, name);
        Add(bitmap);
    }
}

} // namespace vcl

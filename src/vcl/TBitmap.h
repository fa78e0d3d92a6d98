#pragma once
// A picture of 32-bit pixels (0xAARRGGBB), read from Windows BMP data: the form in which the
// package's images are embedded. A copy is a separate picture.
#include "vcl/TObject.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace rtl {
class TResourceTable;
}

namespace vcl {

class TBitmap : public TObject {
public:
    VCL_CLASS_NAME(TBitmap)

    TBitmap() = default;
    // A picture of that size, every pixel transparent black.
    TBitmap(int aWidth, int aHeight);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // Resizes to a picture of transparent black pixels.
    void SetSize(int aWidth, int aHeight);
    bool Empty() const { return FWidth == 0 || FHeight == 0; }

    std::uint32_t Pixel(int aX, int aY) const;
    void SetPixel(int aX, int aY, std::uint32_t aColor);
    // The pixels row by row from the top.
    const std::vector<std::uint32_t>& Pixels() const { return FPixels; }

    // Reads the bitmap resource aName. Raises rtl::Exception "Resource NAME not found" when the
    // table has none, and as LoadFromData for bad data.
    void LoadFromResourceName(const rtl::TResourceTable& aResources, std::string_view aName);
    // Reads a Windows BMP file (file header, info header of 40 bytes or a later version,
    // uncompressed 24 or 32 bits per pixel, rows bottom-up or top-down). 32-bit pixels keep their
    // alpha unless every alpha is zero, which old writers mean as opaque. Anything else, or data
    // cut short, raises rtl::Exception and leaves the picture as it was.
    void LoadFromData(std::span<const std::uint8_t> aData);

private:
    int FWidth = 0;
    int FHeight = 0;
    std::vector<std::uint32_t> FPixels;
};

} // namespace vcl

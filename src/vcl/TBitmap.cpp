#include "vcl/TBitmap.h"

#include "rtl/Assert.h"
#include "rtl/Exception.h"
#include "rtl/Resources.h"

#include <limits>
#include <string>
#include <utility>

namespace vcl {

namespace {

constexpr std::size_t FILEHEADERSIZE = 14;
constexpr std::uint32_t INFOHEADERSIZE = 40;
constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_BITFIELDS = 3;

[[noreturn]] void Invalid()
{
    throw rtl::Exception("Bitmap image is not valid");
}

[[noreturn]] void Unsupported(const std::string& aWhat)
{
    throw rtl::Exception("Bitmap format not supported (" + aWhat + ")");
}

class TReader {
public:
    explicit TReader(std::span<const std::uint8_t> aData) : FData(aData) {}

    std::uint32_t U32(std::size_t aOffset) const
    {
        Need(aOffset, 4);
        return static_cast<std::uint32_t>(FData[aOffset]) | static_cast<std::uint32_t>(FData[aOffset + 1]) << 8 |
               static_cast<std::uint32_t>(FData[aOffset + 2]) << 16 |
               static_cast<std::uint32_t>(FData[aOffset + 3]) << 24;
    }
    std::int32_t I32(std::size_t aOffset) const { return static_cast<std::int32_t>(U32(aOffset)); }
    std::uint16_t U16(std::size_t aOffset) const
    {
        Need(aOffset, 2);
        return static_cast<std::uint16_t>(FData[aOffset] | FData[aOffset + 1] << 8);
    }
    void Need(std::uint64_t aOffset, std::uint64_t aCount) const
    {
        if (aOffset > FData.size() || aCount > FData.size() - aOffset)
            Invalid();
    }
    std::uint8_t Byte(std::size_t aOffset) const { return FData[aOffset]; }

private:
    std::span<const std::uint8_t> FData;
};

} // namespace

TBitmap::TBitmap(int aWidth, int aHeight)
{
    SetSize(aWidth, aHeight);
}

void TBitmap::SetSize(int aWidth, int aHeight)
{
    KAVRIN_ASSERT(aWidth >= 0 && aHeight >= 0, return);
    FWidth = aWidth;
    FHeight = aHeight;
    FPixels.assign(static_cast<std::size_t>(aWidth) * static_cast<std::size_t>(aHeight), 0);
}

std::uint32_t TBitmap::Pixel(int aX, int aY) const
{
    KAVRIN_ASSERT(aX >= 0 && aX < FWidth && aY >= 0 && aY < FHeight, return 0);
    return FPixels[static_cast<std::size_t>(aY) * static_cast<std::size_t>(FWidth) + static_cast<std::size_t>(aX)];
}

void TBitmap::SetPixel(int aX, int aY, std::uint32_t aColor)
{
    KAVRIN_ASSERT(aX >= 0 && aX < FWidth && aY >= 0 && aY < FHeight, return);
    FPixels[static_cast<std::size_t>(aY) * static_cast<std::size_t>(FWidth) + static_cast<std::size_t>(aX)] = aColor;
}

void TBitmap::LoadFromResourceName(const rtl::TResourceTable& aResources, std::string_view aName)
{
    const rtl::TResource* resource = aResources.Find(aName);
    if (resource == nullptr)
        throw rtl::Exception("Resource " + std::string(aName) + " not found");
    LoadFromData(resource->Data);
}

void TBitmap::LoadFromData(std::span<const std::uint8_t> aData)
{
    const TReader r(aData);
    r.Need(0, FILEHEADERSIZE + INFOHEADERSIZE);
    if (r.Byte(0) != 'B' || r.Byte(1) != 'M')
        Invalid();
    const std::uint32_t pixelOffset = r.U32(10);
    const std::uint32_t headerSize = r.U32(14);
    if (headerSize < INFOHEADERSIZE)
        Unsupported("header of " + std::to_string(headerSize) + " bytes");
    r.Need(FILEHEADERSIZE, headerSize);
    const std::int32_t width = r.I32(18);
    const std::int32_t rawHeight = r.I32(22);
    const std::uint16_t planes = r.U16(26);
    const std::uint16_t bits = r.U16(28);
    const std::uint32_t compression = r.U32(30);
    if (width <= 0 || rawHeight == 0 || rawHeight == std::numeric_limits<std::int32_t>::min() || planes != 1)
        Invalid();
    if (bits != 24 && bits != 32)
        Unsupported(std::to_string(bits) + " bits per pixel");
    if (compression == BI_BITFIELDS && bits == 32) {
        // The masks follow a 40-byte header and sit inside a later one; only the usual layout
        // (blue in the low byte, then green, red, alpha) is read.
        const std::size_t masks = FILEHEADERSIZE + INFOHEADERSIZE;
        if (r.U32(masks) != 0x00FF0000u || r.U32(masks + 4) != 0x0000FF00u || r.U32(masks + 8) != 0x000000FFu)
            Unsupported("colour masks");
    } else if (compression != BI_RGB) {
        Unsupported("compression " + std::to_string(compression));
    }
    const bool topDown = rawHeight < 0;
    const std::int32_t height = topDown ? -rawHeight : rawHeight;
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
    if (pixelOffset < FILEHEADERSIZE + headerSize)
        Invalid();
    r.Need(pixelOffset, stride * static_cast<std::uint64_t>(height));

    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    bool anyAlpha = false;
    const std::size_t bytesPerPixel = bits / 8u;
    for (std::int32_t row = 0; row < height; ++row) {
        const std::int32_t y = topDown ? row : height - 1 - row;
        const std::size_t rowStart = pixelOffset + static_cast<std::size_t>(row) * stride;
        for (std::int32_t x = 0; x < width; ++x) {
            const std::size_t p = rowStart + static_cast<std::size_t>(x) * bytesPerPixel;
            const std::uint32_t blue = r.Byte(p);
            const std::uint32_t green = r.Byte(p + 1);
            const std::uint32_t red = r.Byte(p + 2);
            const std::uint32_t alpha = bits == 32 ? r.Byte(p + 3) : 0xFFu;
            anyAlpha = anyAlpha || (bits == 32 && alpha != 0);
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                alpha << 24 | red << 16 | green << 8 | blue;
        }
    }
    if (bits == 32 && !anyAlpha)
        for (std::uint32_t& pixel : pixels)
            pixel |= 0xFF000000u;
    FWidth = width;
    FHeight = height;
    FPixels = std::move(pixels);
}

} // namespace vcl

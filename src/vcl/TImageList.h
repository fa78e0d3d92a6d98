#pragma once
// A list of images of one size (16 by 16 unless set otherwise), kept as bitmap copies with
// transparency in their alpha. Tool bars, menus and action lists show images from it by index.
#include "vcl/Graphics.h"
#include "vcl/TBitmap.h"
#include "vcl/TComponent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rtl {
class TResourceTable;
}

namespace vcl {

enum TColorDepth : std::uint8_t { cdDeviceDependent, cd4Bit, cd8Bit, cd16Bit, cd24Bit, cd32Bit };

class TImageList : public TComponent {
public:
    VCL_CLASS_NAME(TImageList)

    explicit TImageList(TComponent* aOwner) : TComponent(aOwner) {}

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // A new size empties the list, as the class library does.
    void SetWidth(int aWidth);
    void SetHeight(int aHeight);
    TColorDepth ColorDepth() const { return FColorDepth; }
    void SetColorDepth(TColorDepth aDepth);
    bool Masked() const { return FMasked; }
    void SetMasked(bool aMasked);

    int Count() const { return static_cast<int>(FImages.size()); }
    const TBitmap& Image(int aIndex) const;

    // Adds aImage, which is one image of the list's size or several side by side; gives the index
    // of the first. Where aMask (of the same size) is not black, the image is transparent.
    // Raises rtl::Exception "Invalid image size" for any other size.
    int Add(const TBitmap& aImage, const TBitmap* aMask = nullptr);
    // As Add, with every pixel of aMaskColor transparent. A system colour matches no pixel.
    int AddMasked(const TBitmap& aImage, TColor aMaskColor);
    void Delete(int aIndex);
    void Clear();

    // Adds the bitmap resources aNames of aResources in order: a list described in a form
    // description takes its images from the module that holds the description.
    void AddResources(const rtl::TResourceTable& aResources, const std::vector<std::string>& aNames);

private:
    int AddImages(const TBitmap& aImage, const TBitmap* aMask, const TColor* aMaskColor);

    int FWidth = 16;
    int FHeight = 16;
    TColorDepth FColorDepth = cdDeviceDependent;
    bool FMasked = true;
    std::vector<TBitmap> FImages;
};

} // namespace vcl

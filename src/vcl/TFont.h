#pragma once
// The font of a control: name, height in pixels (negative: character height without internal
// leading, as the class library stores it), colour, style and character set. The control that
// holds a font hears of every change through OnChange.
#include "vcl/Graphics.h"
#include "vcl/TObject.h"
#include "vcl/TSet.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vcl {

enum TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

class TFont : public TObject {
public:
    VCL_CLASS_NAME(TFont)

    // Sizes in points convert at this many pixels per inch.
    static constexpr int PixelsPerInch = 96;

    TFont() = default;
    TFont(const TFont&) = delete;
    TFont& operator=(const TFont&) = delete;

    const std::string& Name() const { return FName; }
    void SetName(const std::string& aName);
    int Height() const { return FHeight; }
    void SetHeight(int aHeight);
    // The size in points, derived from the height.
    int Size() const;
    void SetSize(int aSize);
    TColor Color() const { return FColor; }
    void SetColor(TColor aColor);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles aStyle);
    TFontCharset Charset() const { return FCharset; }
    void SetCharset(TFontCharset aCharset);

    // Takes every value of aSource; one change notification when anything differs.
    void Assign(const TFont& aSource);
    bool SameAs(const TFont& aOther) const;

    std::function<void()> OnChange;

private:
    template <class T>
    void Set(T& aField, const T& aValue);

    std::string FName = "Tahoma";
    int FHeight = -11;
    TColor FColor = clWindowText;
    TFontStyles FStyle;
    TFontCharset FCharset = DEFAULT_CHARSET;
};

} // namespace vcl

#include "vcl/TFont.h"

#include <cmath>

namespace vcl {

template <class T>
void TFont::Set(T& aField, const T& aValue)
{
    if (aField == aValue)
        return;
    aField = aValue;
    if (OnChange)
        OnChange();
}

void TFont::SetName(const std::string& aName)
{
    Set(FName, aName);
}

void TFont::SetHeight(int aHeight)
{
    Set(FHeight, aHeight);
}

int TFont::Size() const
{
    return static_cast<int>(std::lround(-FHeight * 72.0 / PixelsPerInch));
}

void TFont::SetSize(int aSize)
{
    SetHeight(-static_cast<int>(std::lround(aSize * static_cast<double>(PixelsPerInch) / 72.0)));
}

void TFont::SetColor(TColor aColor)
{
    Set(FColor, aColor);
}

void TFont::SetStyle(TFontStyles aStyle)
{
    Set(FStyle, aStyle);
}

void TFont::SetCharset(TFontCharset aCharset)
{
    Set(FCharset, aCharset);
}

bool TFont::SameAs(const TFont& aOther) const
{
    return FName == aOther.FName && FHeight == aOther.FHeight && FColor == aOther.FColor && FStyle == aOther.FStyle &&
           FCharset == aOther.FCharset;
}

void TFont::Assign(const TFont& aSource)
{
    if (&aSource == this || SameAs(aSource))
        return;
    FName = aSource.FName;
    FHeight = aSource.FHeight;
    FColor = aSource.FColor;
    FStyle = aSource.FStyle;
    FCharset = aSource.FCharset;
    if (OnChange)
        OnChange();
}

} // namespace vcl

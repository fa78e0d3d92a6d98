#include "vcl/TToolBar.h"

#include "rtl/Assert.h"
#include "vcl/TImageList.h"
#include "vcl/TToolButton.h"

namespace vcl {

TToolBar::TToolBar(TComponent* aOwner) : TWinControl(aOwner)
{
    SetAlign(alTop);
    SetColor(clBtnFace);
    SetHeight(29);
}

TToolBar::~TToolBar()
{
    SetImages(nullptr);
}

void TToolBar::SetImages(TImageList* aImages)
{
    SetReference(FImages, aImages, "Images");
}

void TToolBar::SetShowCaptions(bool aValue)
{
    SetField(FShowCaptions, aValue, "ShowCaptions");
}

void TToolBar::SetButtonHeight(int aValue)
{
    SetField(FButtonHeight, aValue, "ButtonHeight");
}

void TToolBar::SetButtonWidth(int aValue)
{
    SetField(FButtonWidth, aValue, "ButtonWidth");
}

int TToolBar::ButtonCount() const
{
    int count = 0;
    for (int i = 0; i < ControlCount(); ++i)
        if (dynamic_cast<TToolButton*>(Controls(i)) != nullptr)
            ++count;
    return count;
}

TToolButton* TToolBar::Buttons(int aIndex) const
{
    KAVRIN_ASSERT(aIndex >= 0 && aIndex < ButtonCount(), return nullptr);
    int n = aIndex;
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* button = dynamic_cast<TToolButton*>(Controls(i)))
            if (n-- == 0)
                return button;
    return nullptr;
}

void TToolBar::Notification(TComponent* aComponent, TOperation aOperation)
{
    TWinControl::Notification(aComponent, aOperation);
    if (aOperation == opRemove && aComponent == FImages) {
        FImages = nullptr;
        Changed("Images");
    }
}

} // namespace vcl

#pragma once
// A bar of tool buttons and other controls, in order, with the image list the buttons' images
// come from. The bar sits along the top unless aligned otherwise.
#include "vcl/TWinControl.h"

namespace vcl {

class TImageList;
class TToolButton;

class TToolBar : public TWinControl {
public:
    VCL_CLASS_NAME(TToolBar)

    explicit TToolBar(TComponent* aOwner);
    ~TToolBar() override;

    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* aImages);
    bool ShowCaptions() const { return FShowCaptions; }
    void SetShowCaptions(bool aValue);
    int ButtonHeight() const { return FButtonHeight; }
    void SetButtonHeight(int aValue);
    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int aValue);

    // The tool buttons among the bar's controls, in order.
    int ButtonCount() const;
    TToolButton* Buttons(int aIndex) const;

protected:
    void Notification(TComponent* aComponent, TOperation aOperation) override;

private:
    TImageList* FImages = nullptr;
    bool FShowCaptions = false;
    int FButtonHeight = 22;
    int FButtonWidth = 23;
};

} // namespace vcl

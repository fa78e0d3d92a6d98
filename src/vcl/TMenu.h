#pragma once
// A menu: a root item whose sub-items are the menu's entries, and the image list their images
// come from. TMainMenu is a window's menu bar; TPopupMenu (its own header) pops up on demand.
#include "vcl/TComponent.h"

#include <memory>

namespace vcl {

class TImageList;
class TMenuItem;

class TMenu : public TComponent {
public:
    VCL_CLASS_NAME(TMenu)

    explicit TMenu(TComponent* aOwner);
    ~TMenu() override;

    // The root item; its sub-items are the menu's entries (for a main menu, the top-level ones).
    TMenuItem* Items() const { return FItems.get(); }

    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* aImages);

protected:
    void Notification(TComponent* aComponent, TOperation aOperation) override;

private:
    std::unique_ptr<TMenuItem> FItems;
    TImageList* FImages = nullptr;
};

class TMainMenu : public TMenu {
public:
    VCL_CLASS_NAME(TMainMenu)

    explicit TMainMenu(TComponent* aOwner) : TMenu(aOwner) {}
};

} // namespace vcl

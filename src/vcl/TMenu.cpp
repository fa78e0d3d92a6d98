#include "vcl/TMenu.h"

#include "vcl/TImageList.h"
#include "vcl/TMenuItem.h"

namespace vcl {

TMenu::TMenu(TComponent* aOwner) : TComponent(aOwner), FItems(std::make_unique<TMenuItem>(nullptr)) {}

TMenu::~TMenu()
{
    SetImages(nullptr);
}

void TMenu::SetImages(TImageList* aImages)
{
    SetReference(FImages, aImages, "Images");
}

void TMenu::Notification(TComponent* aComponent, TOperation aOperation)
{
    TComponent::Notification(aComponent, aOperation);
    if (aOperation == opRemove && aComponent == FImages) {
        FImages = nullptr;
        Changed("Images");
    }
}

} // namespace vcl

#include "TSimNativeServices.h"

#include "vcl/TMenuItem.h"

namespace sim {

TSimNativeServices::TSimNativeServices()
    : FOwner(std::make_unique<vcl::TComponent>(nullptr)),
      FMainMenu(new vcl::TMainMenu(FOwner.get())),
      FActionList(new vcl::TActionList(FOwner.get())),
      FImageList(new vcl::TImageList(FOwner.get()))
{
    FMainMenu->SetName("MainMenu");
    FActionList->SetName("ActionList");
    FImageList->SetName("ImageList");
    for (const char* caption : {"&File", "&Edit", "&View", "&Project", "&Tools", "&Help"}) {
        auto* item = new vcl::TMenuItem(FOwner.get());
        item->SetCaption(caption);
        FMainMenu->Items()->Add(item);
    }
}

TSimNativeServices::~TSimNativeServices() = default;

} // namespace sim

#pragma once
// The IDE's own components that the native services hand out: the main menu (File, Edit, View,
// Project, Tools, Help), the main action list and the image list.
#include "vcl/TActionList.h"
#include "vcl/TComponent.h"
#include "vcl/TImageList.h"
#include "vcl/TMenu.h"

#include <memory>

namespace sim {

class TSimNativeServices {
public:
    TSimNativeServices();
    ~TSimNativeServices();

    vcl::TMainMenu& MainMenu() { return *FMainMenu; }
    vcl::TActionList& ActionList() { return *FActionList; }
    vcl::TImageList& ImageList() { return *FImageList; }
    // For tests of failures: the image list refuses new images with an error.
    bool ImagesRefused = false;

private:
    // Owns the IDE's components; the package's items inserted into the menu are owned by the
    // package and leave the menu when it frees them.
    std::unique_ptr<vcl::TComponent> FOwner;
    vcl::TMainMenu* FMainMenu;
    vcl::TActionList* FActionList;
    vcl::TImageList* FImageList;
};

} // namespace sim

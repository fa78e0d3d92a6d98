#include "vcl/TPopupMenu.h"

#include "vcl/THeadlessHost.h"
#include "vcl/TImageList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vcl;

// Popup raises OnPopup first, then asks the host to show the menu at the given place.
TEST(TPopupMenu, PopupAsksTheHostAfterOnPopup)
{
    TPopupMenu menu(nullptr);
    std::vector<std::string> log;
    menu.OnPopup = [&](TObject*) { log.push_back("OnPopup"); };
    auto previous = HeadlessHost().SetPopupHook([&](TPopupMenu& aMenu, int aX, int aY) {
        EXPECT_EQ(&aMenu, &menu);
        log.push_back("host " + std::to_string(aX) + "," + std::to_string(aY));
    });
    menu.Popup(10, 20);
    HeadlessHost().SetPopupHook(previous);
    EXPECT_EQ(log, (std::vector<std::string>{"OnPopup", "host 10,20"}));
}

// A menu lets go of its image list when the image list is destroyed.
TEST(TPopupMenu, ForgetsDestroyedImages)
{
    TPopupMenu menu(nullptr);
    auto images = std::make_unique<TImageList>(nullptr);
    menu.SetImages(images.get());
    images.reset();
    EXPECT_EQ(menu.Images(), nullptr);
}

} // namespace

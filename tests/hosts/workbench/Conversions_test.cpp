// The small conversions between Qt and the component model: virtual-key codes and shift states,
// message-box buttons and results, and pictures with black as the mask.
#include "QtPrinters.h"
#include "Images.h"
#include "KeyCodes.h"
#include "QtDialogService.h"
#include "vcl/TImageList.h"

#include <gtest/gtest.h>

namespace workbench::test {
namespace {

// Keys the package looks at arrive with the class library's codes; others have none.
TEST(KeyCodesTest, QtKeysMapToVirtualKeys)
{
    const std::pair<int, std::uint16_t> cases[] = {
        {Qt::Key_A, 'A'},          {Qt::Key_Z, 'Z'},        {Qt::Key_0, '0'},       {Qt::Key_Return, 13},
        {Qt::Key_Enter, 13},       {Qt::Key_Escape, 27},    {Qt::Key_Backspace, 8}, {Qt::Key_Delete, 46},
        {Qt::Key_Left, 37},        {Qt::Key_Down, 40},      {Qt::Key_F1, 112},      {Qt::Key_F12, 123},
        {Qt::Key_Home, 36},        {Qt::Key_PageDown, 34},  {Qt::Key_Space, 32},    {Qt::Key_Eacute, 0},
    };
    for (const auto& [key, code] : cases)
        EXPECT_EQ(virtualKey(key), code) << key;
    const vcl::TShiftState state = shiftState(Qt::ShiftModifier | Qt::ControlModifier, Qt::RightButton);
    EXPECT_TRUE(state.Contains(vcl::ssShift) && state.Contains(vcl::ssCtrl) && state.Contains(vcl::ssRight));
    EXPECT_FALSE(state.Contains(vcl::ssAlt) || state.Contains(vcl::ssLeft));
}

// Every button set shows Qt's buttons with the system's texts, and each answer maps back.
TEST(QtDialogServiceTest, ButtonsAndResultsMapBothWays)
{
    const struct {
        vcl::TMsgDlgBtn button;
        QMessageBox::StandardButton qt;
        vcl::TModalResult result;
    } cases[] = {
        {vcl::mbYes, QMessageBox::Yes, vcl::mrYes},          {vcl::mbNo, QMessageBox::No, vcl::mrNo},
        {vcl::mbOK, QMessageBox::Ok, vcl::mrOk},             {vcl::mbCancel, QMessageBox::Cancel, vcl::mrCancel},
        {vcl::mbAbort, QMessageBox::Abort, vcl::mrAbort},    {vcl::mbRetry, QMessageBox::Retry, vcl::mrRetry},
        {vcl::mbIgnore, QMessageBox::Ignore, vcl::mrIgnore}, {vcl::mbNoToAll, QMessageBox::NoToAll, vcl::mrNoToAll},
        {vcl::mbYesToAll, QMessageBox::YesToAll, vcl::mrYesToAll}, {vcl::mbClose, QMessageBox::Close, vcl::mrClose},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QtDialogService::standardButtons({c.button}), QMessageBox::StandardButtons(c.qt)) << c.button;
        EXPECT_EQ(QtDialogService::modalResult(c.qt), c.result) << c.button;
    }
    EXPECT_EQ(QtDialogService::standardButtons(vcl::mbYesNoCancel),
              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(QtDialogService::standardButtons({}), QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(QtDialogService::icon(vcl::mtConfirmation), QMessageBox::Question);
    EXPECT_EQ(QtDialogService::icon(vcl::mtError), QMessageBox::Critical);
}

// A bitmap added with black as the mask shows transparent where it was black, and pixels
// travel between the model and Qt unchanged.
TEST(ImagesTest, BlackIsTheMaskWhereAsked)
{
    vcl::TBitmap bitmap(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            bitmap.SetPixel(x, y, x < 8 ? 0xFF000000u : 0xFF20C040u);
    vcl::TImageList list(nullptr);
    const int masked = list.AddMasked(bitmap, vcl::clBlack);
    const int plain = list.Add(bitmap);
    const QImage maskedImage = iconFromImageList(&list, masked).pixmap(16, 16).toImage();
    EXPECT_EQ(qAlpha(maskedImage.pixel(2, 2)), 0);
    EXPECT_EQ(maskedImage.pixel(12, 2), 0xFF20C040u);
    EXPECT_EQ(qAlpha(iconFromImageList(&list, plain).pixmap(16, 16).toImage().pixel(2, 2)), 255);
    EXPECT_TRUE(iconFromImageList(&list, 7).isNull());
    EXPECT_TRUE(iconFromImageList(nullptr, 0).isNull());
    const vcl::TBitmap back = bitmapFromImage(imageFromBitmap(bitmap));
    EXPECT_EQ(back.Pixels(), bitmap.Pixels());
}

} // namespace
} // namespace workbench::test

#include "KeyCodes.h"

#include "vcl/TApplication.h"
#include "vcl/TWinControl.h"

#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace workbench {

std::uint16_t virtualKey(int qtKey)
{
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<std::uint16_t>(qtKey); // the same codes as ASCII upper case and digits
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return static_cast<std::uint16_t>(112 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vcl::VK_RETURN;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_Escape: return vcl::VK_ESCAPE;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

vcl::TShiftState shiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    vcl::TShiftState state;
    if (modifiers & Qt::ShiftModifier)
        state.Include(vcl::ssShift);
    if (modifiers & Qt::ControlModifier)
        state.Include(vcl::ssCtrl);
    if (modifiers & Qt::AltModifier)
        state.Include(vcl::ssAlt);
    if (buttons & Qt::LeftButton)
        state.Include(vcl::ssLeft);
    if (buttons & Qt::RightButton)
        state.Include(vcl::ssRight);
    if (buttons & Qt::MiddleButton)
        state.Include(vcl::ssMiddle);
    return state;
}

vcl::TMouseButton mouseButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton: return vcl::mbRight;
    case Qt::MiddleButton: return vcl::mbMiddle;
    default: return vcl::mbLeft;
    }
}

bool keyTaken(vcl::TWinControl& control, QWidget* widget, const QKeyEvent& event)
{
    std::uint16_t key = virtualKey(event.key());
    if (key == 0)
        return false;
    const QPointer<QWidget> alive(widget);
    const bool ran = vcl::Application().DeliverEvent([&] { control.KeyDown(key, shiftState(event.modifiers())); });
    return !ran || !alive || key == 0;
}

} // namespace workbench

#pragma once
// Keys and modifiers from Qt into the component model: virtual-key codes as the class library
// numbers them ('A'..'Z', '0'..'9', VK_RETURN, the arrows, F1..F12, ...) and shift states.
#include "vcl/Types.h"

#include <Qt>

#include <cstdint>

class QKeyEvent;
class QWidget;

namespace vcl {
class TWinControl;
}

namespace workbench {

// The virtual-key code of a Qt key, or 0 for a key the model has no code for.
std::uint16_t virtualKey(int qtKey);
vcl::TShiftState shiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);
vcl::TMouseButton mouseButton(Qt::MouseButton button);

// Delivers a key pressed in widget to the control's OnKeyDown; true when the key goes no
// further: the handler took it (cleared the key), failed or freed the widget. A key the model
// has no code for is not delivered.
bool keyTaken(vcl::TWinControl& control, QWidget* widget, const QKeyEvent& event);

} // namespace workbench

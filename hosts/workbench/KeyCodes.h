#pragma once
// Keys and modifiers from Qt into the component model: virtual-key codes as the class library
// numbers them ('A'..'Z', '0'..'9', VK_RETURN, the arrows, F1..F12, ...) and shift states.
#include "vcl/Types.h"

#include <Qt>

#include <cstdint>

namespace workbench {

// The virtual-key code of a Qt key, or 0 for a key the model has no code for.
std::uint16_t virtualKey(int qtKey);
vcl::TShiftState shiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);
vcl::TMouseButton mouseButton(Qt::MouseButton button);

} // namespace workbench

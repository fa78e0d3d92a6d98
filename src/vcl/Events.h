#pragma once
// The event types of the component model, named and shaped as the class library's. Events are
// public std::function members named as the event (OnClick); a form's handlers reach them through
// its handler table or a lambda.
#include "vcl/Types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace vcl {

class TObject;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyEvent = std::function<void(TObject* Sender, std::uint16_t& Key, TShiftState Shift)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TGetEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, std::string& Value)>;
using TSetEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, const std::string& Value)>;

// Raises an event when a handler is set. The handler runs from a copy, so that it may destroy
// the object whose event it is (a timer freed by its own tick, a menu cleared by its item).
template <class TEvent, class... TArgs>
void RaiseEvent(const TEvent& aEvent, TArgs&&... aArgs)
{
    if (!aEvent)
        return;
    TEvent handler = aEvent;
    handler(std::forward<TArgs>(aArgs)...);
}

} // namespace vcl

#include "DropSourceQuery.h"

#include <QDrag>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace workbench {

namespace {
std::uint32_t keyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    std::uint32_t state = 0;
    if (buttons & Qt::LeftButton)
        state |= host::MK_LBUTTON;
    if (buttons & Qt::RightButton)
        state |= host::MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        state |= host::MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        state |= host::MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        state |= host::MK_CONTROL;
    return state;
}
} // namespace

DropSourceQuery::DropSourceQuery(host::IDropSource& source) : m_source(source) {}

DropSourceQuery::~DropSourceQuery()
{
    qApp->removeEventFilter(this);
}

void DropSourceQuery::install()
{
    qApp->installEventFilter(this);
}

bool DropSourceQuery::eventFilter(QObject* watched, QEvent* event)
{
    // Each input event reaches its window first, then the widget under it: asked once, there.
    if (m_cancelled || !watched->isWindowType())
        return false;
    bool escape = false;
    std::uint32_t state = 0;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        // The buttons as they are after the event: a press counts its button, a release not.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        state = keyState(mouse->buttons(), mouse->modifiers());
        break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        escape = event->type() == QEvent::KeyPress && key->key() == Qt::Key_Escape;
        state = keyState(QGuiApplication::mouseButtons(), key->modifiers());
        break;
    }
    default: return false;
    }
    if (m_source.QueryContinueDrag(escape, state) != host::DRAGDROP_S_CANCEL)
        return false;
    m_cancelled = true;
    QDrag::cancel();
    return true;
}

} // namespace workbench

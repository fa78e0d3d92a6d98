#pragma once
// The drop source asked while a QDrag runs, as the platform's drag loop asks it: on each mouse
// and key event of the drag, with Esc and the buttons and keys held, whether the drag goes on.
// When the source answers that it cancels (Esc, or the right button pressed), the drag is
// cancelled and nothing is dropped; Qt's own loop still ends a drag whose left button is released.
// Installed once the drag's loop runs, ahead of Qt's own handling of the drag's input.
#include "host/IDropSource.h"

#include <QObject>

namespace workbench {

class DropSourceQuery : public QObject {
public:
    explicit DropSourceQuery(host::IDropSource& source);
    ~DropSourceQuery() override;

    // From inside the drag's loop: the last filter installed sees the events first.
    void install();
    bool cancelled() const { return m_cancelled; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    host::IDropSource& m_source;
    bool m_cancelled = false;
};

} // namespace workbench

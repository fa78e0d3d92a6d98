#pragma once
// Drag and drop for the package, through QDrag: the data object's "text/uri-list" travels as the
// drag's data, the target is offered the copy action only, and the call returns when the drag
// ends, as the platform's DoDragDrop does. The source is asked before the drag starts and on each
// mouse and key event of Qt's drag loop (DropSourceQuery): when it cancels (Esc, the right
// button), nothing is dropped; releasing the left button drops. The pointer carries a small
// picture of what is dragged.
#include "host/IDragDrop.h"

#include <QList>
#include <QPixmap>
#include <QUrl>

class QMimeData;
class QWidget;

namespace workbench {

class QtDragDrop : public host::IDragDrop {
public:
    host::HRESULT DoDragDrop(host::IDataObject* aDataObject, host::IDropSource* aDropSource,
                             std::uint32_t aOKEffects, std::uint32_t* aEffect) override;

    // The drag's data made from a data object: its URI list, and the same as URLs; none when
    // it offers no URI list.
    static QMimeData* mimeData(host::IDataObject& dataObject);

    // What the pointer carries: the first item's icon and name, and how many more there are.
    static QPixmap pixmap(const QList<QUrl>& urls, const QWidget& widget);

private:
    static QWidget* source();
};

} // namespace workbench

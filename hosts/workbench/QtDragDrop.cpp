#include "QtDragDrop.h"

#include "ShellTreeWidget.h"
#include "host/IShellFolder.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace workbench {

QMimeData* QtDragDrop::mimeData(host::IDataObject& dataObject)
{
    std::string uris;
    if (!host::Succeeded(dataObject.GetData(host::CF_URILIST, uris)) || uris.empty())
        return nullptr;
    auto* data = new QMimeData;
    const QByteArray bytes = QByteArray::fromStdString(uris);
    QList<QUrl> urls;
    for (const QByteArray& line : bytes.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith('#'))
            urls << QUrl::fromEncoded(trimmed);
    }
    data->setUrls(urls);
    // The list exactly as the data object gave it.
    data->setData(QString::fromLatin1(host::CF_URILIST), bytes);
    return data;
}

QWidget* QtDragDrop::source()
{
    if (QWidget* pressed = ShellTreeWidget::lastPressed())
        return pressed;
    if (QWidget* under = QApplication::widgetAt(QCursor::pos()))
        return under;
    return QApplication::activeWindow();
}

host::HRESULT QtDragDrop::DoDragDrop(host::IDataObject* aDataObject, host::IDropSource* aDropSource,
                                     std::uint32_t aOKEffects, std::uint32_t* aEffect)
{
    if (aEffect)
        *aEffect = host::DROPEFFECT_NONE;
    if (!aDataObject || !aDropSource || (aOKEffects & host::DROPEFFECT_COPY) == 0)
        return host::E_INVALIDARG;
    // The button is down as the drag begins; a source that would end it already is obeyed.
    const host::HRESULT start = aDropSource->QueryContinueDrag(false, host::MK_LBUTTON);
    if (start == host::DRAGDROP_S_CANCEL)
        return host::DRAGDROP_S_CANCEL;
    QWidget* widget = source();
    QMimeData* data = mimeData(*aDataObject);
    if (!widget || !data) {
        delete data;
        return host::E_FAIL;
    }
    auto* drag = new QDrag(widget);
    drag->setMimeData(data);
    aDropSource->GiveFeedback(host::DROPEFFECT_COPY);
    const Qt::DropAction result = drag->exec(Qt::CopyAction, Qt::CopyAction);
    if (result != Qt::CopyAction)
        return host::DRAGDROP_S_CANCEL;
    if (aEffect)
        *aEffect = host::DROPEFFECT_COPY;
    return host::DRAGDROP_S_DROP;
}

} // namespace workbench

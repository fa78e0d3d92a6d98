#include "QtDragDrop.h"

#include "DropSourceQuery.h"
#include "ShellTreeWidget.h"
#include "host/IShellFolder.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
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

QPixmap QtDragDrop::pixmap(const QList<QUrl>& urls, const QWidget& widget)
{
    if (urls.isEmpty())
        return {};
    const QFileInfo first(urls.front().toLocalFile());
    QString text = first.fileName().isEmpty() ? urls.front().toDisplayString() : first.fileName();
    if (urls.size() > 1)
        text += QStringLiteral(" +%1").arg(urls.size() - 1);
    const QFontMetrics metrics(widget.font());
    const int icon = 16;
    const int margin = 3;
    const QSize size(margin * 3 + icon + metrics.horizontalAdvance(text), margin * 2 + std::max(icon, metrics.height()));
    const qreal ratio = widget.devicePixelRatioF();
    QPixmap picture(size * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QColor back = widget.palette().color(QPalette::Highlight);
    back.setAlpha(200);
    painter.fillRect(QRect(QPoint(0, 0), size), back);
    const QIcon kind = QFileIconProvider().icon(first.isDir() ? QFileIconProvider::Folder : QFileIconProvider::File);
    kind.paint(&painter, QRect(margin, (size.height() - icon) / 2, icon, icon));
    painter.setFont(widget.font());
    painter.setPen(widget.palette().color(QPalette::HighlightedText));
    painter.drawText(QRect(margin * 2 + icon, 0, size.width() - margin * 2 - icon, size.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text);
    return picture;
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
    drag->setPixmap(pixmap(data->urls(), *widget));
    drag->setHotSpot(QPoint(-12, -4));
    aDropSource->GiveFeedback(host::DROPEFFECT_COPY);
    DropSourceQuery query(*aDropSource);
    QTimer::singleShot(0, &query, [&query] { query.install(); });
    const Qt::DropAction result = drag->exec(Qt::CopyAction, Qt::CopyAction);
    if (query.cancelled() || result != Qt::CopyAction)
        return host::DRAGDROP_S_CANCEL;
    if (aEffect)
        *aEffect = host::DROPEFFECT_COPY;
    return host::DRAGDROP_S_DROP;
}

} // namespace workbench

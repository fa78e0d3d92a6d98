#include "QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace workbench {

std::string QtClipboard::AsText() const
{
    return QGuiApplication::clipboard()->text().toStdString();
}

void QtClipboard::SetAsText(const std::string& aText)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(aText));
}

void QtClipboard::SetAsFormats(const std::vector<vcl::TClipboardFormat>& aFormats)
{
    auto* data = new QMimeData;
    for (const vcl::TClipboardFormat& format : aFormats) {
        if (format.MimeType == vcl::CF_PLAINTEXT)
            data->setText(QString::fromStdString(format.Data));
        else
            data->setData(QString::fromStdString(format.MimeType), QByteArray::fromStdString(format.Data));
    }
    QGuiApplication::clipboard()->setMimeData(data); // the clipboard owns it
}

std::string QtClipboard::AsFormat(const std::string& aMimeType) const
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return {};
    if (aMimeType == vcl::CF_PLAINTEXT)
        return data->text().toStdString();
    return data->data(QString::fromStdString(aMimeType)).toStdString();
}

} // namespace workbench

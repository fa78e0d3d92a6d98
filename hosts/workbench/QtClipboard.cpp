#include "QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace workbench {

std::string QtClipboard::AsText() const
{
    return QGuiApplication::clipboard()->text().toStdString();
}

void QtClipboard::SetAsText(const std::string& aText)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(aText));
}

} // namespace workbench

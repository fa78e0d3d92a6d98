#include "LabelView.h"

#include "vcl/TLabel.h"

#include <QEvent>
#include <QLabel>

namespace workbench {

LabelView::LabelView(Renderer& renderer, vcl::TLabel& label, QWidget* parent)
    : ComponentView(renderer, label), m_label(label)
{
    auto* text = new QLabel(parent);
    text->setObjectName(QString::fromStdString(label.Name()));
    text->setTextFormat(Qt::PlainText);
    text->installEventFilter(this);
    setWidget(text);
    changed("Caption");
}

void LabelView::changed(std::string_view property)
{
    ComponentView::changed(property);
    if (property == "Caption") {
        QString caption = QString::fromStdString(m_label.Caption());
        caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        caption.remove(QLatin1Char('&'));
        caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
        static_cast<QLabel*>(widget())->setText(caption);
    }
}

QSize LabelView::preferredSize() const
{
    if (m_label.AutoSize())
        return widget()->sizeHint();
    return ComponentView::preferredSize();
}

bool LabelView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget() && event->type() == QEvent::MouseButtonRelease)
        m_label.Click();
    return false;
}

} // namespace workbench

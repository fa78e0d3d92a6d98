#include "LabelView.h"
#include "QtCompat.h"

#include "Appearance.h"
#include "vcl/TApplication.h"
#include "vcl/TLabel.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

namespace workbench {

LabelView::LabelView(Renderer& renderer, vcl::TLabel& label, QWidget* parent)
    : ComponentView(renderer, label), m_label(label)
{
    auto* text = new QLabel(parent);
    text->setObjectName(QString::fromStdString(label.Name()));
    text->setTextFormat(Qt::PlainText);
    text->installEventFilter(this);
    m_styleFont = text->font();
    setWidget(text);
    changed("Caption");
    applyFont();
    applyControlState();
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
    } else if (property == "Font" || property == "ParentFont") {
        applyFont();
    }
}

void LabelView::applyFont()
{
    QWidget* text = widget();
    // The font the label was laid out with: its own (a link: blue, underlined) or its form's.
    text->setFont(fontFromModel(m_label.Font(), m_styleFont));
    QPalette palette;
    if (const QColor color = colorFromModel(m_label.Font().Color()); color.isValid())
        palette.setColor(QPalette::WindowText, color);
    text->setPalette(palette);
}

QSize LabelView::preferredSize() const
{
    if (m_label.AutoSize())
        return widget()->sizeHint();
    return ComponentView::preferredSize();
}

bool LabelView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != widget() || event->type() != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || !widget()->rect().contains(mousePoint(mouse)))
        return false;
    // The click may close the label's form and free the label, its view and its widget.
    const QPointer<QWidget> alive(widget());
    vcl::Application().DeliverEvent([this] { m_label.Click(); });
    return !alive;
}

} // namespace workbench

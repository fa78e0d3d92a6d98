#include "ToolButtonView.h"

#include "Images.h"
#include "Renderer.h"
#include "ToolButtonWidget.h"
#include "vcl/TApplication.h"
#include "vcl/TToolBar.h"
#include "vcl/TAction.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TToolButton.h"

#include <QFrame>
#include <QHBoxLayout>

namespace workbench {

namespace {
// Caption text without the accelerator marks ("&&" stays one "&").
QString plainCaption(const std::string& caption)
{
    QString text = QString::fromStdString(caption);
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}
} // namespace

ToolButtonView::ToolButtonView(Renderer& renderer, vcl::TToolButton& button, QWidget* parent)
    : ComponentView(renderer, button), m_button(button)
{
    if (separator()) {
        auto* holder = new QWidget(parent);
        auto* layout = new QHBoxLayout(holder);
        layout->setContentsMargins(0, 3, 0, 3);
        auto* line = new QFrame(holder);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        layout->addWidget(line, 0, Qt::AlignHCenter);
        holder->setFixedWidth(std::max(button.Width(), 6));
        setWidget(holder);
    } else {
        auto* widget = new ToolButtonWidget(parent);
        QObject::connect(widget, &QToolButton::clicked, widget, [this, widget] {
            // The click may free the button, and this view with it.
            const QPointer<ToolButtonWidget> alive(widget);
            vcl::Application().DeliverEvent([this] { m_button.Click(); });
            if (alive)
                apply();
        });
        QObject::connect(widget, &ToolButtonWidget::arrowClicked, widget, [this, widget] {
            this->renderer().setDropDownAnchor(&m_button, widget);
            vcl::Application().DeliverEvent([this] { m_button.ArrowClick(); });
            this->renderer().setDropDownAnchor(nullptr, nullptr);
        });
        setWidget(widget);
    }
    widget()->setObjectName(QString::fromStdString(button.Name()));
    apply();
}

bool ToolButtonView::separator() const
{
    return m_button.Style() == vcl::tbsSeparator || m_button.Style() == vcl::tbsDivider;
}

void ToolButtonView::apply()
{
    applyControlState();
    auto* widget = qobject_cast<ToolButtonWidget*>(this->widget());
    if (!widget)
        return;
    const auto* bar = dynamic_cast<const vcl::TToolBar*>(m_button.Parent());
    const QIcon icon = iconFromImageList(bar ? bar->Images() : nullptr, m_button.ImageIndex());
    const QString caption = plainCaption(m_button.Caption());
    widget->setIcon(icon);
    widget->setText(caption);
    const bool captions = (bar && bar->ShowCaptions()) || icon.isNull();
    widget->setToolButtonStyle(!captions ? Qt::ToolButtonIconOnly
                                         : icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    widget->setCheckable(m_button.Style() == vcl::tbsCheck || m_button.Down());
    widget->setChecked(m_button.Down());
    widget->setDropDown(m_button.Style() == vcl::tbsDropDown);
    widget->setToolTip(toolTip());
}

QString ToolButtonView::toolTip() const
{
    // A button that shows only its image has no other way to tell what it does: it tells it
    // whatever ShowHint says.
    const auto* widget = qobject_cast<const ToolButtonWidget*>(this->widget());
    const bool imageOnly = widget && widget->toolButtonStyle() == Qt::ToolButtonIconOnly;
    if (!m_button.ShowHint() && !imageOnly)
        return {};
    // The short part of a hint ("short|long"), as a tool tip shows it.
    const std::string& hint = m_button.Hint();
    if (!hint.empty())
        return QString::fromStdString(hint.substr(0, hint.find('|')));
    // A button of an action with no hint is told by the action's caption (which the button
    // shows as its own).
    if (m_button.Action())
        return plainCaption(m_button.Caption());
    // A drop-down button of neither is told by its menu's default item, the command a click on
    // the button stands for; any other button tells nothing.
    if (const vcl::TPopupMenu* menu = m_button.DropdownMenu(); menu && menu->Items())
        for (int i = 0; i < menu->Items()->Count(); ++i)
            if (const vcl::TMenuItem* item = menu->Items()->Items(i); item->Default())
                return plainCaption(item->Caption());
    return {};
}

void ToolButtonView::changed(std::string_view property)
{
    ComponentView::changed(property);
    apply();
}

void ToolButtonView::imagesChanged()
{
    apply();
}

QSize ToolButtonView::preferredSize() const
{
    return widget() ? widget()->sizeHint() : ComponentView::preferredSize();
}

} // namespace workbench

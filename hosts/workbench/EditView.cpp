#include "EditView.h"

#include "KeyCodes.h"
#include "vcl/TApplication.h"
#include "vcl/TEdit.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace workbench {

EditView::EditView(Renderer& renderer, vcl::TEdit& edit, QWidget* parent) : ComponentView(renderer, edit), m_edit(edit)
{
    auto* line = new QLineEdit(parent);
    line->setObjectName(QString::fromStdString(edit.Name()));
    line->setText(QString::fromStdString(edit.Text()));
    line->setReadOnly(edit.ReadOnly());
    line->setClearButtonEnabled(false);
    line->installEventFilter(this);
    QObject::connect(line, &QLineEdit::textEdited, this, [this](const QString& text) {
        vcl::Application().DeliverEvent([this, &text] { m_edit.SetText(text.toStdString()); });
    });
    setWidget(line);
    applyControlState();
}

void EditView::changed(std::string_view property)
{
    ComponentView::changed(property);
    auto* line = static_cast<QLineEdit*>(widget());
    if (property == "Text") {
        const QString text = QString::fromStdString(m_edit.Text());
        if (line->text() != text)
            line->setText(text);
    } else if (property == "ReadOnly") {
        line->setReadOnly(m_edit.ReadOnly());
    }
}

QSize EditView::preferredSize() const
{
    return {std::max(m_edit.Width(), 40), std::max(m_edit.Height(), widget()->sizeHint().height())};
}

bool EditView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != widget() || event->type() != QEvent::KeyPress)
        return false;
    return keyTaken(m_edit, widget(), *static_cast<QKeyEvent*>(event));
}

} // namespace workbench

#include "ButtonView.h"

#include "vcl/TApplication.h"
#include "vcl/TButton.h"

#include <QPushButton>

namespace workbench {

ButtonView::ButtonView(Renderer& renderer, vcl::TButton& button, QWidget* parent)
    : ComponentView(renderer, button), m_button(button)
{
    auto* push = new QPushButton(parent);
    push->setObjectName(QString::fromStdString(button.Name()));
    push->setAutoDefault(false);
    QObject::connect(push, &QPushButton::clicked, push, [this] { vcl::Application().DeliverEvent([this] { m_button.Click(); }); });
    setWidget(push);
    changed("Caption");
    changed("Default");
    applyControlState();
}

void ButtonView::changed(std::string_view property)
{
    ComponentView::changed(property);
    auto* push = static_cast<QPushButton*>(widget());
    if (property == "Caption")
        push->setText(QString::fromStdString(m_button.Caption()));
    else if (property == "Default")
        push->setDefault(m_button.Default());
}

} // namespace workbench

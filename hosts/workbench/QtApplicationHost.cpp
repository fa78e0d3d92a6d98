#include "QtApplicationHost.h"

#include "FormView.h"
#include "Renderer.h"
#include "host/TDockableForm.h"
#include "vcl/TCustomForm.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TTimer.h"

#include <QCoreApplication>
#include <QTimer>

namespace workbench {

QtApplicationHost::QtApplicationHost(Renderer& renderer) : m_renderer(renderer) {}

QtApplicationHost::~QtApplicationHost()
{
    for (auto& entry : m_timers)
        delete entry.second;
}

void QtApplicationHost::ShowForm(vcl::TCustomForm& aForm)
{
    if (auto* dockable = dynamic_cast<host::TDockableForm*>(&aForm); dockable && m_docks && !aForm.Modal()) {
        m_docks->showForm(*dockable);
        return;
    }
    m_renderer.formView(aForm).showWindow();
}

void QtApplicationHost::HideForm(vcl::TCustomForm& aForm)
{
    if (auto* dockable = dynamic_cast<host::TDockableForm*>(&aForm); dockable && m_docks && m_docks->isDocked(*dockable)) {
        m_docks->hideForm(*dockable);
        return;
    }
    if (FormView* view = m_renderer.findFormView(aForm))
        view->hideWindow();
}

vcl::TModalResult QtApplicationHost::RunModal(vcl::TCustomForm& aForm)
{
    return m_renderer.formView(aForm).runModal();
}

void QtApplicationHost::FocusControl(vcl::TWinControl& aControl)
{
    if (ComponentView* view = m_renderer.view(&aControl); view && view->widget())
        view->widget()->setFocus(Qt::OtherFocusReason);
}

void QtApplicationHost::PopupMenu(vcl::TPopupMenu& aMenu, int aX, int aY)
{
    m_renderer.menus().popup(aMenu, m_renderer.popupPosition(aMenu, aX, aY));
}

void QtApplicationHost::StartTimer(vcl::TTimer& aTimer)
{
    QTimer*& timer = m_timers[&aTimer];
    if (!timer) {
        timer = new QTimer;
        vcl::TTimer* model = &aTimer;
        QObject::connect(timer, &QTimer::timeout, this, [model] { model->Tick(); });
    }
    timer->start(static_cast<int>(aTimer.Interval()));
}

void QtApplicationHost::StopTimer(vcl::TTimer& aTimer)
{
    const auto it = m_timers.find(&aTimer);
    if (it == m_timers.end())
        return;
    it->second->stop();
    // It may be the timer whose tick is running now.
    it->second->deleteLater();
    m_timers.erase(it);
}

void QtApplicationHost::ProcessMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace workbench

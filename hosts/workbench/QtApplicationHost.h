#pragma once
// What the component model asks of its host, done with Qt: forms shown as windows (dockable
// ones through the host's docks), modal forms as dialogs, focus, popup menus, timers on Qt's
// timers and nested message processing.
#include "FormDocks.h"
#include "vcl/IApplicationHost.h"

#include <QObject>

#include <map>

class QTimer;

namespace workbench {

class Renderer;

class QtApplicationHost : public QObject, public vcl::IApplicationHost {
    Q_OBJECT

public:
    explicit QtApplicationHost(Renderer& renderer);
    ~QtApplicationHost() override;

    // Dockable forms go to the docks from now on.
    void setDockManager(FormDocks* docks) { m_docks = docks; }

    void ShowForm(vcl::TCustomForm& aForm) override;
    void HideForm(vcl::TCustomForm& aForm) override;
    vcl::TModalResult RunModal(vcl::TCustomForm& aForm) override;
    void FocusControl(vcl::TWinControl& aControl) override;
    void PopupMenu(vcl::TPopupMenu& aMenu, int aX, int aY) override;
    void StartTimer(vcl::TTimer& aTimer) override;
    void StopTimer(vcl::TTimer& aTimer) override;
    void ProcessMessages() override;

    int timerCount() const { return static_cast<int>(m_timers.size()); }

private:
    Renderer& m_renderer;
    FormDocks* m_docks = nullptr;
    std::map<vcl::TTimer*, QTimer*> m_timers;
};

} // namespace workbench

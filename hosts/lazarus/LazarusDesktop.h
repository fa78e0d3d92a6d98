#pragma once
// The IDE windows of the package's dockable forms. Each form class the package registers gets an
// IDE window of its name (made by the IDE's window creators, so the IDE's layout keeps its place);
// the form is rendered into the panel of that window, whose widget the IDE hands over, and handed
// back before the IDE destroys or re-creates the widget (the view is parked until it is there
// again). Showing and hiding the form shows and hides its window, and the IDE showing or hiding
// the window (the View menu, its close button, a restored layout) shows or hides the form. Keys
// the form's widgets leave go to the IDE's shortcuts; activating the window puts the focus on the
// form's first control.
#include "FormDocks.h"
#include "KavrinLazarus.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <string>

namespace host {
class TDockableForm;
}
namespace vcl {
class TCustomForm;
class TWinControl;
} // namespace vcl
namespace workbench {
class Renderer;
}

namespace lazarus {

class LazarusDesktop : public QObject, public workbench::FormDocks {
    Q_OBJECT

public:
    LazarusDesktop(const TKavrinLazarusIDE& ide, workbench::Renderer& renderer);
    ~LazarusDesktop() override;

    // From the IDE services.
    void registerFormClass(const std::string& name);
    void focusWindow(vcl::TWinControl& window);
    void forceShow(host::TDockableForm& form);
    // Puts every registered form that exists in its window (from now on for later ones too).
    void restore();

    // FormDocks, from the application host.
    void showForm(host::TDockableForm& form) override;
    void hideForm(host::TDockableForm& form) override;
    bool isDocked(const host::TDockableForm& form) const override;

    // From the IDE.
    void adopt(const std::string& name, QWidget* panel);
    void release(const std::string& name);
    void shown(const std::string& name, bool visible);
    void activated(const std::string& name);
    // Every view leaves the IDE's panels (before the package goes, or the IDE's widgets).
    void releaseAll();
    // The IDE closes: the package's forms going hide no IDE window, whose state the IDE's layout
    // keeps for the next start.
    void closing() { m_closing = true; }

    bool hasWindow(const std::string& name) const { return m_windows.count(key(name)) != 0; }
    QWidget* panel(const std::string& name) const;
    int windowCount() const { return static_cast<int>(m_windows.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Window {
        std::string name;
        QPointer<QWidget> panel;
        host::TDockableForm* form = nullptr;
        QPointer<QWidget> view;
    };

    static std::string key(const std::string& name);
    Window* find(const std::string& name);
    Window* windowOf(const host::TDockableForm& form);
    host::TDockableForm* findForm(const std::string& name) const;
    // Attaches the form to its window, and its view to the panel when the panel is there.
    void attach(Window& window, host::TDockableForm& form);
    void place(Window& window);
    void park(Window& window);
    void formDestroying(vcl::TCustomForm* form);

    const TKavrinLazarusIDE& m_ide;
    workbench::Renderer& m_renderer;
    // The parent control a form in an IDE window has, as a docked form has its dock site.
    std::unique_ptr<vcl::TWinControl> m_dockSite;
    std::map<std::string, Window> m_windows;
    bool m_restored = false;
    // Set while the IDE's own show or hide is handed to the form, which must not ask it again.
    bool m_fromIDE = false;
    bool m_closing = false;
};

} // namespace lazarus

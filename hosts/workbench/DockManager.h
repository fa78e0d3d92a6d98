#pragma once
// The workbench's desktop: the dockable form classes packages register (by name and desk
// section), their field addresses, and the docks. A dockable form shown becomes the content of a
// dock widget named after its desk section; the form then has the desktop's dock site as its
// parent control, as a docked form does. Each dock's place (area or floating geometry), size and
// visibility are saved under its desk section in the user's config folder on exit and restored
// when the registered form exists again. The dock shows the form's caption and icon.
#include "FormDocks.h"

#include <QIcon>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

class QDockWidget;
class QMainWindow;

namespace host {
class TDockableForm;
}
namespace vcl {
class TCustomForm;
class TWinControl;
} // namespace vcl

namespace workbench {

class Renderer;

class DockManager : public QObject, public FormDocks {
    Q_OBJECT

public:
    struct DockState {
        Qt::DockWidgetArea area = Qt::LeftDockWidgetArea;
        bool visible = true;
        bool floating = false;
        QRect geometry;
        int size = 300;
        bool saved = false; // read from the desktop file, not the defaults
    };
    struct FormClass {
        QString className;
        QString name;
        QString section;
    };

    DockManager(QMainWindow& window, Renderer& renderer);
    ~DockManager() override;

    // Desktop registration, from the IDE services. Registering a name again replaces its entry.
    void registerFormClass(const QString& className, const QString& name, const QString& section);
    void registerFieldAddress(const QString& name, void* address);
    void unregisterFieldAddress(void* address);
    const QList<FormClass>& formClasses() const { return m_classes; }
    int fieldAddressCount() const { return static_cast<int>(m_fields.size()); }
    void focusWindow(vcl::TWinControl& window);
    void forceShow(host::TDockableForm& form);
    bool isFloating(host::TDockableForm& form) const;

    // From the application host.
    void showForm(host::TDockableForm& form) override;
    void hideForm(host::TDockableForm& form) override;
    bool isDocked(const host::TDockableForm& form) const override;
    QDockWidget* dockWidget(const QString& section) const;

    // The desktop file, and the state saved there (or the default: docked on the left, shown).
    static QString settingsFile();
    DockState savedState(const QString& section) const;
    // Docks every registered form that exists, where and as the saved desktop says.
    void restore();
    void save() const;

    // Called once for each dock as it is made, so that the View menu can offer it.
    std::function<void(const QString& section, const QString& caption, const QIcon& icon)> onDockAdded;
    // The form of a dock's section: whether there is one, whether it is shown, and showing or
    // hiding it (through the form, as the user's closing does).
    bool hasForm(const QString& section) const;
    bool isShown(const QString& section) const;
    void toggle(const QString& section);

signals:
    // A form became the content of its dock: first docked, or a new form of the same section.
    void formDocked(host::TDockableForm* form);

private:
    struct Dock {
        QPointer<QDockWidget> widget;
        host::TDockableForm* form = nullptr;
    };

    static QString sectionOf(const host::TDockableForm& form);
    host::TDockableForm* findForm(const QString& name) const;
    Dock& dock(host::TDockableForm& form);
    void restoreForm(const FormClass& formClass);
    void formDestroying(vcl::TCustomForm* form);
    bool eventFilter(QObject* watched, QEvent* event) override;

    QMainWindow& m_window;
    Renderer& m_renderer;
    std::unique_ptr<vcl::TWinControl> m_dockSite;
    QMap<QString, Dock> m_docks;
    QList<FormClass> m_classes;
    QList<QPair<QString, void*>> m_fields;
    bool m_restored = false;
};

} // namespace workbench

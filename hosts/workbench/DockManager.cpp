#include "DockManager.h"

#include "FormView.h"
#include "Images.h"
#include "Renderer.h"
#include "host/TDockableForm.h"
#include "rtl/Text.h"
#include "vcl/TApplication.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QMainWindow>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

namespace workbench {

namespace {
QString areaName(Qt::DockWidgetArea area)
{
    switch (area) {
    case Qt::RightDockWidgetArea: return QStringLiteral("right");
    case Qt::TopDockWidgetArea: return QStringLiteral("top");
    case Qt::BottomDockWidgetArea: return QStringLiteral("bottom");
    default: return QStringLiteral("left");
    }
}

Qt::DockWidgetArea areaFromName(const QString& name)
{
    if (name == QLatin1String("right"))
        return Qt::RightDockWidgetArea;
    if (name == QLatin1String("top"))
        return Qt::TopDockWidgetArea;
    if (name == QLatin1String("bottom"))
        return Qt::BottomDockWidgetArea;
    return Qt::LeftDockWidgetArea;
}
} // namespace

DockManager::DockManager(QMainWindow& window, Renderer& renderer)
    : m_window(window), m_renderer(renderer), m_dockSite(std::make_unique<vcl::TWinControl>(nullptr))
{
    m_dockSite->SetName("DockSite");
    connect(&renderer, &Renderer::formDestroying, this, &DockManager::formDestroying);
    connect(&renderer, &Renderer::formCaptionChanged, this, [this](vcl::TCustomForm* form) {
        for (const Dock& d : std::as_const(m_docks))
            if (d.widget && static_cast<vcl::TCustomForm*>(d.form) == form)
                d.widget->setWindowTitle(QString::fromStdString(form->Caption()));
    });
    connect(&renderer, &Renderer::formIconChanged, this, [this](vcl::TCustomForm* form) {
        for (const Dock& d : std::as_const(m_docks))
            if (d.widget && static_cast<vcl::TCustomForm*>(d.form) == form)
                d.widget->setWindowIcon(iconFromIconData(form->IconData()));
    });
}

DockManager::~DockManager()
{
    // Docked forms belong to their packages: let them go rather than destroy them with the site.
    while (m_dockSite->ControlCount() > 0)
        m_dockSite->Controls(0)->SetParent(nullptr);
}

QString DockManager::settingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/kavrin/workbench-desktop.ini");
}

QString DockManager::sectionOf(const host::TDockableForm& form)
{
    return QString::fromStdString(form.DeskSection().empty() ? form.Name() : form.DeskSection());
}

void DockManager::registerFormClass(const QString& className, const QString& name, const QString& section)
{
    for (qsizetype i = 0; i < m_classes.size(); ++i)
        if (m_classes[i].name.compare(name, Qt::CaseInsensitive) == 0)
            m_classes.removeAt(i--);
    m_classes.push_back({className, name, section});
    // A form registered once the desktop was restored (a window made anew) takes its place now.
    if (m_restored) {
        const FormClass formClass = m_classes.back();
        QTimer::singleShot(0, this, [this, formClass] { restoreForm(formClass); });
    }
}

void DockManager::registerFieldAddress(const QString& name, void* address)
{
    unregisterFieldAddress(address);
    m_fields.push_back({name, address});
}

void DockManager::unregisterFieldAddress(void* address)
{
    for (qsizetype i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].second == address)
            m_fields.removeAt(i--);
}

host::TDockableForm* DockManager::findForm(const QString& name) const
{
    const std::string wanted = name.toStdString();
    for (int i = 0; i < vcl::Application().FormCount(); ++i)
        if (auto* form = dynamic_cast<host::TDockableForm*>(vcl::Application().Forms(i)))
            if (rtl::AnsiSameText(form->Name(), wanted))
                return form;
    return nullptr;
}

QDockWidget* DockManager::dockWidget(const QString& section) const
{
    const auto it = m_docks.find(section);
    return it == m_docks.end() ? nullptr : it->widget.data();
}

bool DockManager::isDocked(const host::TDockableForm& form) const
{
    const auto it = m_docks.find(sectionOf(form));
    return it != m_docks.end() && it->widget && it->form == &form;
}

DockManager::DockState DockManager::savedState(const QString& section) const
{
    DockState state;
    QSettings settings(settingsFile(), QSettings::IniFormat);
    if (!settings.childGroups().contains(section))
        return state;
    settings.beginGroup(section);
    state.saved = true;
    state.area = areaFromName(settings.value(QStringLiteral("Area")).toString());
    state.visible = settings.value(QStringLiteral("Visible"), true).toBool();
    state.floating = settings.value(QStringLiteral("Floating"), false).toBool();
    state.geometry = settings.value(QStringLiteral("Geometry")).toRect();
    state.size = settings.value(QStringLiteral("Size"), state.size).toInt();
    return state;
}

DockManager::Dock& DockManager::dock(host::TDockableForm& form)
{
    const QString section = sectionOf(form);
    Dock& d = m_docks[section];
    if (!d.widget) {
        DockState state = savedState(section);
        // The first time, the dock takes the width the form was designed with.
        if (!state.saved && form.ClientWidth() > 0)
            state.size = form.ClientWidth();
        auto* widget = new QDockWidget(QString::fromStdString(form.Caption()), &m_window);
        widget->setObjectName(section);
        widget->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                            QDockWidget::DockWidgetFloatable);
        widget->installEventFilter(this);
        widget->hide();
        m_window.addDockWidget(state.area, widget);
        if (state.floating) {
            widget->setFloating(true);
            if (state.geometry.isValid())
                widget->setGeometry(state.geometry);
        }
        const Qt::Orientation orientation =
            state.area == Qt::LeftDockWidgetArea || state.area == Qt::RightDockWidgetArea ? Qt::Horizontal : Qt::Vertical;
        m_window.resizeDocks({widget}, {state.size}, orientation);
        // The view menu's toggle (and the main window's dock menu) shows and hides the form.
        connect(widget->toggleViewAction(), &QAction::triggered, this, [this, section](bool checked) {
            const Dock& current = m_docks[section];
            if (current.form && current.form->Visible() != checked)
                vcl::Application().DeliverEvent([&current, checked] { current.form->SetVisible(checked); });
        });
        d.widget = widget;
        if (onDockAdded)
            onDockAdded(section, QString::fromStdString(form.Caption()), iconFromIconData(form.IconData()));
    }
    if (d.form != &form) {
        d.form = &form;
        d.widget->setWindowTitle(QString::fromStdString(form.Caption()));
        d.widget->setWindowIcon(iconFromIconData(form.IconData()));
        d.widget->setWidget(m_renderer.formView(form).widget());
        form.SetParent(m_dockSite.get());
        emit formDocked(&form);
    }
    return d;
}

void DockManager::showForm(host::TDockableForm& form)
{
    Dock& d = dock(form);
    d.widget->show();
    d.widget->raise();
}

void DockManager::hideForm(host::TDockableForm& form)
{
    const auto it = m_docks.find(sectionOf(form));
    if (it != m_docks.end() && it->widget && it->form == &form)
        it->widget->hide();
}

void DockManager::forceShow(host::TDockableForm& form)
{
    if (!form.Visible())
        form.Show(); // through the host, which docks it
    else
        showForm(form);
}

bool DockManager::isFloating(host::TDockableForm& form) const
{
    const auto it = m_docks.find(sectionOf(form));
    if (it == m_docks.end() || !it->widget || it->form != &form)
        return true;
    return it->widget->isFloating();
}

void DockManager::focusWindow(vcl::TWinControl& window)
{
    auto* form = dynamic_cast<host::TDockableForm*>(&window);
    if (form && isDocked(*form)) {
        QDockWidget* widget = m_docks[sectionOf(*form)].widget;
        widget->show();
        widget->raise();
        if (widget->isFloating())
            widget->activateWindow();
    }
    ComponentView* view = m_renderer.view(&window);
    if (!view || !view->widget())
        return;
    // The control that comes first in the tab order takes the focus.
    QWidget* target = nullptr;
    int best = 0;
    std::vector<vcl::TWinControl*> pending{&window};
    while (!pending.empty()) {
        vcl::TWinControl* control = pending.back();
        pending.pop_back();
        for (int i = 0; i < control->ControlCount(); ++i)
            if (auto* child = dynamic_cast<vcl::TWinControl*>(control->Controls(i)); child && child->Visible()) {
                pending.push_back(child);
                ComponentView* v = m_renderer.view(child);
                if (v && v->widget() && v->widget()->focusPolicy() != Qt::NoFocus &&
                    (!target || child->TabOrder() < best)) {
                    target = v->widget();
                    best = child->TabOrder();
                }
            }
    }
    (target ? target : view->widget())->setFocus(Qt::OtherFocusReason);
}

void DockManager::restoreForm(const FormClass& formClass)
{
    host::TDockableForm* form = findForm(formClass.name);
    if (!form || isDocked(*form))
        return;
    const DockState state = savedState(sectionOf(*form));
    dock(*form);
    if (state.visible)
        vcl::Application().DeliverEvent([form] { form->Show(); });
}

void DockManager::restore()
{
    m_restored = true;
    for (const FormClass& formClass : std::as_const(m_classes))
        restoreForm(formClass);
}

void DockManager::save() const
{
    QSettings settings(settingsFile(), QSettings::IniFormat);
    for (auto it = m_docks.begin(); it != m_docks.end(); ++it) {
        const QDockWidget* widget = it->widget;
        if (!widget)
            continue;
        settings.beginGroup(it.key());
        const Qt::DockWidgetArea area = m_window.dockWidgetArea(const_cast<QDockWidget*>(widget));
        settings.setValue(QStringLiteral("Area"), areaName(area));
        settings.setValue(QStringLiteral("Visible"), it->form ? it->form->Visible() : !widget->isHidden());
        settings.setValue(QStringLiteral("Floating"), widget->isFloating());
        settings.setValue(QStringLiteral("Geometry"), widget->geometry());
        const bool across = area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
        settings.setValue(QStringLiteral("Size"), across ? widget->width() : widget->height());
        settings.endGroup();
    }
    settings.sync();
}

bool DockManager::hasForm(const QString& section) const
{
    const auto it = m_docks.find(section);
    return it != m_docks.end() && it->form != nullptr;
}

bool DockManager::isShown(const QString& section) const
{
    const auto it = m_docks.find(section);
    return it != m_docks.end() && it->form != nullptr && it->form->Visible();
}

void DockManager::toggle(const QString& section)
{
    const auto it = m_docks.find(section);
    if (it != m_docks.end() && it->form != nullptr)
        it->form->SetVisible(!it->form->Visible());
}

void DockManager::formDestroying(vcl::TCustomForm* form)
{
    for (Dock& d : m_docks)
        if (d.form && static_cast<vcl::TCustomForm*>(d.form) == form) {
            d.form = nullptr;
            if (d.widget) {
                d.widget->setWidget(nullptr);
                d.widget->hide();
            }
        }
}

bool DockManager::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close)
        for (const Dock& d : std::as_const(m_docks))
            if (d.widget == watched && d.form && d.form->Visible())
                vcl::Application().DeliverEvent([&d] { d.form->Hide(); });
    return false;
}

} // namespace workbench

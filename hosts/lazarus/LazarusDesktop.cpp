#include "LazarusDesktop.h"

#include "FormView.h"
#include "KeyCodes.h"
#include "Renderer.h"
#include "host/TDockableForm.h"
#include "rtl/Text.h"
#include "vcl/TApplication.h"
#include "vcl/TWinControl.h"

#include <QEvent>
#include <QKeyEvent>
#include <QTimer>

#include <vector>

namespace lazarus {

namespace {
// The IDE's shift state bits for Qt's modifiers.
std::int32_t shiftBits(Qt::KeyboardModifiers modifiers)
{
    std::int32_t bits = 0;
    if (modifiers & Qt::ShiftModifier)
        bits |= KAVRIN_LAZARUS_SHIFT;
    if (modifiers & Qt::AltModifier)
        bits |= KAVRIN_LAZARUS_ALT;
    if (modifiers & Qt::ControlModifier)
        bits |= KAVRIN_LAZARUS_CTRL;
    return bits;
}
} // namespace

LazarusDesktop::LazarusDesktop(const TKavrinLazarusIDE& ide, workbench::Renderer& renderer)
    : m_ide(ide), m_renderer(renderer), m_dockSite(std::make_unique<vcl::TWinControl>(nullptr))
{
    m_dockSite->SetName("DockSite");
    connect(&renderer, &workbench::Renderer::formDestroying, this, &LazarusDesktop::formDestroying);
    connect(&renderer, &workbench::Renderer::formCaptionChanged, this, [this](vcl::TCustomForm* form) {
        for (auto& [k, w] : m_windows)
            if (w.form && static_cast<vcl::TCustomForm*>(w.form) == form && m_ide.SetWindowCaption)
                m_ide.SetWindowCaption(w.name.c_str(), form->Caption().c_str());
    });
}

LazarusDesktop::~LazarusDesktop()
{
    releaseAll();
    // The forms belong to the package: let them go rather than destroy them with the site.
    while (m_dockSite->ControlCount() > 0)
        m_dockSite->Controls(0)->SetParent(nullptr);
}

std::string LazarusDesktop::key(const std::string& name)
{
    return rtl::AnsiLowerCase(name);
}

LazarusDesktop::Window* LazarusDesktop::find(const std::string& name)
{
    const auto it = m_windows.find(key(name));
    return it == m_windows.end() ? nullptr : &it->second;
}

LazarusDesktop::Window* LazarusDesktop::windowOf(const host::TDockableForm& form)
{
    Window* window = find(form.Name());
    return window && window->form == &form ? window : nullptr;
}

QWidget* LazarusDesktop::panel(const std::string& name) const
{
    const auto it = m_windows.find(key(name));
    return it == m_windows.end() ? nullptr : it->second.panel.data();
}

host::TDockableForm* LazarusDesktop::findForm(const std::string& name) const
{
    for (int i = 0; i < vcl::Application().FormCount(); ++i)
        if (auto* form = dynamic_cast<host::TDockableForm*>(vcl::Application().Forms(i)))
            if (rtl::AnsiSameText(form->Name(), name))
                return form;
    return nullptr;
}

void LazarusDesktop::registerFormClass(const std::string& name)
{
    Window& window = m_windows[key(name)];
    window.name = name;
    host::TDockableForm* form = findForm(name);
    if (m_ide.RegisterWindow)
        m_ide.RegisterWindow(name.c_str(), form && !form->Caption().empty() ? form->Caption().c_str() : name.c_str());
    // A form made anew once the package started takes its window once it exists.
    if (m_restored)
        QTimer::singleShot(0, this, [this, name] {
            if (Window* w = find(name))
                if (host::TDockableForm* f = findForm(name); f && w->form != f)
                    attach(*w, *f);
        });
}

void LazarusDesktop::restore()
{
    m_restored = true;
    for (auto& [k, window] : m_windows)
        if (host::TDockableForm* form = findForm(window.name); form && window.form != form)
            attach(window, *form);
}

void LazarusDesktop::attach(Window& window, host::TDockableForm& form)
{
    if (window.form && window.form != &form)
        park(window);
    window.form = &form;
    form.SetParent(m_dockSite.get());
    if (m_ide.SetWindowCaption && !form.Caption().empty())
        m_ide.SetWindowCaption(window.name.c_str(), form.Caption().c_str());
    place(window);
}

void LazarusDesktop::place(Window& window)
{
    if (!window.panel || !window.form)
        return;
    QWidget* view = m_renderer.formView(*window.form).widget();
    if (window.view != view) {
        window.view = view;
        view->installEventFilter(this);
    }
    if (view->parentWidget() != window.panel)
        view->setParent(window.panel);
    window.panel->installEventFilter(this);
    view->setGeometry(window.panel->rect());
    view->show();
}

void LazarusDesktop::park(Window& window)
{
    // Out of the IDE's widget, which goes (the LCL deletes its widgets later, with their
    // children): the view waits, hidden, for the next one.
    if (window.panel)
        window.panel->removeEventFilter(this);
    if (window.view && window.view->parentWidget()) {
        window.view->hide();
        window.view->setParent(nullptr);
    }
}

void LazarusDesktop::adopt(const std::string& name, QWidget* panel)
{
    Window* window = find(name);
    if (!window || !panel)
        return;
    if (window->panel && window->panel != panel)
        park(*window);
    window->panel = panel;
    if (!window->form)
        if (host::TDockableForm* form = findForm(name))
            attach(*window, *form);
    place(*window);
}

void LazarusDesktop::release(const std::string& name)
{
    if (Window* window = find(name)) {
        park(*window);
        window->panel = nullptr;
    }
}

void LazarusDesktop::releaseAll()
{
    for (auto& [k, window] : m_windows) {
        park(window);
        window.panel = nullptr;
    }
}

void LazarusDesktop::shown(const std::string& name, bool visible)
{
    Window* window = find(name);
    if (!window || !window->form || window->form->Visible() == visible)
        return;
    host::TDockableForm* form = window->form;
    const bool previous = std::exchange(m_fromIDE, true);
    vcl::Application().DeliverEvent([form, visible] { form->SetVisible(visible); });
    m_fromIDE = previous;
}

void LazarusDesktop::activated(const std::string& name)
{
    if (Window* window = find(name); window && window->form)
        focusWindow(*window->form);
}

void LazarusDesktop::showForm(host::TDockableForm& form)
{
    Window* window = find(form.Name());
    if (!window) {
        // Not a registered class: the renderer shows it as a window of its own.
        m_renderer.formView(form).showWindow();
        return;
    }
    if (window->form != &form)
        attach(*window, form);
    if (!m_fromIDE && !m_closing && m_ide.ShowWindow)
        m_ide.ShowWindow(window->name.c_str(), 1);
    place(*window);
}

void LazarusDesktop::hideForm(host::TDockableForm& form)
{
    if (Window* window = windowOf(form); window && !m_fromIDE && !m_closing && m_ide.HideWindow)
        m_ide.HideWindow(window->name.c_str());
}

bool LazarusDesktop::isDocked(const host::TDockableForm& form) const
{
    const auto it = m_windows.find(key(form.Name()));
    return it != m_windows.end() && it->second.form == &form;
}

void LazarusDesktop::forceShow(host::TDockableForm& form)
{
    if (!form.Visible())
        form.Show(); // through the host, which shows its window
    else
        showForm(form);
}

void LazarusDesktop::focusWindow(vcl::TWinControl& window)
{
    workbench::ComponentView* view = m_renderer.view(&window);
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
                workbench::ComponentView* v = m_renderer.view(child);
                if (v && v->widget() && v->widget()->focusPolicy() != Qt::NoFocus &&
                    (!target || child->TabOrder() < best)) {
                    target = v->widget();
                    best = child->TabOrder();
                }
            }
    }
    (target ? target : view->widget())->setFocus(Qt::OtherFocusReason);
}

void LazarusDesktop::formDestroying(vcl::TCustomForm* form)
{
    for (auto& [k, window] : m_windows)
        if (window.form && static_cast<vcl::TCustomForm*>(window.form) == form) {
            window.form = nullptr;
            window.view = nullptr;
        }
}

bool LazarusDesktop::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        for (auto& [k, window] : m_windows)
            if (window.panel == watched && window.view && window.view->parentWidget() == window.panel)
                window.view->setGeometry(window.panel->rect());
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    // A key that comes back up to the form's widget was left by the control that had it: unless it
    // is one of the form's own (Esc, Enter), the IDE's shortcuts get it.
    for (auto& [k, window] : m_windows) {
        if (window.view != watched)
            continue;
        auto* key = static_cast<QKeyEvent*>(event);
        const std::uint16_t vk = workbench::virtualKey(key->key());
        if (vk == 0 || vk == vcl::VK_ESCAPE || vk == vcl::VK_RETURN || !m_ide.ExecuteShortCut)
            return false;
        return m_ide.ExecuteShortCut(vk, shiftBits(key->modifiers())) != 0;
    }
    return false;
}

} // namespace lazarus

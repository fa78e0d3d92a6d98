#include "FormView.h"

#include "Images.h"
#include "KeyCodes.h"
#include "Renderer.h"
#include "vcl/TApplication.h"
#include "vcl/TCustomForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QEventLoop>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

namespace workbench {

FormView::FormView(Renderer& renderer, vcl::TCustomForm& form) : ContainerView(renderer, form, nullptr), m_form(form)
{
    widget()->setWindowTitle(QString::fromStdString(form.Caption()));
    widget()->setWindowIcon(iconFromIconData(form.IconData()));
    applySize();
    widget()->installEventFilter(this);
    createChildViews();
}

FormView::~FormView()
{
    *m_alive = false;
    if (m_modalLoop)
        m_modalLoop->quit();
}

bool FormView::docked() const
{
    return widget() && qobject_cast<QDockWidget*>(widget()->parentWidget()) != nullptr;
}

void FormView::changed(std::string_view property)
{
    if (property == "Caption") {
        widget()->setWindowTitle(QString::fromStdString(m_form.Caption()));
        emit renderer().formCaptionChanged(&m_form);
    } else if (property == "ModalResult") {
        if (m_modalLoop && m_form.ModalResult() != vcl::mrNone)
            m_modalLoop->quit();
    } else if (property == "Icon") {
        widget()->setWindowIcon(iconFromIconData(m_form.IconData()));
        emit renderer().formIconChanged(&m_form);
    } else if ((property == "Bounds" || property == "BorderStyle") && !docked() && widget()->isWindow()) {
        applySize();
    } else if (property == "Visible" || property == "Enabled") {
        widget()->setEnabled(m_form.Enabled());
        return; // showing and hiding a form are the host's ShowForm and HideForm
    }
    ContainerView::changed(property);
}

bool FormView::fixedSize() const
{
    switch (m_form.BorderStyle()) {
    case vcl::bsSizeable:
    case vcl::bsSizeToolWin: return false;
    default: return true;
    }
}

void FormView::applySize()
{
    // A window whose border cannot be dragged has exactly the form's client size.
    if (fixedSize() && m_form.ClientWidth() > 0 && m_form.ClientHeight() > 0) {
        widget()->setFixedSize(m_form.ClientWidth(), m_form.ClientHeight());
        return;
    }
    widget()->setMinimumSize(0, 0);
    widget()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    widget()->resize(std::max(m_form.ClientWidth(), 120), std::max(m_form.ClientHeight(), 80));
}

Qt::WindowFlags FormView::windowFlags() const
{
    switch (m_form.BorderStyle()) {
    case vcl::bsNone: return (m_form.Modal() ? Qt::Dialog : Qt::Window) | Qt::FramelessWindowHint;
    case vcl::bsToolWindow:
    case vcl::bsSizeToolWin: return Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    // A dialog (and any modal form) has a title and a close button, and nothing to minimise or
    // maximise it.
    case vcl::bsDialog: return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    default:
        if (m_form.Modal())
            return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        return Qt::Window;
    }
}

void FormView::applyWindowFlags()
{
    if (widget()->parentWidget())
        return;
    const Qt::WindowFlags flags = windowFlags();
    if (widget()->windowFlags() != flags)
        widget()->setWindowFlags(flags);
    applySize();
    // Transient for the main window, so that it stays on top of it.
    QWidget* main = QApplication::activeWindow();
    if (!main || main == widget() || widget()->parent())
        return;
    if (!renderer().windowsTransientOnly()) {
        widget()->setParent(main, flags);
    } else if (main->windowHandle()) {
        widget()->winId(); // makes the window's handle
        widget()->windowHandle()->setTransientParent(main->windowHandle());
    }
}

void FormView::showWindow()
{
    if (docked())
        return;
    applyWindowFlags();
    if (!m_placed) {
        m_placed = true;
        const QWidget* anchor = widget()->parentWidget();
        const QRect area = anchor ? anchor->geometry()
                                  : (QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry()
                                                                   : QRect(0, 0, 1024, 768));
        switch (m_form.Position()) {
        case vcl::poDesigned:
            if (!anchor) {
                widget()->move(m_form.Left(), m_form.Top());
                break;
            }
            [[fallthrough]];
        default:
            widget()->move(area.center() - QPoint(widget()->width() / 2, widget()->height() / 2));
            break;
        }
    }
    widget()->show();
    widget()->raise();
    widget()->activateWindow();
}

void FormView::hideWindow()
{
    if (!docked())
        widget()->hide();
}

int FormView::runModal()
{
    widget()->setWindowModality(Qt::ApplicationModal);
    showWindow();
    QEventLoop loop;
    m_modalLoop = &loop;
    const std::shared_ptr<bool> alive = m_alive;
    if (m_form.ModalResult() == vcl::mrNone)
        loop.exec(QEventLoop::DialogExec);
    // The form (and with it this view) may have been freed while it ran: it was cancelled.
    if (!*alive)
        return vcl::mrCancel;
    m_modalLoop = nullptr;
    // Hidden while still modal: Qt 5 keeps a window among the application's modal windows until
    // it hides as one, so a dialog made modeless while it shows would stay the active modal widget
    // once hidden (the LCL makes such a widget the parent of the IDE's windows shown later, which
    // then go with the dialog's view).
    hideWindow();
    widget()->setWindowModality(Qt::NonModal);
    return m_form.ModalResult();
}

bool FormView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != widget())
        return false;
    switch (event->type()) {
    case QEvent::Close:
        if (!docked()) {
            vcl::Application().DeliverEvent([this] { m_form.Close(); });
            // A form that stays (a modal one gets its result) is hidden by whoever shows it.
            event->ignore();
            return true;
        }
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const std::uint16_t vk = virtualKey(key->key());
        bool taken = false;
        if (vk == vcl::VK_ESCAPE || vk == vcl::VK_RETURN)
            vcl::Application().DeliverEvent([this, vk, &taken] { taken = m_form.DialogKey(vk); });
        if (taken)
            return true;
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace workbench

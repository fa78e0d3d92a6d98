#include "FormView.h"

#include "KeyCodes.h"
#include "Renderer.h"
#include "vcl/TCustomForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QEventLoop>
#include <QKeyEvent>
#include <QScreen>

namespace workbench {

FormView::FormView(Renderer& renderer, vcl::TCustomForm& form) : ContainerView(renderer, form, nullptr), m_form(form)
{
    widget()->setWindowTitle(QString::fromStdString(form.Caption()));
    widget()->resize(std::max(form.ClientWidth(), 120), std::max(form.ClientHeight(), 80));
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
    } else if (property == "Bounds" && !docked() && !widget()->parentWidget()) {
        widget()->resize(std::max(m_form.ClientWidth(), 120), std::max(m_form.ClientHeight(), 80));
    } else if (property == "Visible" || property == "Enabled") {
        widget()->setEnabled(m_form.Enabled());
        return; // showing and hiding a form are the host's ShowForm and HideForm
    }
    ContainerView::changed(property);
}

void FormView::applyWindowFlags()
{
    if (widget()->parentWidget())
        return;
    const bool dialog = m_form.Modal() || m_form.BorderStyle() == vcl::bsDialog;
    Qt::WindowFlags flags = dialog ? Qt::Dialog : Qt::Window;
    if (m_form.BorderStyle() == vcl::bsToolWindow || m_form.BorderStyle() == vcl::bsSizeToolWin)
        flags = Qt::Tool;
    if (dialog)
        flags |= Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (widget()->windowFlags() != flags)
        widget()->setWindowFlags(flags);
    // Transient for the main window, so that it stays on top of it.
    if (QWidget* main = QApplication::activeWindow(); main && main != widget() && !widget()->parent())
        widget()->setParent(main, flags);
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
            m_form.Close();
            // A form that stays (a modal one gets its result) is hidden by whoever shows it.
            event->ignore();
            return true;
        }
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const std::uint16_t vk = virtualKey(key->key());
        if ((vk == vcl::VK_ESCAPE || vk == vcl::VK_RETURN) && m_form.DialogKey(vk))
            return true;
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace workbench

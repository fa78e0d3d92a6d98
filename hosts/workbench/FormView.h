#pragma once
// The view of a form: a widget holding the form's controls. The dock manager puts the widget of
// a dockable form into a dock; any other form becomes a window of its own, a modal one a dialog
// whose nested loop runs until the form has a modal result. The border style decides the kind of
// window: bsDialog is a dialog of the form's client size without minimise and maximise buttons,
// and only bsSizeable and bsSizeToolWin can be resized. The form's icon is the window's. Closing
// the window closes the form; Esc and Enter reach the form's cancel and default buttons.
#include "ContainerView.h"

#include <QObject>

#include <memory>

class QEventLoop;

namespace vcl {
class TCustomForm;
}

namespace workbench {

class FormView : public QObject, public ContainerView {
    Q_OBJECT

public:
    FormView(Renderer& renderer, vcl::TCustomForm& form);
    ~FormView() override;

    vcl::TCustomForm& form() const { return m_form; }
    void changed(std::string_view property) override;

    // As a window of its own: sized to the form's client area, placed as its position says.
    void showWindow();
    void hideWindow();
    // Shows the form as a modal dialog until it has a modal result; answers that result.
    int runModal();
    bool docked() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window's kind and buttons for the form's border style and modality.
    Qt::WindowFlags windowFlags() const;
    bool fixedSize() const;
    void applyWindowFlags();
    void applySize();

    vcl::TCustomForm& m_form;
    QEventLoop* m_modalLoop = nullptr;
    // Set to false when the view goes, so that a modal run can tell it ended with its form.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    bool m_placed = false;
};

} // namespace workbench

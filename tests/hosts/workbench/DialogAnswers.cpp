#include "DialogAnswers.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>

#include <algorithm>

namespace workbench::test {

DialogAnswers::DialogAnswers()
{
    connect(&m_timer, &QTimer::timeout, this, &DialogAnswers::poll);
    m_timer.start(10);
}

void DialogAnswers::expect(const QString& objectName, std::function<void(QWidget&)> answer)
{
    m_answers.push_back({objectName, std::move(answer)});
}

void DialogAnswers::poll()
{
    std::erase_if(m_answering, [](const QPointer<QWidget>& w) { return !w || !w->isVisible(); });
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible() || std::find(m_answering.begin(), m_answering.end(), widget) != m_answering.end())
            continue;
        const auto it = std::find_if(m_answers.begin(), m_answers.end(),
                                     [&](const Answer& a) { return a.objectName == widget->objectName(); });
        if (it != m_answers.end()) {
            const std::function<void(QWidget&)> act = std::move(it->act);
            m_answers.erase(it);
            m_answering.emplace_back(widget);
            // Not from here: the timer of this check does not fire again until it returns, and
            // the answer may open a window that needs answering too.
            const QPointer<QWidget> target(widget);
            QTimer::singleShot(0, this, [target, act] {
                if (target)
                    act(*target);
            });
            continue;
        }
        if (auto* dialog = qobject_cast<QDialog*>(widget)) {
            QString text;
            if (auto* box = qobject_cast<QMessageBox*>(dialog))
                text = box->text();
            else if (auto* input = qobject_cast<QInputDialog*>(dialog))
                text = input->labelText();
            m_unexpected << dialog->objectName() + QStringLiteral(": ") + text;
            m_answering.emplace_back(dialog);
            QTimer::singleShot(0, dialog, &QDialog::reject);
        }
    }
}

} // namespace workbench::test

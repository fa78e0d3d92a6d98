#pragma once
// Answers the windows a test expects to come up while an event runs (message boxes, the input
// dialog, popup menus, modal forms), as a user answers them: each answer waits for a shown
// top-level widget of its object name and then acts on it, after the check that found it has
// returned, so that an answer may open the next window. A dialog nobody expects is noted and
// rejected, so that such a test fails instead of hanging.
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

class QWidget;

namespace workbench::test {

class DialogAnswers : public QObject {
    Q_OBJECT

public:
    DialogAnswers();

    void expect(const QString& objectName, std::function<void(QWidget&)> answer);
    int pending() const { return static_cast<int>(m_answers.size()); }
    // "objectName: text" of each dialog that came up unexpected.
    const QStringList& unexpected() const { return m_unexpected; }

private:
    struct Answer {
        QString objectName;
        std::function<void(QWidget&)> act;
    };
    void poll();

    QTimer m_timer;
    std::deque<Answer> m_answers;
    std::vector<QPointer<QWidget>> m_answering;
    QStringList m_unexpected;
};

} // namespace workbench::test

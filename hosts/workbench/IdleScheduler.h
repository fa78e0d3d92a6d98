#pragma once
// Runs the component model's idle step (every action brought up to date) when the event loop
// goes idle, at most every 100 milliseconds: an idle moment sooner than that is caught up once
// the time has passed. The step's own repaints do not count as new activity. Where the event
// dispatcher does not tell that it is about to block, activity seen by the application's event
// filter schedules the step on a timer that fires once the pending events are done.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace workbench {

class IdleScheduler : public QObject {
    Q_OBJECT

public:
    static constexpr int IntervalMs = 100;

    explicit IdleScheduler(QObject* parent = nullptr);
    int runs() const { return m_runs; }

    // Runs the step now.
    void runIdle();

protected:
    // Input, timers and queued calls are activity after which the loop will go idle.
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void aboutToBlock();

private:
    void schedule();


    QElapsedTimer m_clock;
    QTimer m_catchUp;
    bool m_justRan = false;
    int m_runs = 0;
};

} // namespace workbench

#include "IdleScheduler.h"

#include "vcl/TApplication.h"

#include <QAbstractEventDispatcher>
#include <QThread>

namespace workbench {

IdleScheduler::IdleScheduler(QObject* parent) : QObject(parent)
{
    m_catchUp.setSingleShot(true);
    m_catchUp.setTimerType(Qt::PreciseTimer);
    connect(&m_catchUp, &QTimer::timeout, this, &IdleScheduler::runIdle);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &IdleScheduler::aboutToBlock);
}

void IdleScheduler::runIdle()
{
    m_catchUp.stop();
    m_clock.start();
    m_justRan = true;
    ++m_runs;
    vcl::Application().Idle();
}

void IdleScheduler::aboutToBlock()
{
    // The first idle moment after a run is the run's own aftermath.
    if (m_justRan) {
        m_justRan = false;
        return;
    }
    if (!m_clock.isValid() || m_clock.elapsed() >= IntervalMs)
        runIdle();
    else if (!m_catchUp.isActive())
        m_catchUp.start(static_cast<int>(IntervalMs - m_clock.elapsed()));
}

} // namespace workbench

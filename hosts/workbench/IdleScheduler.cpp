#include "IdleScheduler.h"

#include "vcl/TApplication.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

#include <algorithm>

namespace workbench {

IdleScheduler::IdleScheduler(QObject* parent) : QObject(parent)
{
    m_catchUp.setSingleShot(true);
    m_catchUp.setTimerType(Qt::PreciseTimer);
    connect(&m_catchUp, &QTimer::timeout, this, &IdleScheduler::runIdle);
    if (QAbstractEventDispatcher* dispatcher = QThread::currentThread()->eventDispatcher())
        connect(dispatcher, SIGNAL(aboutToBlock()), this, SLOT(aboutToBlock()));
    QCoreApplication::instance()->installEventFilter(this);
}

bool IdleScheduler::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Timer:
        if (watched == &m_catchUp)
            break;
        [[fallthrough]];
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::MetaCall:
    case QEvent::FocusIn:
        schedule();
        break;
    default:
        break;
    }
    return false;
}

void IdleScheduler::schedule()
{
    if (m_catchUp.isActive())
        return;
    const qint64 elapsed = m_clock.isValid() ? m_clock.elapsed() : IntervalMs;
    m_catchUp.start(static_cast<int>(std::max<qint64>(0, IntervalMs - elapsed)));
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
    else
        schedule();
}

} // namespace workbench

// The idle step runs when the event loop goes idle, at most every 100 milliseconds, and once
// more after a burst of activity has ended.
#include "IdleScheduler.h"
#include "WorkbenchFixture.h"
#include "vcl/TAction.h"
#include "vcl/TActionList.h"
#include "vcl/TApplication.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

namespace workbench::test {
namespace {

// A loop kept busy for half a second updates the host's actions, never more often than every
// 100 ms, and the end of the activity is followed by an update. Only what holds however loaded
// the machine is checked: the spacing and the update after the burst, not how many there were.
// An update is timed where the action runs, a little after the step began, and that delay varies
// on a loaded machine; a step run on the busy loop's every event would be 5 ms apart.
TEST(IdleSchedulerTest, UpdatesActionsAtMostEveryHundredMilliseconds)
{
    vcl::TActionList list(nullptr);
    vcl::TAction action(nullptr);
    action.SetActionList(&list);
    std::vector<qint64> updates;
    QElapsedTimer clock;
    clock.start();
    action.OnUpdate = [&](vcl::TObject*) { updates.push_back(clock.elapsed()); };
    vcl::Application().AddIdleActionList(&list);
    IdleScheduler scheduler;
    QTimer busy;
    busy.start(5);
    WorkbenchFixture::wait(500);
    busy.stop();
    const qint64 stopped = clock.elapsed();
    WorkbenchFixture::wait(400);
    vcl::Application().RemoveIdleActionList(&list);
    ASSERT_GE(updates.size(), 2u);
    for (std::size_t i = 1; i < updates.size(); ++i)
        EXPECT_GE(updates[i] - updates[i - 1], IdleScheduler::IntervalMs * 3 / 4) << i;
    EXPECT_GE(updates.back(), stopped);
}

} // namespace
} // namespace workbench::test

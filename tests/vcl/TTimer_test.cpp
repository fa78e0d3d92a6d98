#include "vcl/TTimer.h"

#include "vcl/TApplication.h"
#include "vcl/THeadlessHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vcl;

// A timer is registered with the host exactly while enabled with an interval and an OnTimer.
TEST(TTimer, RegistersOnlyWhileItCanTick)
{
    THeadlessHost& host = HeadlessHost();
    auto timer = std::make_unique<TTimer>(nullptr);
    EXPECT_EQ(timer->Interval(), 1000u);
    EXPECT_TRUE(timer->Enabled());
    EXPECT_FALSE(host.TimerStarted(*timer)) << "no OnTimer yet";
    timer->SetOnTimer([](TObject*) {});
    EXPECT_TRUE(host.TimerStarted(*timer));
    timer->SetEnabled(false);
    EXPECT_FALSE(host.TimerStarted(*timer));
    timer->SetEnabled(true);
    timer->SetInterval(0);
    EXPECT_FALSE(host.TimerStarted(*timer));
    timer->SetInterval(50);
    EXPECT_TRUE(timer->Active());
    const int before = host.StartedTimerCount();
    timer.reset();
    EXPECT_EQ(host.StartedTimerCount(), before - 1);
}

// Advancing the clock ticks due timers in due order, as often as they fit; a new interval restarts.
TEST(TTimer, TicksInOrderAsOftenAsDue)
{
    std::vector<std::string> log;
    const std::uint64_t start = HeadlessHost().Now();
    auto at = [&](const char* aName) { log.push_back(aName + (" " + std::to_string(HeadlessHost().Now() - start))); };
    TTimer fast(nullptr);
    TTimer slow(nullptr);
    fast.SetInterval(100);
    slow.SetInterval(250);
    fast.SetOnTimer([&](TObject*) { at("fast"); });
    slow.SetOnTimer([&](TObject*) { at("slow"); });
    HeadlessHost().AdvanceTimers(99);
    EXPECT_TRUE(log.empty());
    HeadlessHost().AdvanceTimers(151);
    EXPECT_EQ(log, (std::vector<std::string>{"fast 100", "fast 200", "slow 250"}));

    log.clear();
    slow.SetInterval(500); // counts from 250 again: due at 750
    HeadlessHost().AdvanceTimers(700);
    EXPECT_EQ(log, (std::vector<std::string>{"fast 300", "fast 400", "fast 500", "fast 600", "fast 700", "slow 750",
                                             "fast 800", "fast 900"}));
    EXPECT_EQ(HeadlessHost().Now() - start, 950u);
}

// A tick handler may disable or destroy its own timer; other timers go on ticking.
TEST(TTimer, HandlerMayDestroyItsTimer)
{
    std::vector<std::string> log;
    auto once = std::make_unique<TTimer>(nullptr);
    TTimer other(nullptr);
    once->SetInterval(100);
    other.SetInterval(100);
    once->SetOnTimer([&](TObject* aSender) {
        EXPECT_EQ(aSender, once.get());
        log.push_back("once");
        once.reset();
    });
    other.SetOnTimer([&](TObject*) { log.push_back("other"); });
    HeadlessHost().AdvanceTimers(1000);
    EXPECT_EQ(once, nullptr);
    EXPECT_EQ(log.size(), 11u);
    EXPECT_EQ(log[0], "once");
}

} // namespace

namespace {

// A timer stops on the host it started on, even after another host was installed.
TEST(TTimer, StopsOnTheHostItStartedOn)
{
    vcl::THeadlessHost other;
    auto timer = std::make_unique<vcl::TTimer>(nullptr);
    timer->SetOnTimer([](vcl::TObject*) {});
    EXPECT_TRUE(vcl::HeadlessHost().TimerStarted(*timer));
    vcl::IApplicationHost* previous = vcl::Application().SetHost(&other);
    timer.reset();
    vcl::Application().SetHost(previous);
    EXPECT_EQ(vcl::HeadlessHost().StartedTimerCount(), 0);
    vcl::HeadlessHost().AdvanceTimers(5000); // would reach the freed timer if it were still listed
}

} // namespace

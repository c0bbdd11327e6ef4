#include "platform/sync/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using Platform::Event;
using namespace std::chrono_literals;

namespace {

// Waits (without a time limit in the test's sense) until pred holds, or gives up after two seconds.
template <class Pred>
bool Eventually(Pred pred) {
    const auto end = std::chrono::steady_clock::now() + 2s;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

}  // namespace

TEST(Event, AutoResetReleasesExactlyOneWaiterPerSet) {
    Event event;  // auto reset
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back([&] {
            if (event.Wait()) ++released;
        });
    std::this_thread::sleep_for(20ms);  // let them block; a Set before that is consumed by one all the same

    for (int expected = 1; expected <= 3; ++expected) {
        event.Set();
        ASSERT_TRUE(Eventually([&] { return released == expected; }));
        std::this_thread::sleep_for(30ms);
        EXPECT_EQ(released, expected) << "one Set released more than one waiter";
    }
    for (auto& t : waiters) t.join();
    EXPECT_FALSE(event.Wait(0)) << "the signal was consumed";

    event.Set();  // nobody waiting: it stays set for the next waiter only
    EXPECT_TRUE(event.Wait(0));
    EXPECT_FALSE(event.Wait(0));
}

TEST(Event, ManualResetStaysSetAndReleasesEveryone) {
    Event event(true, false);
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back([&] {
            if (event.Wait()) ++released;
        });
    event.Set();
    for (auto& t : waiters) t.join();
    EXPECT_EQ(released, 3);
    EXPECT_TRUE(event.Wait(0));
    EXPECT_TRUE(event.Wait(10));
    event.Reset();
    EXPECT_FALSE(event.Wait(0));

    Event initiallySet(true, true);
    EXPECT_TRUE(initiallySet.Wait(0));
    EXPECT_TRUE(initiallySet.Wait(0));
}

TEST(Event, WaitAnyTakesTheLowestSetIndexAndConsumesOnlyThat) {
    Event a, b, c(true, false);
    Event* all[] = {&a, &b, &c};
    EXPECT_EQ(Event::WaitAny(all, 3, 0), Event::kTimeout);

    c.Set();
    b.Set();
    EXPECT_EQ(Event::WaitAny(all, 3, 0), 1);
    EXPECT_EQ(Event::WaitAny(all, 3, 0), 2) << "b consumed, manual c still set";
    EXPECT_EQ(Event::WaitAny(all, 3, 0), 2);
    c.Reset();
    a.Set();
    b.Set();
    EXPECT_EQ(Event::WaitAny(all, 3), 0);
    EXPECT_TRUE(b.Wait(0)) << "b was not consumed by a wait that took a";

    // A blocked wait-any wakes on a later Set of any of its events, and that event only is consumed.
    std::thread setter([&] {
        std::this_thread::sleep_for(20ms);
        b.Set();
    });
    EXPECT_EQ(Event::WaitAny(all, 3, 2000), 1);
    setter.join();
    EXPECT_FALSE(b.Wait(0));
    EXPECT_FALSE(a.Wait(0));

    EXPECT_EQ(Event::WaitAny(all, 0, 0), Event::kFailed);
    Event* withNull[] = {&a, nullptr};
    EXPECT_EQ(Event::WaitAny(withNull, 2, 0), Event::kFailed);
}

TEST(Event, TimeoutsAreHonoured) {
    Event a, b;
    Event* both[] = {&a, &b};
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(a.Wait(50));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);

    start = std::chrono::steady_clock::now();
    EXPECT_EQ(Event::WaitAny(both, 2, 40), Event::kTimeout);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 40ms);

    // A signal that comes after a waiter gave up stays for the next wait.
    a.Set();
    EXPECT_TRUE(a.Wait(0));
}

TEST(Event, AutoResetSignalsAreNeitherLostNorDoubled) {
    // Producer and consumer hand a count over through two auto-reset events; every Set must wake the
    // other side exactly once, or the count goes wrong or the test hangs.
    Event ping, pong;
    constexpr int kRounds = 2000;
    int counter = 0;
    std::thread other([&] {
        for (int i = 0; i < kRounds; ++i) {
            ASSERT_TRUE(ping.Wait(5000));
            ++counter;
            pong.Set();
        }
    });
    for (int i = 0; i < kRounds; ++i) {
        ping.Set();
        ASSERT_TRUE(pong.Wait(5000));
    }
    other.join();
    EXPECT_EQ(counter, kRounds);
}

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"

using eng::Event;

namespace {
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnValue(int v) { log->push_back(name + std::to_string(v)); }
};
}  // namespace

TEST(Event, SubscribersRunInSubscriptionOrder) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"}, c{&log, "c"};
    Event<int> e;
    e.Add(&b, &Listener::OnValue);
    e.Add(&a, &Listener::OnValue);
    e.Add(&c, &Listener::OnValue);
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b1", "a1", "c1"}));
}

TEST(Event, RemoveTakesTheSameKey) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    Event<int> e;
    e.Add(&a, &Listener::OnValue);
    e.Add(&b, &Listener::OnValue);
    e.Remove(&a, &Listener::OnValue);
    e.Remove(&a, &Listener::OnValue);  // already gone: nothing happens
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"b2"}));
    e.Remove(&b, &Listener::OnValue);
    EXPECT_TRUE(e.Empty());
}

TEST(Event, ChangesDuringARaiseApplyFromTheNextRaise) {
    Event<> e;
    std::vector<std::string> log;
    int tagLate = 2;
    e.Add(&log, 1, [&] {
        log.push_back("first");
        e.Add(&log, tagLate, [&] { log.push_back("late"); });
        e.Remove(&log, 3);
    });
    e.Add(&log, 3, [&] { log.push_back("removed-in-raise"); });
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "removed-in-raise"}));
    log.clear();
    e.Remove(&log, 1);
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"late"}));
}

TEST(Event, FreeFunctionsAndDuplicates) {
    static int calls = 0;
    calls = 0;
    struct F {
        static void Hit() { ++calls; }
    };
    Event<> e;
    e.Add(&F::Hit);
    e.Add(&F::Hit);
    e.Raise();
    EXPECT_EQ(calls, 2);
    e.Remove(&F::Hit);
    e.Raise();
    EXPECT_EQ(calls, 3);
}

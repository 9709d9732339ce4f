/*
 * Checks how Event calls its handlers and how subscriptions end. Handlers write to a log or
 * counter local to each test, and the exact sequence is compared. Add is undone by passing the
 * same key to Remove, while Listen returns a token that ends its own entry. A raise calls the
 * entries it began with, so changes made by a handler show from the next raise, even a nested one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

using eng::Event;

namespace {
// Several listeners share one log, and the name tells them apart: "b" hearing 1 writes "b1". The
// listener's address is part of its key, so it must not move while subscribed.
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
    // Added as b, a, c, so neither the names nor the order of declaration could give the expected
    // result.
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
    // The number after the owner tells apart handlers that share it: 1, 3 and the late one's 2 all
    // belong to &log.
    e.Add(&log, 1, [&] {
        log.push_back("first");
        e.Add(&log, tagLate, [&] { log.push_back("late"); });
        e.Remove(&log, 3);
    });
    e.Add(&log, 3, [&] { log.push_back("removed-in-raise"); });
    e.Raise();
    // The late handler was added and number 3 removed before this raise ended, yet neither change
    // affected it.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "removed-in-raise"}));
    log.clear();
    // Removed so that the second raise does not add another late handler.
    e.Remove(&log, 1);
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"late"}));
}

TEST(Event, FreeFunctionsAndDuplicates) {
    // Static so that the free function can reach it, and zeroed for repeated runs.
    static int calls = 0;
    calls = 0;
    struct F {
        static void Hit() { ++calls; }
    };
    Event<> e;
    e.Add(&F::Hit);
    // Adding the same function twice keeps two entries. Remove takes one of them, so the calls go
    // from 2 to 3, not to 4.
    e.Add(&F::Hit);
    e.Raise();
    EXPECT_EQ(calls, 2);
    e.Remove(&F::Hit);
    e.Raise();
    EXPECT_EQ(calls, 3);
}

TEST(Event, AListenTokenEndsItsSubscription) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    Event<int> e;
    {
        eng::Subscription sa = e.Listen(&a, &Listener::OnValue);
        eng::Subscription sb = e.Listen(&b, &Listener::OnValue);
        e.Raise(1);
        sa.Reset();
        sa.Reset();  // twice: nothing more happens
        EXPECT_FALSE(sa.Active());
        EXPECT_TRUE(sb.Active());
        e.Raise(2);
    }  // sb leaves scope: b stops listening
    e.Raise(3);
    // The first raise reaches both, the second only b because sa was reset, and the third nobody.
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b2"}));
    EXPECT_TRUE(e.Empty());
}

TEST(Event, TokensEndTheirOwnEntryEvenWithTheSameKey) {
    // Two subscriptions with one owner and handler: each token ends its own entry only.
    std::vector<std::string> log;
    Listener a{&log, "a"};
    Event<int> e;
    eng::Subscription first = e.Listen(&a, &Listener::OnValue);
    eng::Subscription second = e.Listen(&a, &Listener::OnValue);
    first.Reset();
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1"}));
    // Moving hands the entry over without ending it, so a still hears 2.
    eng::Subscription moved = std::move(second);
    EXPECT_FALSE(second.Active());
    second.Reset();  // the moved-from token ends nothing
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2"}));
    // Listen runs before the assignment, so the new entry is in place when the old one ends.
    moved = e.Listen([&](int v) { log.push_back("l" + std::to_string(v)); });  // ends the old one
    e.Raise(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "l3"}));
}

TEST(Event, ATokenOutlivingItsEventOrAClearIsHarmless) {
    // Declared outside the block so that it outlives the event. Its Reset must then do nothing,
    // without reaching into the destroyed event.
    eng::Subscription token;
    {
        auto e = std::make_unique<Event<>>();
        token = e->Listen([] {});
        EXPECT_TRUE(token.Active());
    }
    EXPECT_FALSE(token.Active());
    token.Reset();

    Event<> e;
    int calls = 0;
    eng::Subscription kept = e.Listen([&] { ++calls; });
    e.Clear();
    // Clear makes existing tokens inactive, just as destroying the event does.
    EXPECT_FALSE(kept.Active());
    kept.Reset();
    eng::Subscription again = e.Listen([&] { ++calls; });
    e.Raise();
    EXPECT_EQ(calls, 1);
}

TEST(Event, EndingDuringARaiseAppliesFromTheNextRaise) {
    Event<> e;
    std::vector<std::string> log;
    // Declared before the first handler, which captures it by reference, and filled in afterwards.
    // Swapping the two would not compile.
    eng::Subscription second;
    eng::Subscription first = e.Listen([&] {
        log.push_back("first");
        second.Reset();
    });
    second = e.Listen([&] { log.push_back("second"); });
    e.Raise();
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "first"}));
}

TEST(Event, ACopiedEventStartsWithNoListeners) {
    Event<> a;
    int calls = 0;
    // The token belongs to the entry in a; copying the event does not carry that entry over to b.
    eng::Subscription s = a.Listen([&] { ++calls; });
    Event<> b = a;
    b.Raise();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(b.Empty());
}

// Many tokens ended in any order (a level torn down): the rest still run, in order,
// counted right, with the ended ones' captures released at once; keyed Add/Remove and
// RemoveOwner mixed in keep working across the sweeps.
TEST(Event, ManyTokensEndedInAnyOrderLeaveTheRestInOrder) {
    Event<int> e;
    std::vector<int> heard;
    std::vector<eng::Subscription> tokens;
    // Each handler holds a copy, so the use count shows how many handlers still exist. It returns
    // to 1 once they are all gone.
    auto alive = std::make_shared<int>(0);
    for (int i = 0; i < 1000; ++i)
        tokens.push_back(e.Listen([&heard, i, alive](int) { heard.push_back(i); }));
    std::vector<std::string> log;
    Listener keyed{&log, "k"};
    e.Add(&keyed, &Listener::OnValue);
    // 7 and 1000 share no factor, so (i * 7) % 1000 reaches each token once in scattered order. Of
    // the 1000 values of i, 334 are multiples of 3, which leaves 666 tokens to end.
    for (int i = 0; i < 1000; ++i)
        if (i % 3 != 0) tokens[static_cast<std::size_t>((i * 7) % 1000)].Reset();
    EXPECT_EQ(e.Count(), 1000u - 666u + 1u);
    e.Raise(1);
    // Multiplying by 143 recovers the i that picked a token, since 7 * 143 = 1001. Token 21 gives
    // 3003 % 1000 = 3, a multiple of 3, so it was kept; token 7 gives 1 and was ended.
    std::vector<int> expected;
    for (int i = 0; i < 1000; ++i)
        if (((i * 143) % 1000) % 3 == 0) expected.push_back(i);  // 143 = 7^-1 mod 1000
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(log, std::vector<std::string>{"k1"});
    // Removes by owner alone, without naming the handler.
    e.RemoveOwner(&keyed);
    tokens.clear();
    EXPECT_EQ(e.Count(), 0u);
    EXPECT_EQ(alive.use_count(), 1) << "every ended handler let go of its captures";
    heard.clear();
    e.Raise(2);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(log == std::vector<std::string>{"k1"});
}

TEST(Event, ANestedRaiseSeesTheListAsItStoodWhenItBegan) {
    Event<int> e;
    std::vector<std::string> log;
    // Sized once and not changed afterwards, so the addresses used as keys stay valid.
    std::vector<Listener> many(64, Listener{&log, "m"});
    std::vector<eng::Subscription> tokens;
    eng::Subscription removed;
    eng::Subscription first = e.Listen([&](int depth) {
        log.push_back("first" + std::to_string(depth));
        // Stops the recursion: the nested raise passes 1 and returns here.
        if (depth > 0) return;
        // The list grows well past its storage while this handler runs.
        for (Listener& l : many) tokens.push_back(e.Listen(&l, &Listener::OnValue));
        removed.Reset();
        e.Raise(1);
    });
    removed = e.Listen([&](int depth) { log.push_back("removed" + std::to_string(depth)); });
    e.Raise(0);
    // The outer raise still calls what it began with; the nested one sees the changes.
    std::vector<std::string> want{"first0", "first1"};
    // The nested raise runs to its end inside the first handler, so its 64 entries come before
    // "removed0", which belongs to the outer raise.
    want.insert(want.end(), 64, "m1");
    want.push_back("removed0");
    EXPECT_EQ(log, want);
    // The first handler plus the 64 added ones; the removed one no longer counts.
    EXPECT_EQ(e.Count(), 65u);
}

TEST(Event, AHandlerMayDestroyTheEventItIsCalledFrom) {
    auto e = std::make_unique<Event<>>();
    std::vector<std::string> log;
    e->Add(&log, 1, [&] {
        log.push_back("first");
        // Destroys the event while it is raising. The second handler must still run, so the raise
        // may not depend on the event object for its remaining entries.
        e.reset();
    });
    e->Add(&log, 2, [&] { log.push_back("second"); });
    e->Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(e, nullptr);
}

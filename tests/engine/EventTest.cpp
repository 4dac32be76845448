#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Utility::Event;

namespace {

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnValue(int v) { log->push_back(name + std::to_string(v)); }
    void Other(int v) { log->push_back(name + "other" + std::to_string(v)); }
};

}  // namespace

TEST(Event, CallsInSubscriptionOrderAndNeverTwiceForTheSameMember) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    Event<int> e;
    e.Add(&b, &Listener::OnValue);
    e.Add(&a, &Listener::OnValue);
    e.Remove(&a, &Listener::OnValue);
    e.Add(&a, &Listener::OnValue);
    e.Add(&a, &Listener::OnValue);
    e.Add(&a, &Listener::Other);  // another member of the same object is another handler
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b1", "a1", "aother1"}));
    EXPECT_EQ(e.SubscriberCount(), 3u);
}

TEST(Event, TokensIdentifyFreeCallables) {
    int calls = 0;
    Event<> e;
    const auto t1 = e.Add([&] { calls += 1; });
    e.Add([&] { calls += 10; });
    e.Remove(t1);
    e.Raise();
    EXPECT_EQ(calls, 10);
    e.Clear();
    EXPECT_FALSE(e.HasSubscribers());
}

TEST(Event, ChangesDuringDispatchAreSafe) {
    std::vector<std::string> log;
    Event<int> e;
    Utility::EventToken second = 0;
    // The first handler removes the second and adds a third: the second is skipped at once,
    // the third is first called by the next Raise.
    e.Add([&](int v) {
        log.push_back("first" + std::to_string(v));
        e.Remove(second);
        if (v == 1)
            for (int i = 0; i < 100; ++i) e.Add([&log, i](int w) { if (i == 0) log.push_back("added" + std::to_string(w)); });
    });
    second = e.Add([&](int v) { log.push_back("second" + std::to_string(v)); });
    e.Raise(1);
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first1", "first2", "added2"}));
}

TEST(Event, NestedRaiseAndRemovingEveryoneMidDispatch) {
    int depth = 0, calls = 0;
    Event<> e;
    e.Add([&] {
        ++calls;
        if (depth++ == 0) e.Raise();  // re-entrant raise sees the same handlers
        e.Clear();
    });
    e.Add([&] { ++calls; });
    e.Raise();
    EXPECT_EQ(calls, 2);  // outer first, inner first; both clear, the second handler never runs
    EXPECT_FALSE(e.HasSubscribers());
}

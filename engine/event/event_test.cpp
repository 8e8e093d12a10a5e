#include "engine/event/event.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(Event, RaisesSubscribersInOrderAndStopsWhenSubscriptionDies) {
  Event<int> changed;
  std::string seen;
  Subscription a = changed.Subscribe([&](int v) { seen += "a" + std::to_string(v); });
  {
    Subscription b = changed.Subscribe([&](int v) { seen += "b" + std::to_string(v); });
    changed.Raise(1);
  }
  changed.Raise(2);
  EXPECT_EQ(seen, "a1b1a2");
  EXPECT_EQ(changed.SubscriberCount(), 1u);
}

TEST(Event, HandlerUnsubscribingItselfAndAnotherDuringRaise) {
  Event<> fired;
  int first = 0, second = 0, third = 0;
  Subscription s1, s2, s3;
  s1 = fired.Subscribe([&] {
    ++first;
    s1.Reset();  // itself
    s3.Reset();  // one not yet called in this raise: skipped at once
  });
  s2 = fired.Subscribe([&] { ++second; });
  s3 = fired.Subscribe([&] { ++third; });
  fired.Raise();
  fired.Raise();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(third, 0);
}

TEST(Event, HandlerAddedDuringRaiseWaitsForTheNextRaise) {
  Event<> fired;
  int late = 0;
  std::vector<Subscription> added;
  Subscription s = fired.Subscribe([&] {
    // Enough subscriptions to force the slot list to grow while this handler runs.
    for (int i = 0; i < 32; ++i) added.push_back(fired.Subscribe([&] { ++late; }));
  });
  fired.Raise();
  EXPECT_EQ(late, 0);
  s.Reset();
  fired.Raise();
  EXPECT_EQ(late, 32);
}

TEST(Event, SubscriptionOutlivingTheEventIsHarmless) {
  Subscription s;
  {
    Event<int> shortLived;
    s = shortLived.Subscribe([](int) {});
    EXPECT_TRUE(s.Active());
  }
  EXPECT_FALSE(s.Active());
  s.Reset();
}

TEST(Event, OwnerDestroyedByItsOwnHandler) {
  std::optional<Event<>> owner;
  owner.emplace();
  int after = 0;
  Subscription a = owner->Subscribe([&] { owner.reset(); });
  Subscription b = owner->Subscribe([&] { ++after; });
  owner->Raise();
  EXPECT_EQ(after, 1);  // the raise in progress finishes on the state it holds
}

TEST(Event, AThrowingHandlerLetsTheOthersHearItAndTheRaiserSeesTheFailure) {
  Event<int> fired;
  std::vector<int> heard;
  Subscription first = fired.Subscribe([&](int v) { heard.push_back(v); });
  Subscription thrower = fired.Subscribe([](int v) {
    if (v == 1) throw std::runtime_error("broken handler");
  });
  Subscription later = fired.Subscribe([&](int v) { heard.push_back(10 * v); });
  EXPECT_THROW(fired.Raise(1), std::runtime_error);
  EXPECT_EQ(heard, (std::vector<int>{1, 10}));
  // The event works on as before: a handler dropped now is gone at once, the rest hear the next raise.
  later.Reset();
  EXPECT_EQ(fired.SubscriberCount(), 2u);
  fired.Raise(2);
  EXPECT_EQ(heard, (std::vector<int>{1, 10, 2}));
  // Only the first failure of a raise goes on.
  Subscription second = fired.Subscribe([](int) { throw std::logic_error("second"); });
  EXPECT_THROW(fired.Raise(1), std::runtime_error);
}

}  // namespace
}  // namespace engine

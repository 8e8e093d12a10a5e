#include "halvex/analytics/hx_analytics.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/log/log.h"
#include "engine/loop/engine.h"

namespace halvex {
namespace {

TEST(HXAnalytics, EventsReachEverySubscriberAndAThrowingOneIsContained) {
  engine::Engine engine;
  engine::LogCapture log;
  std::vector<std::string> received;
  auto first = HXAnalytics::Callbacks()->OnSendDesignEventSimple.Subscribe(
      [&](const std::string& id, float value) { received.push_back(id + "=" + std::to_string(int(value))); });
  HXAnalytics::NewDesignEvent("RemoteConfigNotLoaded", 0);
  EXPECT_EQ(received, std::vector<std::string>{"RemoteConfigNotLoaded=0"});

  auto thrower = HXAnalytics::Callbacks()->OnSendDesignEventSimple.Subscribe(
      [](const std::string&, float) { throw std::runtime_error("service down"); });
  HXAnalytics::NewDesignEvent("Level Up", 3);
  EXPECT_TRUE(log.Contains("An exception was raised while sending Design Event :service down"));
}

TEST(HXAnalytics, EventIdsJoinWithColons) {
  EXPECT_EQ(HXAnalytics::CreateEventId({"Ad", "Show", "RewardedVideo"}), "Ad:Show:RewardedVideo");
  EXPECT_EQ(HXAnalytics::CreateEventId({"", "x"}), ":x");
  EXPECT_EQ(HXAnalytics::CreateEventId({}), "");
}

}  // namespace
}  // namespace halvex

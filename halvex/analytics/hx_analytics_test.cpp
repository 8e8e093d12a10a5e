/*
 * Exercises the static entry points with only an engine running and no service adapters created
 * here. Test subscribers stand in for the adapters: they record what arrives or throw, and the log
 * capture shows how a failure is reported.
 */
#include "halvex/analytics/hx_analytics.h"

#include <gtest/gtest.h>

#include <algorithm>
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
  // No consent has been decided, yet the event is heard at once: holding events back is the
  // adapters' work, not the module's.
  EXPECT_EQ(received, std::vector<std::string>{"RemoteConfigNotLoaded=0"});

  auto thrower = HXAnalytics::Callbacks()->OnSendDesignEventSimple.Subscribe(
      [](const std::string&, float) { throw std::runtime_error("service down"); });
  HXAnalytics::NewDesignEvent("Level Up", 3);
  EXPECT_TRUE(log.Contains("An exception was raised while sending Design Event :service down"));
}

TEST(HXAnalytics, AnythingAModuleThrowsStaysInTheSdkAndIsLoggedAsCritical) {
  engine::Engine engine;
  engine::LogCapture log;
  // An int isn't a std::exception, so this takes the catch-all branch, which has no message to
  // log.
  auto thrower = HXAnalytics::Callbacks()->OnSendDesignEventSimple.Subscribe(
      [](const std::string&, float) { throw 42; });  // not even a standard exception
  int heard = 0;
  auto later = HXAnalytics::Callbacks()->OnSendDesignEventSimple.Subscribe(
      [&](const std::string&, float) { ++heard; });
  EXPECT_NO_THROW(HXAnalytics::NewDesignEvent("Start_GoldMode", 0));
  EXPECT_EQ(heard, 1);  // the subscriber after the broken one still hears the event
  const auto lines = log.Lines();
  const auto critical = std::find_if(lines.begin(), lines.end(), [](const engine::LogLine& line) {
    return line.text.find("An exception was raised while sending Design Event :") != std::string::npos;
  });
  // Must be an ASSERT: with no such line the iterator is the end, and the next line would
  // dereference it.
  ASSERT_NE(critical, lines.end());
  EXPECT_EQ(critical->level, engine::LogLevel::Critical);
}

TEST(HXAnalytics, EventIdsJoinWithColons) {
  EXPECT_EQ(HXAnalytics::CreateEventId({"Ad", "Show", "RewardedVideo"}), "Ad:Show:RewardedVideo");
  // An empty part keeps its separator, and an empty list gives an empty id.
  EXPECT_EQ(HXAnalytics::CreateEventId({"", "x"}), ":x");
  EXPECT_EQ(HXAnalytics::CreateEventId({}), "");
}

}  // namespace
}  // namespace halvex

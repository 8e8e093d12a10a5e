#include <gtest/gtest.h>

#include "engine/loop/engine.h"
#include "engine/random/random.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "halvex/mediation/hx_ad_unit.h"
#include "halvex/mediation/hx_ad_unit_container.h"
#include "platform/ads/house_ad_network.h"

namespace halvex {
namespace {

TEST(HXAdUnit, RemoteTextsParseByTheUnitPattern) {
  struct Case {
    const char* text;
    bool valid;
    HXAdType type;
    int prio, timeout;
    const char* unit;
  };
  const Case cases[] = {
      {"RV:2:ANDROID:b", true, HXAdType::Rewarded, 2, -1, "b"},
      {"rv:1:android:a:15", true, HXAdType::Rewarded, 1, 15, "a"},
      {" INT : 3 : IOS : x ", true, HXAdType::Interstitial, 3, -1, "x"},
      {"RV:x:ANDROID:a", false, HXAdType::Rewarded, 0, 0, ""},
      {"RV:1:WINDOWS:a", false, HXAdType::Rewarded, 0, 0, ""},
      {"RV:1:ANDROID:", false, HXAdType::Rewarded, 0, 0, ""},
      // A priority too long for a number is skipped, not sorted first.
      {"RV:99999999999999:ANDROID:a", false, HXAdType::Rewarded, 0, 0, ""},
      // A time-out too long for a number means none.
      {"RV:1:ANDROID:a:99999999999999", true, HXAdType::Rewarded, 1, -1, "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto unit = HXAdUnit::ParseRemote(c.text);
    ASSERT_EQ(unit.has_value(), c.valid);
    if (!c.valid) continue;
    EXPECT_EQ(unit->adType, c.type);
    EXPECT_EQ(unit->prio, c.prio);
    EXPECT_EQ(unit->timeout, c.timeout);
    EXPECT_EQ(unit->unitId, c.unit);
  }
}

struct WaterfallTest : ::testing::Test {
  engine::Engine engine;
  engine::Random random{1};
  engine::Node root{"root", engine};
  std::unique_ptr<platform::HouseAdNetwork> network;
  std::unique_ptr<HXAdUnitContainer> container;
  std::vector<std::pair<double, std::string>> loads;  // when each unit started to load
  double now = 0;

  void Make(std::vector<std::string> ids, int timeout = -1, double loadSeconds = 0.5,
            std::vector<platform::HouseAdUnitSettings> own = {}) {
    platform::HouseAdNetworkSettings settings;
    settings.units = std::move(own);
    settings.loadSeconds = loadSeconds;
    settings.videoSeconds = 5;
    network = std::make_unique<platform::HouseAdNetwork>(settings, random, root);
    std::vector<HXAdUnit> units;
    int prio = 0;
    for (const std::string& id : ids)
      units.push_back(HXAdUnit{id, HXAdType::Rewarded, HXPlatform::Android, prio++, timeout, ""});
    container = std::make_unique<HXAdUnitContainer>(HXAdType::Rewarded, std::move(units), *network);
  }
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) {
      if (loads.empty() && TotalIterations() > 0) loads.emplace_back(now, LastStarted());  // the first load
      const int before = TotalIterations();
      network->Tick(0.1);
      container->Tick(0.1);
      now += 0.1;
      if (TotalIterations() != before) loads.emplace_back(now, LastStarted());
    }
  }
  int TotalIterations() const {
    int total = 0;
    for (const auto& ad : container->AdUnitsOrdered()) total += ad->adIteration();
    return total;
  }
  std::string LastStarted() const {
    for (const auto& ad : container->AdUnitsOrdered())
      if (ad->IsLoading()) return ad->AdUnitId();
    return "";
  }
};

TEST_F(WaterfallTest, FailingUnitsAreRetriedAfterGrowingCappedWaits) {
  Make({"fail-1", "fail-2", "fail-3"});
  container->LoadFirst();
  Run(200);
  // Each pass walks the three units; between passes the wait doubles: 2, 4, 8 ... up to 64 seconds.
  std::vector<double> passStarts;
  for (const auto& [when, unit] : loads)
    if (unit == "fail-1") passStarts.push_back(when);
  ASSERT_GE(passStarts.size(), 6u);
  std::vector<long> gaps;
  for (size_t i = 1; i < passStarts.size(); ++i)
    gaps.push_back(std::lround(passStarts[i] - passStarts[i - 1] - 1.5));
  EXPECT_EQ(gaps[0], 2);
  EXPECT_EQ(gaps[1], 4);
  EXPECT_EQ(gaps[2], 8);
  EXPECT_EQ(gaps[3], 16);
  EXPECT_EQ(gaps[4], 32);
  for (size_t i = 5; i < gaps.size(); ++i) EXPECT_EQ(gaps[i], 64);
  EXPECT_FALSE(container->IsReady());
}

TEST_F(WaterfallTest, AFailureFallsToTheNextUnitAndATimedOutLoadCountsAsAFailure) {
  Make({"fail-a", "slow", "c"}, /*timeout=*/1, /*loadSeconds=*/0.5, {{"slow", 3, true}});
  container->LoadFirst();
  Run(2.2);  // fail-a fails at 0.5 s, slow gives up at 1.5 s, c fills at 2 s
  ASSERT_TRUE(container->IsReady());
  EXPECT_FALSE(container->AdUnitsOrdered()[1]->IsReady());
  EXPECT_TRUE(container->AdUnitsOrdered()[2]->IsReady());
  EXPECT_EQ(loads.size(), 3u);
}

TEST_F(WaterfallTest, ARewardedShowAnswersOnceTrueOnlyAfterTheCountdown) {
  Make({"a"});
  container->LoadFirst();
  Run(1);
  std::vector<bool> answers;
  ASSERT_TRUE(container->Show("AbilityBuff", [&](bool ok) { answers.push_back(ok); }));
  Run(2);
  network->Close();  // early
  EXPECT_EQ(answers, std::vector<bool>{false});
  Run(1);  // refilled from the top after the close
  ASSERT_TRUE(container->Show("AbilityBuff", [&](bool ok) { answers.push_back(ok); }));
  Run(6);
  network->overlay()->Find("adCloseBtn")->GetComponent<engine::Button>()->Tap();
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  EXPECT_FALSE(container->Show("x", [&](bool ok) { answers.push_back(ok); }));  // nothing loaded yet
}

}  // namespace
}  // namespace halvex

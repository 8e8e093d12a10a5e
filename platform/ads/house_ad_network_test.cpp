#include "platform/ads/house_ad_network.h"

#include <gtest/gtest.h>

#include "engine/loop/engine.h"
#include "engine/random/random.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace platform {
namespace {

struct HouseAdNetworkTest : ::testing::Test {
  engine::Engine engine;
  engine::Random random{7};
  engine::Node root{"root", engine};
  std::vector<std::string> events;
  std::unique_ptr<HouseAdNetwork> network;
  std::vector<engine::Subscription> subs;

  void Make(HouseAdNetworkSettings settings) {
    network = std::make_unique<HouseAdNetwork>(std::move(settings), random, root);
    auto note = [this](const char* what) {
      return [this, what](const std::string& unit, auto&&...) {
        events.push_back(std::string(what) + ":" + unit);
      };
    };
    subs.push_back(network->OnLoaded.Subscribe(note("loaded")));
    subs.push_back(network->OnLoadFailed.Subscribe(note("failed")));
    subs.push_back(network->OnDisplayed.Subscribe(note("displayed")));
    subs.push_back(network->OnDisplayFailed.Subscribe(note("displayFailed")));
    subs.push_back(network->OnRewarded.Subscribe(note("rewarded")));
    subs.push_back(network->OnClosed.Subscribe(note("closed")));
    subs.push_back(
        network->OnImpression.Subscribe([this](const std::string& unit, const HouseAdImpression& i) {
          events.push_back("impression:" + unit + ":" + i.networkName + ":" + std::to_string(i.revenue));
        }));
  }
  void TapClose() { network->overlay()->Find("adCloseBtn")->GetComponent<engine::Button>()->Tap(); }
};

TEST_F(HouseAdNetworkTest, AUnitFillsAfterItsLatencyAndPaysWhenTheCountdownEnds) {
  HouseAdNetworkSettings settings;
  settings.networkName = "Arena Ads";
  settings.revenuePerImpression = 0.02;
  settings.loadSeconds = 2;
  settings.videoSeconds = 3;
  Make(settings);
  network->Load("a");
  network->Tick(1.5);
  EXPECT_FALSE(network->IsReady("a"));
  network->Tick(0.5);
  ASSERT_TRUE(network->IsReady("a"));
  network->Show("a");
  EXPECT_TRUE(network->overlay()->activeSelf());
  EXPECT_EQ(network->overlay()->Find("adCountdown")->GetComponent<engine::Text>()->text, "3");
  network->Tick(3);
  // The reward is reported before the player closes the video.
  EXPECT_EQ(events, (std::vector<std::string>{"loaded:a", "displayed:a", "impression:a:Arena Ads:0.020000",
                                              "rewarded:a"}));
  TapClose();
  EXPECT_EQ(events.back(), "closed:a");
  EXPECT_FALSE(network->overlay()->activeSelf());
  EXPECT_FALSE(network->IsReady("a"));  // shown once: it must be loaded again
}

TEST_F(HouseAdNetworkTest, ClosingEarlyReportsNoRewardAndFailUnitsNeverFill) {
  HouseAdNetworkSettings settings;
  settings.loadSeconds = 0.5;
  settings.videoSeconds = 5;
  settings.units.push_back({"fail-x", -1, true});  // the name wins over the setting
  Make(settings);
  network->Load("fail-x");
  network->Load("b");
  network->Tick(1);
  EXPECT_FALSE(network->IsReady("fail-x"));
  network->Show("fail-x");
  network->Show("b");
  network->Tick(4);
  TapClose();
  EXPECT_EQ(events, (std::vector<std::string>{"loaded:b", "failed:fail-x", "displayFailed:fail-x",
                                              "displayed:b", "impression:b:HouseAds:0.000000", "closed:b"}));
}

TEST_F(HouseAdNetworkTest, TheFillRateDrawsFromTheGamesRandomSource) {
  auto run = [this](uint64_t seed) {
    random.Seed(seed);
    events.clear();
    HouseAdNetworkSettings settings;
    settings.loadSeconds = 0;
    settings.fillRate = 0.5;
    Make(settings);
    for (int i = 0; i < 16; ++i) network->Load("u" + std::to_string(i));
    network->Tick(0.1);
    return events;
  };
  const auto first = run(3);
  EXPECT_EQ(first, run(3));
  const auto fills =
      std::count_if(first.begin(), first.end(), [](const std::string& e) { return e.starts_with("loaded"); });
  EXPECT_GT(fills, 0);
  EXPECT_LT(fills, 16);
}

}  // namespace
}  // namespace platform

/*
 * Drives the ad network as a game would, by loading, ticking, showing and tapping, and checks what
 * it reports. The fixture turns the network's events into strings such as "loaded:a" in one list,
 * so a test can compare both content and order. Time passes only when a test calls Tick, and
 * chance comes from a seeded random source, so no test waits or varies between runs. Make has to
 * be called before anything else touches the network.
 */
#include "platform/ads/house_ad_network.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/random/random.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace platform {
namespace {

// Member order matters: members are destroyed in reverse, so the subscriptions go before the
// network, and the network goes before the root and the random source it was given.
struct HouseAdNetworkTest : ::testing::Test {
  engine::Engine engine;
  engine::Random random{7};
  engine::Node root{"root", engine};
  std::vector<std::string> events;
  std::unique_ptr<HouseAdNetwork> network;
  std::vector<engine::Subscription> subs;

  // May be called again within a test. Each network adds its own nodes under the same root, so
  // look them up through the network's accessors rather than by name from the root.
  void Make(HouseAdNetworkSettings settings) {
    network = std::make_unique<HouseAdNetwork>(std::move(settings), random, root);
    auto note = [this](const char* what) {
      // The trailing pack lets one handler fit events with one or two arguments; an error text is
      // accepted but not recorded.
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
    subs.push_back(network->OnClicked.Subscribe(note("clicked")));
    subs.push_back(
        network->OnImpression.Subscribe([this](const std::string& unit, const HouseAdImpression& i) {
          // std::to_string prints six decimals, so a revenue of 0.02 is recorded as 0.020000.
          events.push_back("impression:" + unit + ":" + i.networkName + ":" + std::to_string(i.revenue));
        }));
  }
  void TapClose() { Tap(network->overlay()->Find("adCloseBtn")); }
  // Goes through the button, so the click subscriptions made in the network's constructor are
  // tested too.
  static void Tap(engine::Node* node) { node->GetComponent<engine::Button>()->Tap(); }
};

TEST_F(HouseAdNetworkTest, AUnitFillsAfterItsLatencyAndPaysWhenTheCountdownEnds) {
  HouseAdNetworkSettings settings;
  settings.networkName = "Arena Ads";
  settings.revenuePerImpression = 0.02;
  settings.loadSeconds = 2;
  settings.videoSeconds = 3;
  Make(settings);
  network->Load("a");
  // Leaves 0.5 of the 2 seconds, which the next Tick uses up exactly.
  network->Tick(1.5);
  EXPECT_FALSE(network->IsReady("a"));
  network->Tick(0.5);
  ASSERT_TRUE(network->IsReady("a"));
  network->Show("a");
  EXPECT_TRUE(network->overlay()->activeSelf());
  // Read before any Tick, so it shows that Show itself writes the first number.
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
  // Both loads end in this one Tick. "b" is reported ahead of "fail-x" although it was started
  // second, because reports follow id order.
  network->Tick(1);
  EXPECT_FALSE(network->IsReady("fail-x"));
  network->Show("fail-x");
  network->Show("b");
  // One of the five seconds is left, so closing now must not produce a reward.
  network->Tick(4);
  TapClose();
  EXPECT_EQ(events, (std::vector<std::string>{"loaded:b", "failed:fail-x", "displayFailed:fail-x",
                                              "displayed:b", "impression:b:HouseAds:0.000000", "closed:b"}));
}

TEST_F(HouseAdNetworkTest, TheFillRateDrawsFromTheGamesRandomSource) {
  // Reseeding and clearing the list make each run start alike; without them the second run would
  // go on with later draws and hold the first run's events as well.
  auto run = [this](uint64_t seed) {
    random.Seed(seed);
    events.clear();
    HouseAdNetworkSettings settings;
    settings.loadSeconds = 0;
    settings.fillRate = 0.5;
    Make(settings);
    // Each of these loads takes one draw as it starts, since the units have no settings of their
    // own and the rate is below 1.
    for (int i = 0; i < 16; ++i) network->Load("u" + std::to_string(i));
    network->Tick(0.1);
    return events;
  };
  const auto first = run(3);
  EXPECT_EQ(first, run(3));
  const auto fills =
      std::count_if(first.begin(), first.end(), [](const std::string& e) { return e.starts_with("loaded"); });
  // Both bounds are needed: a rate treated as 0 would fill none of the 16, and one treated as 1
  // would fill them all.
  EXPECT_GT(fills, 0);
  EXPECT_LT(fills, 16);
}

TEST_F(HouseAdNetworkTest, EachFormatShowsInItsOwnPlaceAndOnlyAVideoPays) {
  struct Case {
    HouseAdFormat format;
    const char* node;  // where it is drawn
    bool fullScreen;
  };
  const Case cases[] = {{HouseAdFormat::Interstitial, "adOverlay", true},
                        {HouseAdFormat::AppOpen, "adOverlay", true},
                        {HouseAdFormat::Banner, "adBanner", false},
                        {HouseAdFormat::Mrec, "adMrec", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node);
    events.clear();
    HouseAdNetworkSettings settings;
    settings.loadSeconds = 0.5;
    settings.interstitialSeconds = 2;
    Make(settings);
    network->Load("u", c.format);
    network->Tick(1);
    network->Show("u");
    engine::Node* place = c.format == HouseAdFormat::Banner ? network->banner()
                          : c.format == HouseAdFormat::Mrec ? network->mrec()
                                                            : network->overlay();
    EXPECT_EQ(place->name(), c.node);
    EXPECT_TRUE(place->activeSelf());
    // Also checks the reverse: a banner or rectangle must leave the overlay hidden.
    EXPECT_EQ(network->overlay()->activeSelf(), c.fullScreen);
    EXPECT_EQ(network->IsShowing(), c.fullScreen);
    EXPECT_TRUE(network->IsShowing("u"));
    network->Tick(5);  // past any countdown: nothing is earned
    // A full-screen ad is clicked on its icon, a banner or rectangle anywhere on its own node.
    Tap(c.fullScreen ? network->overlay()->Find("adVideoIcon") : place);
    if (c.fullScreen) {
      // An unfinished video would read "Skip" here; these formats read "Close" from the start.
      EXPECT_EQ(network->overlay()->Find("adCloseText")->GetComponent<engine::Text>()->text, "Close");
      network->Hide("u");  // only the player closes a full-screen ad
      EXPECT_TRUE(place->activeSelf());
      TapClose();
    } else {
      network->Hide("u");
    }
    EXPECT_FALSE(place->activeSelf());
    // The exact list also proves what is absent: no reward, and a single close, so the earlier
    // Hide on a full-screen ad reported nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"loaded:u", "displayed:u", "impression:u:HouseAds:0.000000",
                                                "clicked:u", "closed:u"}));
  }
}

TEST_F(HouseAdNetworkTest, ABannerTakesThePlaceOfTheOneOnScreenAndRunsBesideAVideo) {
  HouseAdNetworkSettings settings;
  settings.loadSeconds = 0;
  Make(settings);
  network->Load("b1", HouseAdFormat::Banner);
  network->Load("b2", HouseAdFormat::Banner);
  network->Load("v");
  network->Tick(0.1);
  network->Show("b1");
  network->Show("v");
  // The video is still playing, so this shows that the check for another running ad does not apply
  // to banners.
  network->Show("b2");
  EXPECT_TRUE(network->IsShowing("b2"));
  EXPECT_FALSE(network->IsShowing("b1"));
  EXPECT_TRUE(network->IsShowing("v"));
  // Looks only for the presence of the close, not for its position among the other events.
  EXPECT_NE(std::find(events.begin(), events.end(), "closed:b1"), events.end());
}

TEST_F(HouseAdNetworkTest, WithoutConsentFillsAreNonPersonalisedAndNoUserIdIsKept) {
  struct Case {
    bool consent, doNotSell;
    bool personalised;
  };
  // All four combinations are listed; only consent without the do-not-sell flag allows
  // personalised ads.
  const Case cases[] = {
      {true, false, true}, {false, true, false}, {true, true, false}, {false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.consent << c.doNotSell);
    engine::LogCapture log;
    HouseAdNetworkSettings settings;
    settings.loadSeconds = 0;
    Make(settings);
    std::vector<HouseAdImpression> impressions;
    // This handler refers to the local list of this pass, so it must stay last in subs for the
    // pop_back below to remove it before that list is gone.
    subs.push_back(network->OnImpression.Subscribe(
        [&](const std::string&, const HouseAdImpression& i) { impressions.push_back(i); }));
    // Consent is set before the id, because SetUserId discards an id that arrives while ads are
    // not personalised.
    network->SetUserConsent(c.consent);
    network->SetDoNotSell(c.doNotSell);
    network->SetUserId("device-1");
    EXPECT_EQ(network->Personalised(), c.personalised);
    EXPECT_EQ(network->userId(), c.personalised ? "device-1" : "");
    network->Load("i", HouseAdFormat::Interstitial);
    network->Tick(0.1);
    network->Show("i");
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_EQ(impressions[0].personalised, c.personalised);
    EXPECT_EQ(impressions[0].creativeId.starts_with("house-np-"), !c.personalised);
    // The brackets matter: they match the way the log line encloses the word.
    EXPECT_EQ(log.Contains("(non-personalised)"), !c.personalised);
    // A later refusal forgets the id at once.
    network->SetDoNotSell(true);
    EXPECT_EQ(network->userId(), "");
    subs.pop_back();
  }
}

}  // namespace
}  // namespace platform

// The two analytics services' adapters: their name rules, the events kept until the player's consent
// and what becomes of them, and the two lifetime trackers' stored numbers.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/store/memory_pref_store.h"
#include "halvex/analytics/hx_analytics.h"
#include "halvex/analytics/hx_app_events_adapter.h"
#include "halvex/analytics/hx_game_events_adapter.h"
#include "halvex/analytics/hx_ltv_measurement.h"
#include "halvex/consent/hx_gdpr_manager.h"
#include "halvex/remote_config/hx_remote_config_manager.h"
#include "platform/platform.h"

namespace halvex {
namespace {

// One input goes through three rules. "Items:Equip:gold-sword" is unchanged as a game event name,
// loses only its dash as a game field, and loses colons and dash in the app service. Empty text
// becomes "ND" for the game service but stays empty for the app service.
TEST(HXAnalyticsServices, EachServiceHasItsOwnNameRules) {
  const struct {
    const char* in;
    const char* game;
    const char* gameField;
    const char* app;
  } cases[] = {
      {"Level Up", "Level_Up", "Level_Up", "Level_Up"},
      {"", "ND", "ND", ""},
      {"OpenPanel:Options", "OpenPanel:Options", "OpenPanel:Options", "OpenPanel_Options"},
      {"Items:Equip:gold-sword", "Items:Equip:gold-sword", "Items:Equip:gold_sword",
       "Items_Equip_gold_sword"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HXGameEventsAdapter::ServiceName(c.in), c.game) << c.in;
    EXPECT_EQ(HXGameEventsAdapter::FieldName(c.in), c.gameField) << c.in;
    EXPECT_EQ(HXAppEventsAdapter::ServiceName(c.in), c.app) << c.in;
  }
}

// Sets up one run with preferences in memory and both adapters subscribed but undecided. The
// constructor body runs after all members exist, so the platform is in place before any adapter is
// created.
struct AnalyticsRun {
  engine::Engine engine;
  engine::MemoryPrefStore prefs;
  engine::LogCapture log;
  platform::Platform services{engine::Settings{}, std::filesystem::path(), nullptr};

  // `first` runs before the adapters exist: what it subscribes hears each event before them.
  explicit AnalyticsRun(const std::function<void()>& first = {}) {
    // Set before any module is created, so what they read and write goes to this run's memory
    // store.
    engine.SetPrefStore(&prefs);
    if (first) first();
    // Decide reaches this manager through Existing(), which relies on it having been created here.
    HXGDPRManager::Instance();
    HXGameEventsAdapter::Instance();
    HXAppEventsAdapter::Instance();
  }
  // The consent flow has ended with `status`: the analytics module and its adapters start.
  void Decide(HXGDPRStatus status) {
    // The answer has to be stored before the start, since each adapter reads the analytics consent
    // once while it initializes.
    HXGDPRManager::Existing()->GdprStatus() = status;
    HXAnalyticsManager::Instance()->Initialize();
  }
  // Counts journal lines, not occurrences: a line holding the text twice adds one. Both services
  // write to the same journal, so a text that names no service can match once for each of them.
  size_t Lines(std::string_view text) {
    size_t n = 0;
    for (const auto& line : services.journal().Lines()) n += line.find(text) != std::string::npos;
    return n;
  }
};

// Follows each kind of event through both adapters, first two that are kept and then several sent
// after consent, and checks how each service words them.
TEST(HXAnalyticsServices, EventsBeforeConsentAreKeptThenDeliveredWithTheirSigns) {
  AnalyticsRun run;
  HXAnalytics::NewDesignEvent("Level Up", 3);
  // The dash in "-1.000" must survive because the text parses as a number, while the dash in the
  // field name "Resource-Name" must not. Both services then write the same fields, hence two
  // matching lines.
  HXAnalytics::NewDesignEvent("Resource",
                              HXEventFields{{"Amount", std::string("-1.000")}, {"Resource-Name", 1}});
  EXPECT_TRUE(run.services.journal().Lines().empty()) << "nothing goes out before the player's answer";
  run.Decide(HXGDPRStatus::FullyAccepted());
  EXPECT_EQ(run.Lines(R"("service":"game_events","kind":"design","name":"Level_Up")"), 1u);
  EXPECT_EQ(run.Lines(R"("service":"app_events","kind":"event","name":"DesignEvent_Level_Up")"), 1u);
  EXPECT_EQ(run.Lines(R"("Amount":"-1.000","Resource_Name":1)"), 2u) << "names adapted, numbers as given";
  // No value is passed, so the default 0 appears as 0.0 in the game service's line. The empty note
  // turns into "ND" there and stays empty in the app service.
  HXAnalytics::NewDesignEvent("Items",
                              HXEventFields{{"item", std::string("gold sword-2")}, {"note", std::string()}});
  EXPECT_EQ(run.Lines(R"("service":"game_events","kind":"design","name":"Items","value":0.0,)"
                      R"("fields":{"item":"gold_sword_2","note":"ND"})"),
            1u);
  EXPECT_EQ(run.Lines(R"("fields":{"item":"gold sword-2","note":""})"), 1u)
      << "the app service takes values as given";
  // The game service gets one field for each part plus the score; the app service gets the same
  // data as a single text joined with semicolons.
  HXAnalytics::NewProgressionEvent(LevelStatus::Complete, "Bronze", "drunkard", 42);
  EXPECT_EQ(run.Lines(R"("progression01":"Bronze","progression02":"drunkard","score":42)"), 1u);
  EXPECT_EQ(run.Lines(R"("name":"Complete","fields":{"level_name":"Bronze;drunkard;42"})"), 1u);
  // Neither Dismissed nor AppOpen is in the game service's ad vocabulary, so it receives a design
  // event with value 0.0. The colons are kept there and become underscores in the app service.
  HXAnalytics::NewAdEvent(AdAction::Dismissed, AdType::AppOpen, "house", "title");
  EXPECT_EQ(run.Lines(R"("name":"Ad:Dismissed:AppOpen","value":0.0,"fields":{"sdkNetwork":"house"})"), 1u);
  EXPECT_EQ(run.Lines(R"("name":"Ad_Dismissed_AppOpen","fields":{"sdkNetwork":"house"})"), 1u);
  HXAnalytics::NewAdImpression({"house_mediation", "House Ads", "rv-a", "Rewarded", 0.012});
  EXPECT_EQ(run.Lines(R"("service":"app_events","kind":"ad_impression","name":"ad_impression")"), 1u);
  EXPECT_EQ(run.Lines(R"("ad_platform":"house_mediation","ad_source":"House Ads","ad_unit_name":"rv-a",)"
                      R"("ad_format":"Rewarded","value":0.012,"currency":"USD")"),
            1u);
  // The impression also counted towards the lifetime value: the store was empty before, so the
  // total equals this single revenue.
  EXPECT_EQ(run.prefs.GetString("hx_ltv"), "0.012");
}

// Only the analytics answer is refused, the rest stays accepted. The first event is dropped from
// the queue when the adapters decide, the second is turned away on delivery, and both services are
// told to stop collecting.
TEST(HXAnalyticsServices, AnAnalyticsRefusalDropsTheKeptEventsAndEveryLaterOne) {
  AnalyticsRun run;
  HXAnalytics::NewDesignEvent("HardwareInfo", 0);
  HXGDPRStatus status = HXGDPRStatus::FullyAccepted();
  status.AnalyticsAccepted = false;
  run.Decide(status);
  HXAnalytics::NewDesignEvent("OpenPanel:Options", 0);
  EXPECT_TRUE(run.services.journal().Lines().empty());
  EXPECT_FALSE(run.services.gameAnalytics().CollectionEnabled());
  EXPECT_FALSE(run.services.appAnalytics().CollectionEnabled());
}

TEST(HXAnalyticsServices, AnalyticsSwitchedOffDropsTheKeptEventsAndHoldsNobody) {
  AnalyticsRun run;
  HXAnalytics::NewDesignEvent("HardwareInfo", 0);
  // The key is the analytics module's own kRemoteConfigKey; 0 switches the module off, so full
  // consent below must not bring the kept event back.
  HXRemoteConfigManager::Instance()->OverrideDefaultValue("HXAnalytics", 0);
  run.Decide(HXGDPRStatus::FullyAccepted());
  EXPECT_EQ(HXGameEventsAdapter::Existing()->PendingCount(), 0u);
  // A switched-off module still has to report completion, otherwise whatever waits on it would
  // stay blocked.
  EXPECT_EQ(HXAnalyticsManager::Existing()->GetInitializationStatus(), InitializationStatus::COMPLETED);
  HXAnalytics::NewDesignEvent("OpenPanel:Options", 0);
  EXPECT_TRUE(run.services.journal().Lines().empty());
}

// With a bound of 512, 522 events are raised with values 0 to 521. The ten oldest, 0 to 9, are
// pushed out, so 9.0 must be absent and 10.0 is the first one delivered.
TEST(HXAnalyticsServices, TheKeptEventsAreBoundedOldestFirstOut) {
  AnalyticsRun run;
  const size_t bound = HXGameEventsAdapter::kMaxPending;
  for (size_t i = 0; i < bound + 10; ++i) HXAnalytics::NewDesignEvent("Tick", static_cast<float>(i));
  EXPECT_EQ(HXGameEventsAdapter::Existing()->PendingCount(), bound);
  EXPECT_TRUE(run.log.Contains("the oldest are dropped"));
  run.Decide(HXGDPRStatus::FullyAccepted());
  // Matches the game service alone, because the app service names the same event
  // "DesignEvent_Tick".
  EXPECT_EQ(run.Lines(R"("name":"Tick")"), bound);
  EXPECT_EQ(run.Lines(R"("name":"Tick","value":9.0)"), 0u);
  EXPECT_EQ(run.Lines(R"("name":"Tick","value":10.0)"), 1u);
}

TEST(HXAnalyticsServices, AThrowingReceiverLeavesTheServicesTheirEvents) {
  // Declared before the run because the run's constructor already assigns it through the lambda.
  engine::Subscription thrower;
  AnalyticsRun run([&] {
    thrower = HXAnalytics::Callbacks()->OnSendDesignEventDictio.Subscribe(
        [](const std::string&, const HXEventFields&, float) { throw std::runtime_error("broken"); });
  });
  // Consent is settled first, so the event below goes straight to the services while the throwing
  // receiver, subscribed ahead of both adapters, is called before them.
  run.Decide(HXGDPRStatus::FullyAccepted());
  HXAnalytics::NewDesignEvent("GdprResult", HXEventFields{{"AnalyticsAccepted", true}}, 0);
  // The name contains no character that either rule replaces, so both services write it alike and
  // two lines match.
  EXPECT_EQ(run.Lines(R"("name":"GdprResult")"), 2u);
  EXPECT_TRUE(run.log.Contains("broken"));
}

TEST(HXAnalyticsServices, TheLifetimeValueIsInvariantTextAndRefusesWhatIsNotARevenue) {
  AnalyticsRun run;
  // Starts at a value no total can take, so the later check proves that the callback ran.
  double heard = -1;
  auto sub = HXLTVMeasurement::OnNewRevenueTracked().Subscribe([&](double total) { heard = total; });
  EXPECT_EQ(HXLTVMeasurement::GetLtv(), "0");
  // 0.5, 0.75 and their sum 1.25 are exact in binary, so the stored text can be compared
  // literally.
  HXLTVMeasurement::AddRevenue(0.5);
  HXLTVMeasurement::AddRevenue(0.75);
  EXPECT_EQ(run.prefs.GetString("hx_ltv"), "1.25");
  EXPECT_DOUBLE_EQ(heard, 1.25);
  // NaN and a negative amount must leave the total at 1.25 instead of spoiling or lowering it.
  HXLTVMeasurement::AddRevenue(std::nan(""));
  HXLTVMeasurement::AddRevenue(-3);
  EXPECT_DOUBLE_EQ(HXLTVMeasurement::GetLtvValue(), 1.25);
  run.prefs.SetString("hx_ltv", "1,25");  // a comma culture's text is no number here
  // The whole text is refused: the result is 0, not the 1 that a parser stopping at the comma
  // would give.
  EXPECT_DOUBLE_EQ(HXLTVMeasurement::GetLtvValue(), 0);
}

}  // namespace
}  // namespace halvex

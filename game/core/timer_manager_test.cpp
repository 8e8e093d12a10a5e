// The trusted clock against the in-process publisher (its clock is the device clock) and against
// scripted failures: what it stores, when it retries, and how focus changes and midnight reach it.
#include "game/core/timer_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devserver/in_process_http.h"
#include "devserver/publisher_api.h"
#include "engine/net/fake_http.h"
#include "game/core/data_ctrl.h"
#include "game/testing/scenario.h"

namespace game {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

constexpr const char* kHost = "http://publisher.local";
// Must stay kHost followed by TimerManager::SERVER_PATH: requests are counted by comparing the
// whole address.
constexpr const char* kTimeUrl = "http://publisher.local/v1/abtests/time";

struct TimerTest : ::testing::Test {
  // `game` is declared further down and filled by Start, so this lambda must not run before Start
  // has made it.
  devserver::PublisherApi api{{}, [this] { return game->device.UtcNow(); }};
  devserver::InProcessHttp publisher{api};
  engine::FakeHttp fake;
  // Declared after the web clients, so destroyed before them: Start hands it a pointer to one of
  // them.
  std::unique_ptr<testing::Scenario> game;
  int initialized = 0;
  int daysPassed = 0;
  std::vector<TimeSpan> skipped;
  std::vector<engine::Subscription> subscriptions;

  // Sets the device's zone to UTC, so that expected times are the server's plus 25 hours and
  // nothing else, and subscribes before StartInTitle so that the events of the first fetch are
  // counted.
  void Start(engine::Http& http, DateTime utcNow = DateTime(2024, 3, 7, 12, 0, 0, DateTimeKind::Utc)) {
    GameOptions options;
    options.http = &http;
    options.settings.apiHost = kHost;
    game = std::make_unique<testing::Scenario>(options);
    game->device.SetUtcOffset(TimeSpan());
    game->device.SetUtcNow(utcNow);
    subscriptions.push_back(TimerManager::OnTimerInitialized.Subscribe([this] { ++initialized; }));
    subscriptions.push_back(TimerManager::OnDayPassed.Subscribe([this] { ++daysPassed; }));
    subscriptions.push_back(
        TimerManager::OnTimeSkipped.Subscribe([this](TimeSpan s) { skipped.push_back(s); }));
    game->StartInTitle();
  }

  TimerManager& timer() { return *TimerManager::Instance; }
  std::string Pref(const char* key) { return game->prefs().GetString(key); }
  size_t TimeRequests() const {
    size_t count = 0;
    for (const auto& request : fake.sent()) count += request.url == kTimeUrl;
    return count;
  }
  static std::string Reply(const char* iso) {
    return std::string(R"({"timestamp":"0","iso8601":")") + iso + "\"}";
  }
};

TEST_F(TimerTest, TheFirstFetchStoresTheTrustedTimeTwiceAndReportsANewDay) {
  Start(publisher);
  game->Frames(2);
  ASSERT_TRUE(timer().HasInitialized());
  EXPECT_EQ(timer().FetchTime(), DateTime(2024, 3, 7, 12, 0, 0));
  // 12:00 on 7 March plus the 25 hours of kServerOffsetHours; FetchTime above keeps the server's
  // time without them.
  EXPECT_EQ(Pref("LastConnexion"), "03/08/2024 13:00:00");
  EXPECT_EQ(Pref("InstallDate"), "03/08/2024 13:00:00");
  EXPECT_TRUE(timer().dayPassedOnStart);
  EXPECT_EQ(initialized, 1);
  EXPECT_EQ(daysPassed, 1);
  // On a first run Initialized stores the current time as LastConnexion before it calls
  // CheckIfTimeSkipped, so the time away comes out as zero.
  EXPECT_TRUE(skipped.empty());
}

TEST_F(TimerTest, FocusRegainsRefetchButTheClockTicksOnceASecond) {
  Start(publisher);
  game->Frames(2);
  for (int i = 0; i < 3; ++i) {
    game->engine().SetFocus(false);
    game->engine().SetFocus(true);
    game->Frames(1);
  }
  game->Frames(3);  // the last fetch's answer; each regain replaced the fetch before it
  const DateTime synced = timer().CurrentTime();
  game->Seconds(5);
  EXPECT_EQ(timer().CurrentTime() - synced, TimeSpan::FromSeconds(5));
  EXPECT_EQ(Pref("LastConnexion"), "03/08/2024 13:00:05");
  // One success at the start and one after the last regain: the fetches of the earlier regains
  // were stopped before their answer was used.
  EXPECT_EQ(initialized, 2);
  // The install date stays the first trusted time.
  EXPECT_EQ(Pref("InstallDate"), "03/08/2024 13:00:00");
}

TEST_F(TimerTest, TimeInTheBackgroundIsReportedFromTwoMinutesOn) {
  Start(publisher);
  game->Frames(2);
  struct Away {
    double seconds;
    bool reported;
  };
  // Either side of the 120 s that kSkipMinutes makes. Both rounds share one game, which works
  // because each successful fetch rewrites LastConnexion, so the second round measures only its
  // own 180 s.
  for (const Away away : {Away{90, false}, Away{180, true}}) {
    SCOPED_TRACE(away.seconds);
    skipped.clear();
    game->engine().SetFocus(false);
    // The window keeps running in the background: frames pass, the stored last connection does not.
    game->Seconds(away.seconds);
    game->engine().SetFocus(true);
    game->Frames(2);
    EXPECT_EQ(timer().timeSkipped, away.reported);
    ASSERT_EQ(skipped.size(), away.reported ? 1u : 0u);
    if (away.reported) {
      EXPECT_GE(skipped[0], TimeSpan::FromSeconds(away.seconds));
      EXPECT_LT(skipped[0], TimeSpan::FromSeconds(away.seconds + 1));
      EXPECT_EQ(timer().TimeSkipped, skipped[0]);
    }
  }
}

TEST_F(TimerTest, MidnightWhileRunningIsOneDayPassedEvenAtTheYearsEnd) {
  // Trusted time: server + 25 h = 31 December, 23:59:57.
  Start(publisher, DateTime(2024, 12, 30, 22, 59, 57, DateTimeKind::Utc));
  game->Frames(2);
  // The fetch at the start has already raised OnDayPassed once.
  daysPassed = 0;
  game->Seconds(2.5);
  EXPECT_EQ(daysPassed, 0);
  // Two ticks so far gave 23:59:59. Three more lead to 00:00:02, and only the first of them
  // changes the date, so the event comes once.
  game->Seconds(3);
  EXPECT_EQ(daysPassed, 1);
  EXPECT_EQ(timer().CurrentTime().Year(), 2025);
  EXPECT_EQ(Pref("LastConnexion"), "01/01/2025 00:00:02");
}

TEST_F(TimerTest, ADeviceClockJumpAsksTheServerAgain) {
  Start(publisher);
  game->Frames(2);
  daysPassed = 0;
  // The publisher shares this clock, so the jump moves its answer too: 7 March 12:00 plus 24 and
  // 25 hours is 9 March 13:00. The next tick sees a drift of about 86400 s, far over
  // kClockJumpSeconds, and starts a fetch.
  game->device.Advance(TimeSpan::FromHours(24));
  game->Seconds(1.1);
  EXPECT_EQ(daysPassed, 1);
  EXPECT_EQ(Pref("LastConnexion").substr(0, 10), "03/09/2024");
  // The fetch came while the tick ran: still one tick.
  const DateTime synced = timer().CurrentTime();
  game->Seconds(5);
  EXPECT_EQ(timer().CurrentTime() - synced, TimeSpan::FromSeconds(5));
}

TEST_F(TimerTest, EachFailureIsLoggedAndRetriedAfterItsWait) {
  struct Case {
    const char* name;
    engine::HttpResponse reply;
    const char* line;
    double retrySeconds;
  };
  // A retry time of 0 marks the replies that arrive but cannot be parsed: FetchTimeOnServer asks
  // again at once, without the 2 s wait.
  const Case cases[] = {
      {"connection error", engine::FakeHttp::Failure(engine::HttpResult::ConnectionError, "refused"),
       "check internet connection : ConnectionError", 2},
      {"error page", engine::FakeHttp::Status(503), "check internet connection : ProtocolError", 2},
      {"empty body", engine::FakeHttp::Ok(""), "check internet connection : EMPTY_STRING", 2},
      {"empty date", engine::FakeHttp::Ok(Reply("")), "==Error when parsing time", 0},
      {"no JSON", engine::FakeHttp::Ok("<html>"), "==Error when parsing time", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake = engine::FakeHttp();
    fake.Respond("GET", kTimeUrl, c.reply);
    fake.Always("GET", kTimeUrl, engine::FakeHttp::Ok(Reply("2024-03-07T12:00:00.000Z")));
    Start(fake);
    game->Frames(2);
    EXPECT_TRUE(game->log.Contains(c.line));
    if (c.retrySeconds > 0) {
      EXPECT_FALSE(timer().HasInitialized());
      game->Seconds(c.retrySeconds - 0.1);
      EXPECT_EQ(TimeRequests(), 1u);
      game->Seconds(0.2);
    }
    EXPECT_EQ(TimeRequests(), 2u);
    game->Frames(2);
    EXPECT_TRUE(timer().HasInitialized());
    EXPECT_EQ(TimerManager::servCallCounter, 0);
    // Destroying the game clears TimerManager::Instance and leaves no game using `fake` when the
    // next round replaces it.
    game.reset();
  }
}

TEST_F(TimerTest, AfterTenFailuresTheClockGivesUpUntilAFocusRegainOrTheNextMinute) {
  fake.Always("GET", kTimeUrl, engine::FakeHttp::Failure(engine::HttpResult::ConnectionError, "down"));
  Start(fake);
  // Attempts start 2 s apart, the tenth at about 18 s. Its wait ends at about 20 s, where the
  // spent counter makes StartFetchTimeCor give up.
  game->Seconds(30);
  EXPECT_EQ(TimeRequests(), 10u);
  EXPECT_EQ(game->log.Count("==Couldn't connect to server after 10 tries, stopping server calls"), 1u);
  EXPECT_FALSE(timer().HasInitialized());

  // A minute after giving up: one more attempt.
  game->Seconds(62);
  // That attempt comes at about 80 s and fails with the counter back at ten, so the next is due
  // near 142 s, well after this point at about 92 s.
  EXPECT_EQ(TimeRequests(), 11u);

  // The network is back at the next focus regain.
  fake.Respond("GET", kTimeUrl, engine::FakeHttp::Ok(Reply("2024-03-07T12:00:00.000Z")));
  // The regain finds the counter at maxServerCall, resets it to 0 and stops the pending retry, so
  // the twelfth request goes out without waiting for the minute to end.
  game->engine().SetFocus(false);
  game->engine().SetFocus(true);
  game->Frames(2);
  EXPECT_EQ(TimeRequests(), 12u);
  EXPECT_TRUE(timer().HasInitialized());
  EXPECT_TRUE(timer().Ticking());
}

}  // namespace
}  // namespace game

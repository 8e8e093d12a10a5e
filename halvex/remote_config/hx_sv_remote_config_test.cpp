// The fetch at start and the network fetch over one data folder: the cache applied before any request,
// the A/B test's life over sessions, broken and hostile answers, and what reaches the log.

#include "halvex/remote_config/hx_sv_remote_config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/device/scripted_device.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/net/fake_http.h"
#include "engine/store/memory_pref_store.h"
#include "halvex/analytics/hx_analytics.h"
#include "halvex/analytics/hx_analytics_manager.h"
#include "halvex/analytics/hx_game_events_adapter.h"
#include "halvex/core/hx_core.h"
#include "halvex/mmp/hx_mmp.h"
#include "halvex/remote_config/hx_remote_config_cache.h"
#include "halvex/remote_config/hx_remote_config_manager.h"
#include "halvex/remote_config/hx_sv_remote_config_network_attribution.h"
#include "platform/platform.h"

namespace halvex {
namespace {

// The loopback host matters: the last RemoteRun test expects the digest warning to be absent here
// and present once the host is remote.example.
constexpr const char* kHost = "http://127.0.0.1:18080";
constexpr const char* kAddress = "http://127.0.0.1:18080/v1/abtests/io.arenhold.game";

// Builds a two-node answer: a CONFIG node named base and a running ABTEST node that sets
// PremiumDailyGems. The extra text is spliced in right after the status member, so it has to begin
// with a comma to keep the JSON valid.
std::string Answer(const std::string& testId, const std::string& testName, int gems,
                   const std::string& extra = "") {
  return R"([{"id":"1","type":"CONFIG","name":"base","params":{"WindUpDuration":0.8}},)"
         R"({"id":")" +
         testId + R"(","type":"ABTEST","name":")" + testName + R"(","status":"RUNNING")" + extra +
         R"(,"params":{"PremiumDailyGems":)" + std::to_string(gems) + "}}]";
}

// Binary mode keeps the bytes as they are on disk, which the byte-for-byte comparison relies on. A
// file that does not exist reads as the empty text.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One installed game over several launches. The folder, device clock, preferences and fake HTTP
// live as long as the test, while Start and Stop build and tear down the services and the engine
// around them. The engine is declared last, so it is also destroyed first.
struct RemoteRun : ::testing::Test {
  // The process id keeps test processes running side by side apart. Tests within one process share
  // the folder, which is why the constructor empties it first.
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("arenhold-remote-" + std::to_string(::getpid()));
  engine::ScriptedDevice device;
  engine::MemoryPrefStore prefs;
  engine::FakeHttp http;
  engine::LogCapture log;
  engine::Settings settings;
  std::unique_ptr<platform::Platform> services;
  std::vector<std::string> sent;  // design events, with their field names
  std::vector<engine::Subscription> listening;
  std::unique_ptr<engine::Engine> engine;

  RemoteRun() {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    settings.apiHost = kHost;
    settings.signingSecret = "0123456789abcdef";
    settings.attributionEventToken = "tok-attr";
    // The fixed clock makes the stored join date predictable: a test joined in the first second is
    // written as 03/07/2024 12:00:00.
    device.SetUtcNow(engine::DateTime(2024, 3, 7, 12, 0, 0, engine::DateTimeKind::Utc));
  }
  ~RemoteRun() override {
    // The engine has to quit before its folder is removed and before the secrets registered with
    // the shared log are forgotten, or they would carry over into the next test.
    Stop();
    engine::Log::ClearSecrets();
    std::filesystem::remove_all(folder);
  }

  void Start() {
    // The services are built anew from the settings at each start, so a test changes settings
    // between Stop and Start.
    services = std::make_unique<platform::Platform>(settings, folder, &device);
    engine = std::make_unique<engine::Engine>();
    engine->SetPrefStore(&prefs);
    engine->SetDevice(&device);
    engine->SetHttp(&http);
    engine->RegisterScene(0, "Title", [](engine::Scene& scene) {
      scene.root().AddChild("HXRemoteConfigManager").AddComponent<HXRemoteConfigManager>();
      scene.root().AddChild("HXSVRemoteConfig").AddComponent<HXSVRemoteConfig>();
      scene.root()
          .AddChild("HXSVRemoteConfigNetworkAttribution")
          .AddComponent<HXSVRemoteConfigNetworkAttribution>();
      scene.root().AddChild("HXCore").AddComponent<HXCore>();
      scene.root().AddChild("HXAnalyticsManager").AddComponent<HXAnalyticsManager>();
      scene.root().AddChild("HXGameEventsAdapter").AddComponent<HXGameEventsAdapter>();
    });
    engine->LoadScene(0);
    // What the game's analytics were asked to send: the services themselves wait for a consent this
    // tree does not run.
    if (HXAnalyticsCallbacks* analytics = HXAnalytics::Callbacks()) {
      // Drops the events of the previous run, so the event counts concern the current one.
      // Subscribing follows LoadScene because the callbacks may not exist earlier.
      sent.clear();
      listening.push_back(analytics->OnSendDesignEventSimple.Subscribe(
          [this](const std::string& id, float) { sent.push_back(id); }));
      listening.push_back(analytics->OnSendDesignEventDictio.Subscribe(
          [this](const std::string& id, const HXEventFields& fields, float) {
            // Field names are put in quotes and their values left out, so a search for a quoted
            // name finds a field and not a part of the event id.
            std::string line = id;
            for (const auto& field : fields) line += " \"" + std::string(field.first) + "\"";
            sent.push_back(std::move(line));
          }));
    }
  }
  // Steps the engine until its clock has moved by the given time, with the device clock moving
  // alongside. The small tolerance keeps rounding in the summed steps from adding one step too
  // many.
  void Seconds(double seconds) {
    const double end = engine->clock().time + seconds - 1e-9;
    while (engine->clock().time < end) {
      device.Advance(engine::TimeSpan::FromSeconds(engine->fixedStep()));
      engine->Step();
    }
  }
  // Subscriptions go first, while the objects they listen to still exist, and the engine goes
  // before the services. A second call returns early, so the destructor can call it after a test
  // already has.
  void Stop() {
    listening.clear();
    if (!engine) return;
    engine->Quit();
    engine.reset();
    services.reset();
  }
  // One run answered with `body` (status 200) and stopped after two seconds.
  void Session(const std::string& body) {
    // The engine is left up after the two seconds so that a test can inspect the live modules; it
    // calls Stop itself before another run.
    http.Respond("GET", kAddress, engine::FakeHttp::Ok(body));
    Start();
    Seconds(2);
  }
  // The remote-configuration requests sent (the connectivity probe left out).
  std::vector<engine::HttpRequest> Fetches() const {
    // The fake HTTP is never emptied by the fixture, so the list covers all runs of a test and
    // index 0 is the very first fetch.
    std::vector<engine::HttpRequest> fetches;
    for (const auto& request : http.sent()) {
      if (request.url.find("/v1/abtests/") != std::string::npos) fetches.push_back(request);
    }
    return fetches;
  }
  // Lines the services were told (attribution goes straight out) and design events the analytics were
  // asked to send, that hold `fragment`.
  size_t Journal(std::string_view fragment) const {
    // Counts lines, not occurrences: a line holding the fragment twice adds 1. The services must
    // exist, so call this between Start and Stop.
    size_t n = 0;
    for (const auto& line : services->journal().Lines()) n += line.find(fragment) != std::string::npos;
    for (const auto& line : sent) n += line.find(fragment) != std::string::npos;
    return n;
  }
  // Needs a running engine. The tests expect 400 where no remote value applies.
  int Gems() const { return HXRemoteConfigManager::Existing()->GetIntValue("PremiumDailyGems"); }
  std::string CachedTest(const char* member) const {
    // Reads the file rather than the live cache, so it proves what was saved. The result is empty
    // when no ABTEST node is stored, and a question mark when the node lacks the member.
    const auto cache = nlohmann::json::parse(ReadFile(folder / "remoteConfig.json"));
    for (const auto& node : cache) {
      if (node.value("type", "") == "ABTEST") return node.value(member, std::string("?"));
    }
    return {};
  }
};

// Three runs follow one test through joining, staying and maturing. The clock moves two days and
// then five, which together reach the seven days after which the test ends.
TEST_F(RemoteRun, AnABTestJoinedInSessionOneStaysUntilItMatures) {
  Session(Answer("42", "T42", 500));
  EXPECT_EQ(HXRemoteConfigManager::Existing()->GetFloat("WindUpDuration"), 0.8f);
  EXPECT_EQ(Gems(), 500);
  EXPECT_EQ(CachedTest("name"), "T42");
  EXPECT_EQ(CachedTest("startTs"), "03/07/2024 12:00:00");
  EXPECT_EQ(Journal("RemoteConfigCohort:42"), 1u);
  EXPECT_TRUE(log.Contains("Fetch OK"));
  // Stops the test here on a wrong count, since the next lines index into the list.
  ASSERT_EQ(Fetches().size(), 1u);
  EXPECT_EQ(Fetches()[0].url, kAddress);
  for (const char* header :
       {"Content-Type", "User-Agent", "Authorization", "x-device-id", "x-app-build", "x-os-version"}) {
    EXPECT_NE(engine::FindHeader(Fetches()[0].headers, header), nullptr) << header;
  }
  Stop();

  // Another test answered later: the player stays in T42, which applies from the cache before the answer.
  device.Advance(engine::TimeSpan::FromDays(2));
  http.Respond("GET", kAddress, engine::FakeHttp::Ok(Answer("43", "T43", 700)), 5);
  Start();
  // This short run looks at the value before the answer arrives, so 500 can only have come from
  // the cache.
  Seconds(0.02);
  EXPECT_EQ(Gems(), 500);
  Seconds(2);
  // A value of 700 would mean that T43 had replaced the joined test.
  EXPECT_EQ(Gems(), 500);
  EXPECT_EQ(HXRemoteConfigManager::Existing()->CurrentABTest()->Id, "42");
  // The join date must survive later answers; renewing it at each run would put off maturity
  // without end.
  EXPECT_EQ(CachedTest("startTs"), "03/07/2024 12:00:00");
  EXPECT_EQ(Journal("RemoteConfigCohort"), 0u);
  Stop();

  // Seven days after joining the test has matured: gone from the cache and from the values.
  device.Advance(engine::TimeSpan::FromDays(5));
  Session(Answer("43", "T43", 700));
  // T42 has matured and T43 is not joined in its place, because joining belongs to session 1. The
  // value falls back to 400, while the CONFIG node's 0.8 still applies.
  EXPECT_EQ(Gems(), 400);
  EXPECT_EQ(CachedTest("name"), "");
  EXPECT_FALSE(HXRemoteConfigManager::Existing()->CurrentABTest().has_value());
  EXPECT_EQ(HXRemoteConfigManager::Existing()->GetFloat("WindUpDuration"), 0.8f);
}

TEST_F(RemoteRun, ACanceledTestIsDroppedAtTheNextAnswer) {
  Session(Answer("42", "T42", 500));
  Stop();
  // The canceled node still carries 500 gems, so reading 400 shows that its params are ignored and
  // not merely left unchanged.
  Session(
      R"([{"id":"42","type":"ABTEST","name":"T42","status":"CANCELED","params":{"PremiumDailyGems":500}}])");
  EXPECT_EQ(Gems(), 400);
  EXPECT_EQ(CachedTest("name"), "");
}

// The network fetch of session 1 answers another test: the first stays joined, once.
TEST_F(RemoteRun, SessionOnesTwoFetchesKeepOneJoinedTest) {
  Session(Answer("42", "T42", 500));
  const std::string joined = CachedTest("startTs");
  // Moves the clock so that a rewritten join date would show: it would read 12:03 instead of
  // 12:00.
  device.Advance(engine::TimeSpan::FromMinutes(3));
  http.Respond("GET", std::string(kAddress) + "?network=", engine::FakeHttp::Ok(Answer("77", "T77", 900)));
  bool fetched = false;
  auto done = HXSVRemoteConfigNetworkAttribution::OnDataFetched.Subscribe([&](bool ok) { fetched = ok; });
  // Raised in the same run, so this is still session 1. The space, ampersand and slash exercise
  // the URL encoding, and the two empty members must leave no parameter in the query.
  HXMMP::Callbacks().OnAttributionChanged.Raise(
      HXAttributionInfo{"Ad Net", "c&1", "", "", "tracker", "trk/tok"});
  Seconds(0.1);
  EXPECT_TRUE(fetched);
  ASSERT_EQ(Fetches().size(), 2u);
  EXPECT_EQ(
      Fetches()[1].url,
      std::string(kAddress) + "?network=Ad%20Net&campaign=c%261&trackerName=tracker&trackerToken=trk%2Ftok");
  EXPECT_EQ(CachedTest("name"), "T42");
  EXPECT_EQ(CachedTest("startTs"), joined);
  EXPECT_EQ(Gems(), 500);
  // The journal still holds the report from the start fetch, so a count of 2 would mean that the
  // network fetch had joined a test again.
  EXPECT_EQ(Journal("RemoteConfigCohort"), 1u);
  EXPECT_EQ(Journal("\"ua_cohort\""), 1u);
  EXPECT_FALSE(log.Contains("trk/tok"));
  // The encoded form is checked as well, since masking the raw token alone would leave it readable
  // in a logged address.
  EXPECT_FALSE(log.Contains("trk%2Ftok"));
}

TEST_F(RemoteRun, ABrokenAnswerKeepsTheCacheByteForByte) {
  Session(Answer("42", "T42", 500));
  Stop();
  const std::string cached = ReadFile(folder / "remoteConfig.json");
  // Each case breaks one thing. The cut at 40 characters ends right after the name base, with its
  // object and the list still open. The oversized body is a valid empty list, so its length alone
  // must refuse it, and the 500 answer has a valid body, so its status must.
  const struct {
    const char* what;
    engine::HttpResponse response;
  } cases[] = {
      {"portal page", engine::FakeHttp::Ok("<html><body>Sign in to the hotel wifi</body></html>")},
      {"a bare text", engine::FakeHttp::Ok("\"ok\"")},
      {"cut short", engine::FakeHttp::Ok(Answer("42", "T42", 500).substr(0, 40))},
      {"nested bomb", engine::FakeHttp::Ok(std::string(5000, '[') + std::string(5000, ']'))},
      {"too large", engine::FakeHttp::Ok("[" + std::string(300 * 1024, ' ') + "]")},
      {"server error", engine::FakeHttp::Status(500, "[]")},
      {"no network", engine::FakeHttp::Failure(engine::HttpResult::ConnectionError, "down")},
  };
  for (const auto& c : cases) {
    // Without clearing, a failure logged by an earlier case would satisfy this one.
    log.Clear();
    http.Respond("GET", kAddress, c.response);
    Start();
    Seconds(1);
    EXPECT_TRUE(log.Contains("Fetch KO")) << c.what;
    EXPECT_FALSE(log.Contains("Fetch OK")) << c.what;
    EXPECT_EQ(Gems(), 500) << c.what;
    // Stopping before the file is read includes anything written while the engine quits.
    Stop();
    EXPECT_EQ(ReadFile(folder / "remoteConfig.json"), cached) << c.what;
  }
}

TEST_F(RemoteRun, AnUnreadableCacheReadsAsEmptyWithAWarning) {
  { std::ofstream(folder / "remoteConfig.json") << "{\"base\": {\"type\": \"CONFIG\", \"params\": {"; }
  // The failed request leaves the damaged file as the only possible source of remote values, so
  // 400 shows that nothing was taken from it.
  http.Respond("GET", kAddress, engine::FakeHttp::Failure(engine::HttpResult::ConnectionError, "down"));
  Start();
  Seconds(1);
  EXPECT_TRUE(log.Contains("it reads as empty"));
  EXPECT_EQ(Gems(), 400);
}

// Only registered keys change, only to values of their kind; what is logged carries no control bytes.
TEST_F(RemoteRun, AHostileAnswerTouchesOnlyRegisteredKeysWithValuesOfTheirKind) {
  Session(R"([{"id":"1","type":"CONFIG","name":"evil\u001b[2J","params":{)"
          R"("WindUpDuration":"{\"a\":1}","PremiumDailyGems":-5,"DailyExtraMissionReward":1e12,)"
          R"("UseBalancing":7,"ParryWindowDuration":"0,4","DailyRewardAmount":"1_2\u0007_3",)"
          R"("NotAKey\n[ERROR] forged":1,"ResourceEvents":false}}])");
  HXRemoteConfigManager& table = *HXRemoteConfigManager::Existing();
  // The text holding an object is no number, -5 is refused as a count of gems, and 1e12 exceeds a
  // 32-bit integer, so these three keys keep their values. They match the three refusals counted
  // below.
  EXPECT_EQ(table.GetFloat("WindUpDuration"), 0.5f);
  EXPECT_EQ(table.GetIntValue("PremiumDailyGems"), 400);
  EXPECT_EQ(table.GetIntValue("DailyExtraMissionReward"), 25);
  // A switch written as the number 1 takes any count: keys such as frequencies default to 1 as well.
  EXPECT_TRUE(table.GetBooleanValue("UseBalancing"));
  EXPECT_FALSE(table.GetBooleanValue("ResourceEvents"));
  // The text 0,4 is accepted with its comma read as the decimal separator.
  EXPECT_DOUBLE_EQ(table.GetDoubleValue("ParryWindowDuration"), 0.4);
  EXPECT_EQ(table.GetValueByKey("NotAKey\n[ERROR] forged"), nullptr);
  EXPECT_EQ(log.Count("Remote value refused"), 3u);
  // The answer carries an escape character in the node's name and a bell character in
  // DailyRewardAmount; neither may reach a log line.
  for (const auto& line : log.Lines()) {
    for (char c : line.text) {
      EXPECT_FALSE(c == '\x1b' || c == '\x07') << line.text;
    }
  }
}

TEST_F(RemoteRun, SecretsStayOutOfTheLogAndTheDigestKeyIsWarnedAboutOffLoopback) {
  Session(Answer("42", "T42", 500));
  EXPECT_TRUE(log.Contains("Request sent : curl http://127.0.0.1:18080/v1/abtests/io.arenhold.game -H"));
  EXPECT_TRUE(log.Contains("-H \"Authorization: ***\""));
  EXPECT_FALSE(log.Contains("MD5 digest"));
  // Kept from the first run to search the second run's log: the secret stays the same, so the
  // digest does too.
  const std::string authorization = engine::FindHeader(Fetches().at(0).headers, "Authorization")->value;
  Stop();

  settings.apiHost = "https://remote.example";
  log.Clear();
  http.Respond("GET", "https://remote.example/", engine::FakeHttp::Ok("[]"));
  Start();
  Seconds(1);
  Stop();
  EXPECT_EQ(log.Count("the MD5 digest of the signing secret is sent to remote.example"), 1u);
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.text.find(settings.signingSecret), std::string::npos) << line.text;
    // The header begins with HMAC and a space, 5 characters, and the 32 after them are the MD5
    // digest in hex, used as the key because no API key is set.
    EXPECT_EQ(line.text.find(authorization.substr(5, 32)), std::string::npos) << line.text;
  }
}

// Empty, wordy, negative and NaN members give the default of 7, 1e300 is held at 36500, and the
// fraction in 2.9 is cut off to give 2.
TEST(HXRemoteConfigCache, MaturationDaysReadAsTheDefaultOrAreClamped) {
  const struct {
    nlohmann::ordered_json member;
    int days;
  } cases[] = {{"", 7}, {"3", 3}, {14, 14}, {"soon", 7}, {"-2", 7}, {"1e300", 36500}, {"NaN", 7}, {2.9, 2}};
  for (const auto& c : cases) {
    nlohmann::ordered_json test = {{"type", "ABTEST"}, {"name", "T"}, {"maturationTime", c.member}};
    EXPECT_EQ(HXRemoteConfigCache::MaturationDays(test), c.days) << c.member.dump();
  }
  // A start two days before the end of year 9999 plus 36500 days passes the last date DateTime can
  // hold; the check must still answer instead of overflowing.
  nlohmann::ordered_json test = {
      {"type", "ABTEST"}, {"maturationTime", "1e300"}, {"startTs", "12/30/9999 00:00:00"}};
  EXPECT_TRUE(HXRemoteConfigCache::IsValid(test, engine::DateTime(2024, 3, 7)));
  // Only the start date changes, so the false result comes from the unreadable text.
  test["startTs"] = "not a date";
  EXPECT_FALSE(HXRemoteConfigCache::IsValid(test, engine::DateTime(2024, 3, 7)));
}

}  // namespace
}  // namespace halvex

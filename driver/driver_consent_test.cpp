// The consent flow as a player meets it through the driver: where the window appears, what is stored,
// and what the analytics services hear before and after the answer, also across restarts.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "driver/driver.h"
#include "driver/testing/driver_script.h"

namespace game {
namespace {

using Json = nlohmann::json;

// One player's save folder, shared by successive Run calls: a second Run on the same object is the
// next start of the game and finds what the first one stored. The process id in the name keeps
// parallel test processes apart, and each test needs its own name so that no answer leaks from one
// to another.
struct ConsentRun {
  std::filesystem::path folder;

  explicit ConsentRun(const std::string& name)
      : folder(std::filesystem::temp_directory_path() /
               ("arenhold-consent-" + name + "-" + std::to_string(::getpid()))) {
    // Clears what a crashed run with the same process id may have left, since an old answer would
    // keep the window from appearing.
    std::filesystem::remove_all(folder);
  }
  ~ConsentRun() { std::filesystem::remove_all(folder); }

  DriverOptions Options(const std::string& country = "US") const {
    DriverOptions options;
    options.dataDir = folder;
    options.now = "2024-03-07T12:00:00Z";
    options.tzOffsetMinutes = 0;
    options.culture = "en-US";
    options.publisher.country = country;
    options.remoteOverrides = {{"InputTutorial", "0"}};  // the options button of a player past the tutorial
    return options;
  }

  // One JSON object per answering command.
  std::vector<Json> Run(DriverOptions options, const std::string& script) const {
    return testing::RunDriverScript(std::move(options), script).lines;
  }

  // Reads the events delivered so far, over all starts in this folder. A missing file gives an
  // empty list, so an empty journal also covers the case where nothing was ever written.
  std::vector<Json> Journal() const {
    std::ifstream file(folder / "events.jsonl");
    std::vector<Json> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(Json::parse(line));
    return lines;
  }
  size_t Count(const std::string& service, const std::string& name) const {
    size_t n = 0;
    // The comparison adds 1 or 0. Both keys must be present in each line, because reading a
    // missing key of a const Json object is undefined.
    for (const Json& line : Journal()) n += line["service"] == service && line["name"] == name;
    return n;
  }
};

// Gives -1 for a key that was asked for but has no stored value, which tells "never answered" from
// a stored refusal, 0. The key must be one named in the prefs command that printed this line.
int PrefInt(const Json& prefs, const char* key) {
  return prefs["prefs"][key].contains("value") ? prefs["prefs"][key]["value"].get<int>() : -1;
}

TEST(DriverConsent, InAPrivacyLawCountryTheWindowAsksFirstAndTheKeptEventsFollowTheAnswer) {
  ConsentRun run("fr");
  auto lines = run.Run(run.Options("FR"),
                       "wait 2\nactive GdprWindow\nprefs isGdrpAnswered\ntap gdprConfirmBtn\nwait 1\n"
                       "prefs isGdrpAnswered hasGdprConsent\n");
  // Only active and the two prefs commands answer; a wait or tap that succeeds prints nothing, and
  // a failed one would add a line and break this count.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["active"], true);
  EXPECT_EQ(PrefInt(lines[1], "isGdrpAnswered"), -1);
  EXPECT_EQ(PrefInt(lines[2], "isGdrpAnswered"), 1);
  EXPECT_EQ(PrefInt(lines[2], "hasGdprConsent"), 1);
  EXPECT_EQ(run.Count("game_events", "GdprResult"), 1u);
  EXPECT_EQ(run.Count("game_events", "HardwareInfo"), 1u) << "kept until the answer, then delivered";
  EXPECT_EQ(run.Count("app_events", "HardwareInfo"), 1u);

  // Accepted once: the next start asks nothing.
  lines = run.Run(run.Options("FR"), "wait 2\nactive GdprWindow\n");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].contains("error"));
}

TEST(DriverConsent, WithoutAPrivacyLawNoWindowAppears) {
  ConsentRun run("us");
  const auto lines = run.Run(run.Options("US"), "wait 2\nactive GdprWindow\nprefs hasGdprConsent\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].contains("error"));
  EXPECT_EQ(PrefInt(lines[1], "hasGdprConsent"), 1);
  EXPECT_EQ(run.Count("game_events", "HardwareInfo"), 1u);
}

// One tap on the analytics toggle before confirming turns that consent off. The journal is read
// after both starts, so it also shows that the events held back before the answer were dropped and
// not delivered later.
TEST(DriverConsent, AnAnalyticsRefusalSilencesTheServicesAndHoldsAtTheNextStart) {
  ConsentRun run("refused");
  auto lines =
      run.Run(run.Options("FR"),
              "wait 2\ntap gdprAnalyticsToggle\ntap gdprConfirmBtn\nwait 1\ntap ScreenButton\nwait 2\n"
              "prefs hasGdprConsent hasAnalyticsConsent\n");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(PrefInt(lines.back(), "hasGdprConsent"), 1) << "analytics is not part of full acceptance";
  EXPECT_EQ(PrefInt(lines.back(), "hasAnalyticsConsent"), 0);
  lines = run.Run(run.Options("FR"), "wait 2\nactive GdprWindow\ntap ScreenButton\nwait 2\n");
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines[0].contains("error")) << "the answer stands";
  EXPECT_TRUE(run.Journal().empty());
}

// Both values must be absent, not 0: a stored refusal would count as an answer and the second,
// online start would not ask.
TEST(DriverConsent, AnOfflineFirstStartStoresNoAnswerAndTheNextStartAsks) {
  ConsentRun run("offline");
  DriverOptions offline = run.Options("FR");
  offline.offline = true;
  auto lines = run.Run(offline, "wait 3\nprefs isGdrpAnswered hasGdprConsent\n");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(PrefInt(lines[0], "isGdrpAnswered"), -1);
  EXPECT_EQ(PrefInt(lines[0], "hasGdprConsent"), -1);
  EXPECT_TRUE(run.Journal().empty()) << "nothing was accepted";
  lines = run.Run(run.Options("FR"), "wait 2\nactive GdprWindow\n");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["active"], true);
}

// The options panel is opened twice, once before and once after the withdrawal, and the window is
// confirmed twice. Each event is expected once, so a count of 2 would mean that something was
// still sent after the refusal.
TEST(DriverConsent, AConsentWithdrawnFromTheOptionsSilencesAnalyticsAtOnce) {
  ConsentRun run("withdrawn");
  const auto lines = run.Run(run.Options("FR"),
                             "wait 2\ntap gdprConfirmBtn\nwait 1\ntap ScreenButton\nwait 3\ntap OptionBtn\n"
                             "tap consentBtn\nwait 1\ntap gdprAnalyticsToggle\ntap gdprConfirmBtn\nwait 1\n"
                             "prefs hasAnalyticsConsent\ntap OptionBtn\nwait 1\n");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(PrefInt(lines.back(), "hasAnalyticsConsent"), 0);
  EXPECT_EQ(run.Count("game_events", "OpenPanel:Options"), 1u) << "only the opening before the withdrawal";
  EXPECT_EQ(run.Count("game_events", "GdprResult"), 1u) << "the withdrawal is not told to analytics";
}

TEST(DriverConsent, ASwitchedOffOrMistypedStepNeverStoresAConsentNobodyGave) {
  const struct {
    const char* key;
    const char* value;
    bool window;
  } cases[] = {{"HXGDPR", "0", false},
               {"HXUserConsent", "0", false},
               {"GdprType", "7", true},
               {"GdprDisplay", "9", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // A folder per case, so that each one begins as a first start.
    ConsentRun run(std::string("switch-") + c.key);
    DriverOptions options = run.Options("FR");
    options.remoteOverrides.emplace_back(c.key, c.value);
    const auto lines = run.Run(options, "wait 2\nactive GdprWindow\nprefs isGdrpAnswered\n");
    ASSERT_EQ(lines.size(), 2u);
    // The contains check must come first: without the window the line holds an error and no
    // "active" key.
    EXPECT_EQ(lines[0].contains("active") && lines[0]["active"] == true, c.window);
    EXPECT_EQ(PrefInt(lines[1], "isGdrpAnswered"), -1);
    EXPECT_TRUE(run.Journal().empty()) << "nothing was accepted";
  }
}

// Plays five seconds, then spends 3 + 600 seconds unfocused and one more focused. Counting the
// time away would give over 600, and the 0.1 tolerance also tells 5 from the 6 that the last
// second would make.
TEST(DriverConsent, PlayTimeLeavesOutTheTimeAway) {
  ConsentRun run("playtime");
  DriverOptions options = run.Options();
  options.startInGame = true;
  const auto lines =
      run.Run(options, "wait 5\nfocus off\naway 600\nwait 3\nfocus on\nwait 1\nprefs hx_total_playtime\n");
  ASSERT_EQ(lines.size(), 1u);
  // The value is saved as text, so it is converted before comparing.
  const double seconds = std::stod(lines[0]["prefs"]["hx_total_playtime"]["value"].get<std::string>());
  // Stored at focus off: the five seconds played, none of the ten minutes away.
  EXPECT_NEAR(seconds, 5.0, 0.1);
}

// Each character of purposes is one purpose, 1 for granted. Any 0 makes the full consent 0, but
// analytics depends on particular ones: with the tenth refused, HardwareInfo is still delivered,
// with the eighth refused it is not. A status of not_required counts as full consent without any
// purposes, and an error at either step stores nothing.
TEST(DriverConsent, TheConsentPlatformsAnswerDecidesAndItsFailureMeansNothingAccepted) {
  const struct {
    const char* name;
    const char* status;
    const char* purposes;
    const char* error;
    int consent;  // -1: nothing stored
    bool analytics;
  } cases[] = {
      {"all", "obtained", "1111111111", "", 1, true},
      {"one_refused", "obtained", "1111111110", "", 0, true},
      {"no_measurement", "obtained", "1111111011", "", 0, false},
      {"not_required", "not_required", "", "", 1, true},
      {"update_fails", "", "", "update", -1, false},
      {"show_fails", "", "", "show", -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ConsentRun run(std::string("cmp-") + c.name);
    DriverOptions options = run.Options("FR");
    options.remoteOverrides.emplace_back("GdprType", "2");
    options.settings.consentStatus = c.status;
    options.settings.consentPurposes = c.purposes;
    options.settings.consentError = c.error;
    const auto lines = run.Run(options, "wait 2\nprefs hasGdprConsent\n");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(PrefInt(lines[0], "hasGdprConsent"), c.consent);
    EXPECT_EQ(run.Count("game_events", "HardwareInfo"), c.analytics ? 1u : 0u);
    if (c.consent >= 0) {
      struct stat info {};
      // The preferences file exists only when the platform obtained an answer; for not_required
      // stat must fail with -1. Wrapping one side in std::string compares the text, where two char
      // pointers would compare addresses.
      ASSERT_EQ(::stat((run.folder / "consent" / "consent_preferences.json").c_str(), &info),
                c.status == std::string("obtained") ? 0 : -1);
      if (c.status == std::string("obtained")) {
        // The mask drops the file-type bits, leaving the permissions: read and write for the
        // owner, nothing for others.
        EXPECT_EQ(info.st_mode & 0777, 0600);
      }
    }
  }
}

// With no status preset, the platform's own form opens and the tap gives the answer, unlike the
// table of preset outcomes above. Refusing everything is still an answer: consent is stored as 0,
// not left absent, and the file holds all-zero purposes beside a non-empty consent string.
TEST(DriverConsent, ThePlatformFormIsAnOverlayWhoseAnswerIsStored) {
  ConsentRun run("cmp-form");
  DriverOptions options = run.Options("FR");
  options.remoteOverrides.emplace_back("GdprType", "2");
  const auto lines = run.Run(
      options, "wait 2\nactive ConsentPlatformForm\ntap cmpRefuseAllBtn\nwait 1\nprefs hasGdprConsent\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["active"], true);
  EXPECT_EQ(PrefInt(lines[1], "hasGdprConsent"), 0);
  std::ifstream file(run.folder / "consent" / "consent_preferences.json");
  const Json stored = Json::parse(file);
  EXPECT_EQ(stored["IABTCF_PurposeConsents"], "00000000000");
  EXPECT_FALSE(stored["IABTCF_TCString"].get<std::string>().empty());
}

}  // namespace
}  // namespace game

/*
 * Checks the bank from both sides: the shipped file must load with no complaint, and small JSON
 * texts written in the tests must be accepted or refused for the expected reason. The inline texts
 * go straight to Parse, so just the first test depends on the content file. The later tests pin
 * down note frequencies and how a track's text becomes steps, since timing and pitch of the tunes
 * rest on both.
 */
#include "desktop/audio/sound_bank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace desktop {
namespace {

// The clips the game's code plays by name: music, the fight, the interface and the message toasts.
constexpr const char* kGameClips[] = {
    "TitleBGM",        "MainBGM",         "FeverBGM",       "GoldModeBGM",
    "ChallengeBGM",    "HitEfx01",        "HitEfx02",       "HitEfx03",
    "Block_WoodEfx",   "Block_SteelEfx",  "Hit_WoodEfx",    "DestroyedCarriageEfx",
    "SwingSwordEfx01", "SwingSwordEfx02", "FallDownSound",  "BtnNo01Efx",
    "SelectEfx",       "PanelOnEfx",      "CheckBox",       "StartEfx",
    "UpgradeEfx",      "Message",         "PurchaseItem",   "BuffApply",
    "LevelUp",         "RefineSuccess",   "RefineFail",     "CoinsEfx",
    "Coin01Efx",       "ExpEfx",          "GemRattlingEfx", "ChallengeSuccess",
    "ChallengeFail",   "GiveUp",          "PurchaseGold",   "GachaRoll",
    "GachaResult",     "TurnOff",
};

TEST(SoundBankTest, TheShippedFileDefinesEveryClipTheGamePlaysWithoutMistakes) {
  std::string error;
  std::vector<std::string> problems;
  const auto bank = SoundBank::Load(error, problems);
  ASSERT_TRUE(bank) << error;
  // The message is evaluated only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  for (const char* id : kGameClips) EXPECT_NE(bank->Find(id), nullptr) << id;
  for (const char* music : {"TitleBGM", "MainBGM", "FeverBGM", "GoldModeBGM", "ChallengeBGM"}) {
    EXPECT_TRUE(bank->Find(music)->isMusic) << music;
  }
}

// One mistake leaves out its own clip, says which and why, and keeps the good clip beside it.
TEST(SoundBankTest, AClipWrittenWronglyIsLeftOutWithItsReason) {
  // Each reason is a fragment of the expected message, so the rest of the wording can change
  // without breaking the case.
  const struct {
    const char* clip;
    const char* reason;
  } cases[] = {
      {R"({"voices": [{"wave": "pluck"}]})", "wave must be"},
      {R"({"voices": [{"env": [0.1, 0.1, 0.5]}]})", "env needs four numbers"},
      {R"({"voices": [{"env": [0.1, 0.1, 1.5, 0.1]}]})", "sustain"},
      {R"({"voices": [{"freq": [100, 90000]}]})", "freq is outside"},
      {R"({"voices": [{"length": -1}]})", "length"},
      {R"({"voices": [{"pitch": 2}]})", "\"pitch\" is not a voice field"},
      {R"({"voices": [{"filter": {"type": "comb", "cutoff": 100}}]})", "filter type"},
      {R"({"voices": [{"filter": {"type": "lowpass"}}]})", "filter needs a cutoff"},
      {R"({"voices": []})", "needs voices or music"},
      {R"({"music": {"tracks": [{"instrument": {}, "notes": "C4 H4"}]}})", "\"H4\" is not a note"},
      {R"({"music": {"tracks": [{"instrument": {}, "notes": "- C4"}]}})", "cannot start with"},
      {R"({"music": {"tracks": [{"instrument": {}, "notes": "| |"}]}})", "no notes"},
      {R"({"music": {"tracks": []}})", "music needs tracks"},
      {R"({"gain": "loud", "voices": [{}]})", "gain is not a number"},
      {R"(7)", "is not an object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clip);
    // The case is spliced in as the value of "Bad", so it must be complete JSON by itself; a stray
    // brace would make the whole text unreadable and fail the bank instead of the clip.
    const std::string text =
        std::string(R"({"clips": {"Good": {"voices": [{"wave": "sine"}]}, "Bad": )") + c.clip + "}}";
    std::string error;
    std::vector<std::string> problems;
    const auto bank = SoundBank::Parse(text, error, problems);
    ASSERT_TRUE(bank) << error;
    EXPECT_NE(bank->Find("Good"), nullptr);
    EXPECT_EQ(bank->Find("Bad"), nullptr);
    // Reading a clip stops at its first mistake, so one bad clip gives one line. This is an ASSERT
    // because the next lines index the list.
    ASSERT_EQ(problems.size(), 1u);
    // rfind with position 0 can match only at the start, which makes it a prefix test for the
    // clip's id.
    EXPECT_EQ(problems[0].rfind("Bad: ", 0), 0u) << problems[0];
    EXPECT_NE(problems[0].find(c.reason), std::string::npos) << problems[0];
  }
}

// The first three texts fail because they are not a JSON object, the last two because "clips" is
// absent or is an array. Both kinds must leave a message in `error`.
TEST(SoundBankTest, AFileThatIsNotABankIsRefused) {
  for (const char* text : {"", "not json", "[1, 2]", R"({"sounds": {}})", R"({"clips": []})"}) {
    std::string error;
    std::vector<std::string> problems;
    EXPECT_FALSE(SoundBank::Parse(text, error, problems)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

// The refused names probe the edges: a letter beyond G, an octave above 8, a missing octave, a
// lower-case letter, and an accidental after the octave. C#4 and Db4 must agree, being the same
// key.
TEST(SoundBankTest, NotesReadAsTheirEqualTemperedFrequencies) {
  const struct {
    const char* name;
    float hz;  // 0: not a note
  } cases[] = {{"A4", 440.0f},   {"A3", 220.0f}, {"C4", 261.63f}, {"C#4", 277.18f}, {"Db4", 277.18f},
               {"Bb2", 116.54f}, {"B0", 30.87f}, {"C8", 4186.0f}, {"H4", 0},        {"C9", 0},
               {"A", 0},         {"a4", 0},      {"C#", 0},       {"C4#", 0},       {"", 0}};
  for (const auto& c : cases) {
    const auto hz = SoundBank::NoteFrequency(c.name);
    if (c.hz == 0) {
      EXPECT_FALSE(hz) << c.name;
    } else {
      ASSERT_TRUE(hz) << c.name;
      EXPECT_NEAR(*hz, c.hz, 0.01f) << c.name;
    }
  }
}

// The first track's entries last 3, 1, 2 and 1 steps, 7 in all; the bar mark adds none. The second
// track has 2 steps and must not change the tune's length.
TEST(SoundBankTest, ATrackReadsChordsHoldsRestsAndDrumHits) {
  const char* text = R"({"clips": {"Tune": {"music": {"bpm": 100, "stepsPerBeat": 4, "tracks": [
      {"instrument": {"wave": "square", "freq": 220}, "notes": "C4+E4+G4 - - | r x - A4"},
      {"instrument": {"wave": "noise", "length": 0.05}, "notes": "x r"}]}}}})";
  std::string error;
  std::vector<std::string> problems;
  const auto bank = SoundBank::Parse(text, error, problems);
  ASSERT_TRUE(bank) << error;
  const SoundDefinition* tune = bank->Find("Tune");
  ASSERT_NE(tune, nullptr) << (problems.empty() ? "" : problems[0]);
  const Music& music = tune->music;
  EXPECT_EQ(music.stepsPerBeat, 4);
  EXPECT_EQ(music.steps, 7);  // the longest track
  ASSERT_EQ(music.tracks.size(), 2u);
  const auto& notes = music.tracks[0].notes;
  // Seven steps make four entries, because the three holds are folded into the entries before
  // them.
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_EQ(notes[0].freqs.size(), 3u);
  EXPECT_EQ(notes[0].steps, 3);
  EXPECT_TRUE(notes[1].freqs.empty());
  EXPECT_FALSE(notes[1].ownPitch);
  // A drum hit has no frequencies of its own, just like a rest, so this flag is what tells the two
  // apart.
  EXPECT_TRUE(notes[2].ownPitch);
  EXPECT_EQ(notes[2].steps, 2);
  EXPECT_NEAR(notes[3].freqs[0], 440.0f, 0.01f);
  // An instrument without a length holds each note for the note's length.
  EXPECT_EQ(music.tracks[0].instrument.length, 0.0f);
  EXPECT_EQ(music.tracks[1].instrument.length, 0.05f);
  // At 100 beats a minute and 4 steps a beat, a step lasts 60 / 100 / 4 = 0.15 seconds, so 7 steps
  // take 1.05 seconds.
  EXPECT_NEAR(tune->Length(), 7 * 60.0f / 100 / 4, 1e-5f);
}

}  // namespace
}  // namespace desktop

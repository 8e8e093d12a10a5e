/*
 * Runs the service against real files in temporary folders, with an engine stepped by hand so that
 * the frame of each answer is known. The Device helpers make a request, step far enough for the
 * answer and return it. Two devices with one cloud folder and separate data folders stand for two
 * phones of one account, and building a device again on the same folders stands for a restart.
 */
#include "platform/game_services/local_game_services.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <string>

#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/store/testing/temp_folder.h"
#include "engine/ui/button.h"
#include "platform/game_services/private_file.h"
#include "platform/game_services/sign_in_window.h"

namespace platform {
namespace {

// One device: an engine to deliver answers and the service over a data folder and a cloud folder.
struct Device {
  Device(const std::filesystem::path& cloud, const std::filesystem::path& data, SignInMode mode)
      : services(engine, GameServicesSettings{cloud, data / "game_services", mode}) {}

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step();
  }
  // Two frames are needed: the late step of the first passes over a request just made, and the
  // second delivers it. NotAuthenticated stands for no answer, since this service does not give it
  // as the result of a sign-in.
  SignInStatus SignIn() {
    std::optional<SignInStatus> result;
    services.ManuallyAuthenticate([&](SignInStatus status) { result = status; });
    Frames(2);
    return result.value_or(SignInStatus::NotAuthenticated);
  }
  std::pair<SavedGameRequestStatus, SavedGameMetadata> Open(
      ConflictResolutionStrategy strategy = ConflictResolutionStrategy::UseLongestPlaytime) {
    // TimeoutError marks a missing answer, as the local service does not report it. The callback
    // writes to this local by reference, so the answer has to arrive within the frames stepped
    // below.
    std::pair<SavedGameRequestStatus, SavedGameMetadata> result{SavedGameRequestStatus::TimeoutError, {}};
    services.OpenWithAutomaticConflictResolution("PlayerSave", DataSource::ReadCacheOrNetwork, strategy,
                                                 [&](SavedGameRequestStatus s, const SavedGameMetadata& m) {
                                                   result = {s, m};
                                                 });
    Frames(2);
    return result;
  }
  std::pair<SavedGameRequestStatus, std::string> Read(const SavedGameMetadata& game) {
    std::pair<SavedGameRequestStatus, std::string> result{SavedGameRequestStatus::TimeoutError, {}};
    services.ReadBinaryData(game, [&](SavedGameRequestStatus s, const std::string& b) { result = {s, b}; });
    Frames(2);
    return result;
  }
  SavedGameRequestStatus Commit(const SavedGameMetadata& game, std::string bytes, double played) {
    SavedGameRequestStatus result = SavedGameRequestStatus::TimeoutError;
    services.CommitUpdate(game, SavedGameMetadataUpdate{played}, std::move(bytes),
                          [&](SavedGameRequestStatus s, const SavedGameMetadata&) { result = s; });
    Frames(2);
    return result;
  }

  // Declared before the service, which holds a reference to it: the engine is built first and
  // destroyed last.
  engine::Engine engine;
  LocalGameServices services;
};

// Keeps just the permission bits. A path that does not exist leaves the zeroed struct and reads as
// 0, which matches none of the expected modes.
mode_t ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 0777;
}

TEST(LocalGameServices, AnswersOnALaterFrameNeverInsideTheCall) {
  engine::TempFolder folder;
  Device device(folder / "cloud", folder / "data", SignInMode::Success);
  int calls = 0;
  device.services.ManuallyAuthenticate([&](SignInStatus) { ++calls; });
  EXPECT_EQ(calls, 0);
  device.Frames(1);  // asked before this frame's late step: still waiting for the next frame
  EXPECT_EQ(calls, 0);
  // The counter has moved past the request's stamp by now, so this late step delivers it.
  device.Frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(device.services.pendingAnswers(), 0u);
}

TEST(LocalGameServices, TwoDataFoldersOnOneCloudFolderAreTwoDevicesOfOneAccount) {
  engine::TempFolder folder;
  std::string playerA;
  {
    // The first device lives in its own block, so its worker has finished and been joined before
    // the second one opens the folder.
    Device a(folder / "shared", folder / "A", SignInMode::Success);
    ASSERT_EQ(a.SignIn(), SignInStatus::Success);
    playerA = a.services.playerId();
    auto [status, game] = a.Open();
    ASSERT_EQ(status, SavedGameRequestStatus::Success);
    EXPECT_EQ(a.Read(game).second, "");  // a game never written reads empty
    EXPECT_EQ(a.Commit(game, "{\"gems\": 5}", 120), SavedGameRequestStatus::Success);
  }
  Device b(folder / "shared", folder / "B", SignInMode::Success);
  ASSERT_EQ(b.SignIn(), SignInStatus::Success);
  EXPECT_EQ(b.services.playerId(), playerA);
  auto [status, game] = b.Open();
  ASSERT_EQ(status, SavedGameRequestStatus::Success);
  // The played time comes from the record file the first device wrote, not from anything kept in
  // memory.
  EXPECT_EQ(game.totalPlayedTime, 120);
  EXPECT_EQ(b.Read(game).second, "{\"gems\": 5}");

  // Only the player reads the account.
  EXPECT_EQ(ModeOf(folder / "shared"), 0700u);
  EXPECT_EQ(ModeOf(folder / "shared" / "account.json"), 0600u);
  EXPECT_EQ(ModeOf(folder / "shared" / playerA), 0700u);
  EXPECT_EQ(ModeOf(folder / "shared" / playerA / "PlayerSave"), 0600u);
  EXPECT_EQ(ModeOf(folder / "shared" / playerA / "PlayerSave.meta.json"), 0600u);
  EXPECT_EQ(ModeOf(folder / "B" / "game_services" / "session.json"), 0600u);
  EXPECT_FALSE(std::filesystem::exists(folder / "shared" / playerA / "PlayerSave.tmp"));
}

TEST(LocalGameServices, CommitsOverTheSameVersionKeepTheLongestPlayOrTheLatest) {
  struct Case {
    ConflictResolutionStrategy strategy;
    double firstPlayed, secondPlayed;
    const char* kept;
  };
  // The third case is a tie, which goes to the later commit. The fourth has the later commit with
  // less play, so it would come out differently under the longest-play rule.
  const Case cases[] = {
      {ConflictResolutionStrategy::UseLongestPlaytime, 500, 100, "first"},
      {ConflictResolutionStrategy::UseLongestPlaytime, 100, 500, "second"},
      {ConflictResolutionStrategy::UseLongestPlaytime, 300, 300, "second"},
      {ConflictResolutionStrategy::UseMostRecentlySaved, 500, 100, "second"},
  };
  for (const Case& c : cases) {
    engine::TempFolder folder;
    Device a(folder / "cloud", folder / "A", SignInMode::Success);
    ASSERT_EQ(a.SignIn(), SignInStatus::Success);
    const SavedGameMetadata first = a.Open().second;
    const SavedGameMetadata second = a.Open().second;  // both opened on the same version
    // Both handles carry revision 0. This commit stores version 1, so the next one finds 1 instead
    // of 0 and lands in the conflict file.
    ASSERT_EQ(a.Commit(first, "first", c.firstPlayed), SavedGameRequestStatus::Success);
    ASSERT_EQ(a.Commit(second, "second", c.secondPlayed), SavedGameRequestStatus::Success);
    auto [status, game] = a.Open(c.strategy);
    ASSERT_EQ(status, SavedGameRequestStatus::Success);
    EXPECT_EQ(a.Read(game).second, c.kept) << c.firstPlayed << " vs " << c.secondPlayed;
    // Resolved for good: a later commit on the resolved version is the plain next version.
    ASSERT_EQ(a.Commit(game, "third", 1), SavedGameRequestStatus::Success);
    // The third commit has just 1 second of play. Were the conflict file still there, the
    // longest-play rule would bring an older version back here.
    EXPECT_EQ(a.Read(a.Open(c.strategy).second).second, "third");
  }
}

TEST(LocalGameServices, SignInModesAndTheRememberedPlayer) {
  struct Case {
    SignInMode mode;
    SignInStatus expected;
  };
  for (const Case& c :
       {Case{SignInMode::Success, SignInStatus::Success}, Case{SignInMode::Canceled, SignInStatus::Canceled},
        Case{SignInMode::InternalError, SignInStatus::InternalError}}) {
    // Each mode gets a fresh folder, because a session left by the Success case would sign the
    // player in whatever the mode says.
    engine::TempFolder folder;
    Device device(folder / "cloud", folder / "data", c.mode);
    EXPECT_EQ(device.SignIn(), c.expected);
    EXPECT_EQ(device.services.IsAuthenticated(), c.expected == SignInStatus::Success);
  }
  // A device that signed in once is signed in again without a question, whatever would be answered.
  engine::TempFolder folder;
  {
    Device first(folder / "cloud", folder / "data", SignInMode::Success);
    ASSERT_EQ(first.SignIn(), SignInStatus::Success);
  }
  // Canceled is what this device would answer if it had to ask, so Success can only come from the
  // remembered session.
  Device again(folder / "cloud", folder / "data", SignInMode::Canceled);
  EXPECT_EQ(again.SignIn(), SignInStatus::Success);
}

TEST(LocalGameServices, TheSignInWindowAsksAndRemovesItself) {
  for (const bool signIn : {true, false}) {
    engine::TempFolder folder;
    Device device(folder / "cloud", folder / "data", SignInMode::Window);
    std::optional<SignInStatus> result;
    device.services.ManuallyAuthenticate([&](SignInStatus status) { result = status; });
    // One frame more than an answer needs, so silence here means the window is waiting and not
    // that delivery is late.
    device.Frames(3);
    EXPECT_FALSE(result);  // waits for the player
    engine::Node* button = device.engine.Find(signIn ? "signInBtn" : "signInCancelBtn");
    ASSERT_NE(button, nullptr);
    engine::Button* press = button->GetComponent<engine::Button>();
    // The tap is queued as input and has to be handled before the late step of the first frame
    // below, since its answer is delivered one late step after that.
    device.engine.QueueInput([press] { press->Tap(); });
    device.Frames(2);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, signIn ? SignInStatus::Success : SignInStatus::Canceled);
    EXPECT_FALSE(device.services.signInWindowOpen());
    EXPECT_EQ(device.engine.Find(SignInWindow::kNodeName), nullptr);
  }
}

TEST(LocalGameServices, DamagedOrHostileFilesAreRefusedNotFollowed) {
  engine::TempFolder folder;
  ASSERT_TRUE(std::filesystem::create_directories(folder / "cloud"));
  // An account file naming a path outside its folder is no account.
  std::ofstream(folder / "cloud" / "account.json") << R"({"playerId": "../../etc"})";
  Device device(folder / "cloud", folder / "data", SignInMode::Success);
  // The account file exists but its id is refused, so sign-in fails instead of drawing a new id
  // over it.
  EXPECT_EQ(device.SignIn(), SignInStatus::InternalError);
  // A failed sign-in leaves no player set, so the request stops before any path is built.
  EXPECT_EQ(device.Open().first, SavedGameRequestStatus::AuthenticationError);

  // The same device may try again after a failure, and now takes the id from the corrected file.
  std::ofstream(folder / "cloud" / "account.json") << R"({"playerId": "player-1"})";
  ASSERT_EQ(device.SignIn(), SignInStatus::Success);
  ASSERT_TRUE(std::filesystem::create_directories(folder / "cloud" / "player-1"));
  const auto save = folder / "cloud" / "player-1" / "PlayerSave";
  const auto record = folder / "cloud" / "player-1" / "PlayerSave.meta.json";
  struct Damage {
    std::string bytes, record;
  };
  // In turn: a record that is not JSON, a negative revision, a played time given as text, and
  // bytes one over the cap. The last fails on the bytes, before its empty record is looked at.
  for (const Damage& damaged :
       {Damage{"{}", "not a record"}, Damage{"{}", "{\"revision\": -1, \"playedTime\": 0}"},
        Damage{"{}", "{\"revision\": 1, \"playedTime\": \"long\"}"},
        Damage{std::string(LocalGameServices::kMaxSavedGameBytes + 1, 'x'), ""}}) {
    std::ofstream(save, std::ios::trunc) << damaged.bytes;
    std::ofstream(record, std::ios::trunc) << damaged.record;
    EXPECT_EQ(device.Open().first, SavedGameRequestStatus::InternalError) << damaged.record;
  }
  std::filesystem::remove(record);  // bytes without a record read as a first version
  std::ofstream(save, std::ios::trunc) << "{\"gems\": 3}";
  EXPECT_EQ(device.Read(device.Open().second).second, "{\"gems\": 3}");
  // With both files gone the game opens as one never written, giving a valid handle for the
  // oversized commit below.
  std::filesystem::remove(save);
  const SavedGameMetadata game = device.Open().second;
  EXPECT_EQ(device.Commit(game, std::string(LocalGameServices::kMaxSavedGameBytes + 1, 'x'), 0),
            SavedGameRequestStatus::BadInputError);
  std::optional<SavedGameRequestStatus> badName;
  // Called directly because the Open helper has a fixed name. The name would climb out of the
  // player's folder, and it is refused while the player is signed in, so the status is about the
  // name.
  device.services.OpenWithAutomaticConflictResolution(
      "../PlayerSave", DataSource::ReadCacheOrNetwork, ConflictResolutionStrategy::UseLongestPlaytime,
      [&](SavedGameRequestStatus s, const SavedGameMetadata&) { badName = s; });
  device.Frames(2);
  EXPECT_EQ(badName, SavedGameRequestStatus::BadInputError);
}

// The game quits in the frame after an upload was asked for: the write still happens.
TEST(LocalGameServices, ACommitAskedForJustBeforeTheEndStillReachesTheDisk) {
  engine::TempFolder folder;
  {
    Device device(folder / "cloud", folder / "data", SignInMode::Success);
    ASSERT_EQ(device.SignIn(), SignInStatus::Success);
    const SavedGameMetadata game = device.Open().second;
    // No frame is stepped after this, so the write depends on the destructor letting the worker
    // empty its queue. The empty update and the null callback are both accepted.
    device.services.CommitUpdate(game, {}, "last words", nullptr);
  }
  Device again(folder / "cloud", folder / "data", SignInMode::Success);
  ASSERT_EQ(again.SignIn(), SignInStatus::Success);
  // A new device has nothing in memory, so these bytes can only have come from the disk.
  EXPECT_EQ(again.Read(again.Open().second).second, "last words");
}

}  // namespace
}  // namespace platform

/*
 * Answers sign-in and saved-game requests from files on this machine without ever calling back
 * inside the request. Each request is checked on the main thread; a refusal is queued as a ready
 * answer, while saved-game file work goes to one worker thread that returns the answer as a
 * closure. The engine's late step then runs the answers of earlier frames in request order,
 * waiting for the worker where it must. The signed-in player, the pending answers and the frame
 * counter belong to the main thread, so worker jobs carry copies of what they need; the job queue
 * and the stop flag are shared under the mutex.
 */
#include "platform/game_services/local_game_services.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/content/capped_json.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "platform/game_services/private_file.h"
#include "platform/game_services/sign_in_window.h"

namespace platform {
namespace {

using Json = nlohmann::json;

constexpr size_t kMaxSmallFileBytes = 4096;  // the account and session files

// A fresh account id, not from the game's random source: drawing it must not change a replayed run.
std::string NewPlayerId() {
  std::random_device device;
  std::uniform_int_distribution<uint32_t> digit(0, 15);
  std::string id = "player-";
  // Sixteen hex digits after the seven characters of "player-" make 23, all of them allowed by
  // IsSafePathComponent, so PlayerIdOf accepts the id when it is read back.
  for (int i = 0; i < 16; ++i) id += "0123456789abcdef"[digit(device)];
  return id;
}

// {"playerId": "..."}; anything else (not JSON, another type, an id that is no plain path component,
// which would lead the saved games out of the account's folder) reads as no id.
std::optional<std::string> PlayerIdOf(const std::string& text) {
  std::string refusal;
  const std::optional<Json> parsed = engine::ParseCappedJson<Json>(text, {kMaxSmallFileBytes}, refusal);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const Json& json = *parsed;
  const auto id = json.find("playerId");
  if (id == json.end() || !id->is_string()) return std::nullopt;
  std::string value = id->get<std::string>();
  if (!IsSafePathComponent(value)) return std::nullopt;
  return value;
}

}  // namespace

std::string_view ToString(SignInStatus status) {
  switch (status) {
    case SignInStatus::Success:
      return "Success";
    case SignInStatus::Canceled:
      return "Canceled";
    case SignInStatus::InternalError:
      return "InternalError";
    case SignInStatus::NotAuthenticated:
      return "NotAuthenticated";
  }
  // Reached only by a value that is no enumerator. The switch has no default label, which lets a
  // compiler warn when a new status is left out.
  return "Unknown";
}

std::string_view ToString(SavedGameRequestStatus status) {
  switch (status) {
    case SavedGameRequestStatus::Success:
      return "Success";
    case SavedGameRequestStatus::TimeoutError:
      return "TimeoutError";
    case SavedGameRequestStatus::InternalError:
      return "InternalError";
    case SavedGameRequestStatus::AuthenticationError:
      return "AuthenticationError";
    case SavedGameRequestStatus::BadInputError:
      return "BadInputError";
  }
  return "Unknown";
}

LocalGameServices::LocalGameServices(engine::Engine& engine, GameServicesSettings settings)
    : engine_(engine), settings_(std::move(settings)) {
  // Deliveries hang on the engine's late step: without it answers would pile up in pending_ and no
  // callback would run.
  lateWork_ = engine_.OnLateWork().Subscribe([this](float) { DeliverDue(); });
  // Started in the constructor's body, once the mutex, the condition variable and the queue that
  // the loop uses are all constructed.
  worker_ = std::thread([this] { WorkerLoop(); });
}

// Work already asked for still runs (a commit at quit reaches the disk); its answers are not delivered.
LocalGameServices::~LocalGameServices() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock so the worker cannot test the flag, miss the change and then sleep
    // through the notification.
    stopping_ = true;
  }
  wake_.notify_one();
  // Must finish before the members go, because queued jobs still use settings_ and the queue
  // through `this`.
  worker_.join();
}

void LocalGameServices::WorkerLoop() {
  while (true) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // An empty queue after the wait means stopping_ is set. While jobs remain the loop goes on
      // even when stopping, which drains the queue before the thread ends.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Runs without the lock, so the main thread can queue more work while a file is being flushed.
    job();
  }
}

bool LocalGameServices::signInWindowOpen() const {
  // window_ stays set after the question has been answered, so the pointer alone does not tell
  // whether the window is showing.
  return window_ != nullptr && window_->open();
}

void LocalGameServices::Post(std::function<void()> answer) {
  // A promise fulfilled at once gives a known answer the same form as the worker's. Both kinds
  // then share one queue: a read refused right after a commit is still answered after that commit.
  std::promise<std::function<void()>> ready;
  ready.set_value(std::move(answer));
  pending_.push_back({frame_, ready.get_future()});
}

void LocalGameServices::PostWork(std::function<std::function<void()>()> work) {
  // std::function needs a copyable callable and a packaged_task can only be moved, hence the
  // shared pointer. An exception thrown by the work is kept in the future and comes out at get()
  // in DeliverDue.
  auto task = std::make_shared<std::packaged_task<std::function<void()>()>>(std::move(work));
  pending_.push_back({frame_, task->get_future()});
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back([task] { (*task)(); });
  }
  wake_.notify_one();
}

// Answers asked for in an earlier frame, in the order they were asked for; those asked for while
// delivering wait for the next frame.
void LocalGameServices::DeliverDue() {
  const uint64_t now = frame_;
  // Frame stamps never decrease along pending_, so the due answers are a prefix. A request stamped
  // 5 is not due in the late step where frame_ is 5; it is due in the next one, where frame_ is 6.
  size_t due = 0;
  while (due < pending_.size() && pending_[due].frame < now) ++due;
  if (due > 0) {
    // Moved out before any answer runs, because a callback may make a new request and so append to
    // pending_, which would invalidate references into it.
    std::vector<Pending> ready(std::make_move_iterator(pending_.begin()),
                               std::make_move_iterator(pending_.begin() + static_cast<ptrdiff_t>(due)));
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<ptrdiff_t>(due));
    for (Pending& item : ready) {
      // Blocks until the worker has finished this job, which keeps the delivery frame independent
      // of the disk's speed.
      std::function<void()> answer = item.answer.get();
      if (answer) answer();
    }
  }
  // Counted up only after the answers have run, so requests made inside them carry the current
  // number and are not due before the next late step.
  ++frame_;
}

void LocalGameServices::Finish(SignInCallback callback, SignInStatus status) {
  Post([callback = std::move(callback), status] {
    if (callback) callback(status);
  });
}

std::optional<std::string> LocalGameServices::AccountPlayerId(bool create, std::string& error) const {
  const std::filesystem::path file = settings_.cloudDir / "account.json";
  std::string text;
  bool exists = false;
  // No id comes back in two ways: with `error` set when something failed, or with `error`
  // untouched when the file is absent and `create` is false.
  if (!ReadFileCapped(file, kMaxSmallFileBytes, text, exists, error)) return std::nullopt;
  if (exists) {
    if (auto id = PlayerIdOf(text)) return id;
    // A damaged account file is reported and not replaced: the saved games lie in a folder named
    // after the id, and a new id would no longer lead to them.
    error = fmt::format("{} does not name a usable player id", file.string());
    return std::nullopt;
  }
  if (!create) return std::nullopt;
  if (!EnsurePrivateFolder(settings_.cloudDir, error)) return std::nullopt;
  std::string id = NewPlayerId();
  // The id is handed out only once it is stored; otherwise saves could go under an id that the
  // next sign-in would not find.
  if (!WritePrivateFileAtomically(file, Json{{"playerId", id}}.dump(2) + "\n", error)) return std::nullopt;
  return id;
}

std::optional<std::string> LocalGameServices::RememberedPlayerId() const {
  std::string text, error;
  bool exists = false;
  // A missing, unreadable or damaged session file counts as nobody remembered, and the sign-in
  // then takes its longer path.
  if (!ReadFileCapped(settings_.deviceDir / "session.json", kMaxSmallFileBytes, text, exists, error) ||
      !exists) {
    return std::nullopt;
  }
  return PlayerIdOf(text);
}

std::optional<std::string> LocalGameServices::SignInFiles(std::string& error) const {
  // The account comes first because the session repeats its id. If the session write fails, the
  // account stays and the next attempt reuses the same id.
  auto id = AccountPlayerId(true, error);
  if (!id) return std::nullopt;
  if (!EnsurePrivateFolder(settings_.deviceDir, error) ||
      !WritePrivateFileAtomically(settings_.deviceDir / "session.json",
                                  Json{{"playerId", *id}}.dump(2) + "\n", error)) {
    return std::nullopt;
  }
  return id;
}

void LocalGameServices::ManuallyAuthenticate(SignInCallback callback) {
  if (IsAuthenticated()) return Finish(std::move(callback), SignInStatus::Success);
  std::string error;
  // The player who signed in on this device before is signed in again without a question, as long as
  // the account is still the one of the cloud folder. Two small reads, no write.
  if (const auto remembered = RememberedPlayerId()) {
    const auto account = AccountPlayerId(false, error);
    if (account && *account == *remembered) {
      // Takes effect at once: IsAuthenticated() is already true in this frame, while the callback
      // still waits for the next.
      playerId_ = *account;
      return Finish(std::move(callback), SignInStatus::Success);
    }
  }
  // Tested after the remembered player, so this mode only touches a sign-in that would have to
  // ask.
  if (settings_.signIn == SignInMode::InternalError) {
    return Finish(std::move(callback), SignInStatus::InternalError);
  }
  // Meant to run once, since it moves the callback out of its own capture; that move is why it is
  // mutable. It runs on the main thread, directly from here or from the window's answer.
  auto conclude = [this, callback = std::move(callback)](bool signIn) mutable {
    if (!signIn) return Finish(std::move(callback), SignInStatus::Canceled);
    PostWork([this, callback = std::move(callback)]() -> std::function<void()> {
      std::string failure;
      std::optional<std::string> id = SignInFiles(failure);
      // playerId_ is set in this answer and not in the job, because the answer runs on the main
      // thread, where the other requests read it.
      return [this, callback, id, failure] {
        if (!id) {
          engine::Log::Error("[GAME SERVICES] Sign-in failed: {}", failure);
          if (callback) callback(SignInStatus::InternalError);
          return;
        }
        playerId_ = *id;
        engine::Log::Info("[GAME SERVICES] Signed in as {}", playerId_);
        if (callback) callback(SignInStatus::Success);
      };
    });
  };
  if (settings_.signIn == SignInMode::Window) {
    // One question at a time: a second request replaces the first, whose caller hears no more.
    window_ = std::make_unique<SignInWindow>(engine_, std::move(conclude));
    return;
  }
  // Only Success and Canceled are left here; the comparison gives true for the first and false for
  // the second.
  conclude(settings_.signIn == SignInMode::Success);
}

// The saved game's bytes as they are ("PlayerSave"), and beside them its version record
// ("PlayerSave.meta.json"); a second version committed over the same one waits as "PlayerSave.conflict".
std::filesystem::path LocalGameServices::GamePath(const std::string& playerId, std::string_view name,
                                                  bool conflict) const {
  // Callers pass a name and an id that IsSafePathComponent accepted. Such a name holds no dot, so
  // no game's own file can collide with another's ".conflict" or ".meta.json".
  return settings_.cloudDir / playerId / (conflict ? fmt::format("{}.conflict", name) : std::string(name));
}

bool LocalGameServices::LoadGame(const std::filesystem::path& file, StoredGame& game, bool& exists,
                                 std::string& error) const {
  game = StoredGame{};
  if (!ReadFileCapped(file, kMaxSavedGameBytes, game.bytes, exists, error)) return false;
  // An absent game succeeds with revision 0 and no bytes, which makes its first commit revision 1.
  if (!exists) return true;
  std::string text;
  bool hasRecord = false;
  const std::filesystem::path record = file.string() + ".meta.json";
  if (!ReadFileCapped(record, kMaxSmallFileBytes, text, hasRecord, error)) return false;
  if (!hasRecord) {  // bytes put there by hand, or a crash between the two writes: the first version
    game.revision = 1;
    return true;
  }
  std::string refusal;
  // Text that does not parse becomes a null value and fails the object test below, together with
  // valid JSON of another type.
  const Json json = engine::ParseCappedJson<Json>(text, {kMaxSmallFileBytes}, refusal).value_or(Json());
  const auto revision = json.is_object() ? json.find("revision") : json.end();
  const auto played = json.is_object() ? json.find("playedTime") : json.end();
  if (!json.is_object() || revision == json.end() || !revision->is_number_unsigned() ||
      played == json.end() || !played->is_number() || !std::isfinite(played->get<double>()) ||
      played->get<double>() < 0) {
    // A damaged record fails the whole load even when the bytes are readable. A commit then
    // reports InternalError and does not write over the game.
    error = fmt::format("{} is damaged: it is not a version record", record.string());
    return false;
  }
  game.revision = revision->get<uint64_t>();
  game.playedTime = played->get<double>();
  return true;
}

// The bytes first, then the record: a crash between leaves the new bytes with the older record, which
// reads as a version the next commit simply follows.
bool LocalGameServices::StoreGame(const std::filesystem::path& file, const StoredGame& game,
                                  std::string& error) const {
  // Creates the player's folder on the first store, as WritePrivateFileAtomically needs an
  // existing one.
  if (!EnsurePrivateFolder(file.parent_path(), error)) return false;
  return WritePrivateFileAtomically(file, game.bytes, error) &&
         WritePrivateFileAtomically(
             file.string() + ".meta.json",
             Json{{"revision", game.revision}, {"playedTime", game.playedTime}}.dump() + "\n", error);
}

namespace {

// The answer of a saved-game request as the worker hands it back: logs its error on the main thread.
template <typename Callback, typename... Values>
std::function<void()> Answer(Callback callback, const std::string& error, SavedGameRequestStatus status,
                             Values... values) {
  // Everything is captured by value: the closure runs in a later frame, when the locals of the
  // request and of the job are gone.
  return [callback = std::move(callback), error, status, values...] {
    if (!error.empty()) engine::Log::Error("[GAME SERVICES] {}", error);
    if (callback) callback(status, values...);
  };
}

}  // namespace

void LocalGameServices::OpenWithAutomaticConflictResolution(std::string_view name, DataSource /*source*/,
                                                            ConflictResolutionStrategy strategy,
                                                            OpenCallback callback) {
  if (!IsAuthenticated()) {
    return Post(
        Answer(std::move(callback), {}, SavedGameRequestStatus::AuthenticationError, SavedGameMetadata{}));
  }
  if (!IsSafePathComponent(name)) {
    return Post(Answer(std::move(callback), {}, SavedGameRequestStatus::BadInputError, SavedGameMetadata{}));
  }
  // The job gets its own copies of the player id and the name: playerId_ belongs to the main
  // thread, and the caller's view may no longer be valid when the worker starts.
  PostWork([this, player = playerId_, name = std::string(name), strategy,
            callback = std::move(callback)]() -> std::function<void()> {
    StoredGame current, conflict;
    bool hasCurrent = false, hasConflict = false;
    std::string error;
    // Both versions are loaded before anything is changed, so a damaged one ends the open with the
    // files as they were.
    if (!LoadGame(GamePath(player, name, false), current, hasCurrent, error) ||
        !LoadGame(GamePath(player, name, true), conflict, hasConflict, error)) {
      return Answer(callback, error, SavedGameRequestStatus::InternalError, SavedGameMetadata{});
    }
    std::string resolved;
    if (hasConflict) {
      // Two devices committed over the same version; one stays. A tie goes to the later commit.
      const bool conflictWins = strategy == ConflictResolutionStrategy::UseMostRecentlySaved || !hasCurrent ||
                                conflict.playedTime >= current.playedTime;
      // With UseLongestPlaytime, 300 s in the current file against 250 s in the conflict keeps the
      // current one, and 300 s against 300 s takes the conflict. UseMostRecentlySaved takes the
      // conflict whatever the times.
      StoredGame winner = conflictWins ? std::move(conflict) : std::move(current);
      winner.revision = std::max(winner.revision, current.revision) + 1;
      // The winner is stored before the conflict copy is removed; a crash between the two leaves
      // the copy for the next open to resolve again.
      if (!StoreGame(GamePath(player, name, false), winner, error)) {
        return Answer(callback, error, SavedGameRequestStatus::InternalError, SavedGameMetadata{});
      }
      std::error_code ignored;
      // The bytes go before their record, because LoadGame ignores a record without bytes, while
      // bytes without a record would read as revision 1 with no time played.
      std::filesystem::remove(GamePath(player, name, true), ignored);
      std::filesystem::remove(GamePath(player, name, true).string() + ".meta.json", ignored);
      resolved =
          fmt::format("Conflict on \"{}\" resolved for the version of {} s of play", name, winner.playedTime);
      current = std::move(winner);
    }
    // Opening a game that has no file writes nothing: the metadata carries revision 0 and the
    // first commit creates the file.
    const SavedGameMetadata game{name, current.revision, current.playedTime, true};
    return [callback, game, resolved] {
      if (!resolved.empty()) engine::Log::Info("[GAME SERVICES] {}", resolved);
      if (callback) callback(SavedGameRequestStatus::Success, game);
    };
  });
}

void LocalGameServices::ReadBinaryData(const SavedGameMetadata& game, ReadCallback callback) {
  if (!IsAuthenticated()) {
    return Post(Answer(std::move(callback), {}, SavedGameRequestStatus::AuthenticationError, std::string()));
  }
  // The metadata is a plain struct held by the caller, so its name is checked again before it
  // becomes part of a path.
  if (!game.isOpen || !IsSafePathComponent(game.name)) {
    return Post(Answer(std::move(callback), {}, SavedGameRequestStatus::BadInputError, std::string()));
  }
  PostWork([this, player = playerId_, name = game.name,
            callback = std::move(callback)]() -> std::function<void()> {
    StoredGame stored;
    bool exists = false;
    std::string error;
    // Reads what is stored when the job runs, not the revision named in `game`. An absent file
    // gives Success with empty bytes.
    if (!LoadGame(GamePath(player, name, false), stored, exists, error)) {
      return Answer(callback, error, SavedGameRequestStatus::InternalError, std::string());
    }
    return Answer(callback, {}, SavedGameRequestStatus::Success, std::move(stored.bytes));
  });
}

void LocalGameServices::CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                                     std::string bytes, CommitCallback callback) {
  if (!IsAuthenticated()) {
    return Post(
        Answer(std::move(callback), {}, SavedGameRequestStatus::AuthenticationError, SavedGameMetadata{}));
  }
  // The size limit is the one LoadGame applies, so an accepted commit can be read back; exactly
  // 1,048,576 bytes still pass. The time must be finite and not negative, as LoadGame demands of a
  // record.
  if (!game.isOpen || !IsSafePathComponent(game.name) || bytes.size() > kMaxSavedGameBytes ||
      (update.playedTime && (!std::isfinite(*update.playedTime) || *update.playedTime < 0))) {
    return Post(Answer(std::move(callback), {}, SavedGameRequestStatus::BadInputError, SavedGameMetadata{}));
  }
  PostWork([this, player = playerId_, game, update, bytes = std::move(bytes),
            callback = std::move(callback)]() mutable -> std::function<void()> {
    StoredGame current;
    bool exists = false;
    std::string error;
    if (!LoadGame(GamePath(player, game.name, false), current, exists, error)) {
      return Answer(callback, error, SavedGameRequestStatus::InternalError, SavedGameMetadata{});
    }
    // Without a new time the stored one is carried over. The lambda is mutable so that the bytes
    // can be moved here instead of copied.
    StoredGame next{current.revision + 1, update.playedTime.value_or(current.playedTime), std::move(bytes)};
    // Somebody committed since this game was opened: keep both, the next open picks one.
    const bool conflict = exists && current.revision != game.revision;
    // Two devices open revision 3 and the first commits revision 4. The second still holds 3,
    // finds 4 and has its version stored as revision 5 in the conflict file, leaving the first
    // one's file alone. With no current file there is no conflict.
    if (!StoreGame(GamePath(player, game.name, conflict), next, error)) {
      return Answer(callback, error, SavedGameRequestStatus::InternalError, SavedGameMetadata{});
    }
    // The caller should go on with this metadata: committing again with the old revision would
    // make its own last commit look like somebody else's.
    return Answer(callback, {}, SavedGameRequestStatus::Success,
                  SavedGameMetadata{game.name, next.revision, next.playedTime, true});
  });
}

}  // namespace platform

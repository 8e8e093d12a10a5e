#include "platform/game_services/local_game_services.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <random>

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
  for (int i = 0; i < 16; ++i) id += "0123456789abcdef"[digit(device)];
  return id;
}

// {"playerId": "..."}; anything else (not JSON, another type, an id that is no plain path component,
// which would lead the saved games out of the account's folder) reads as no id.
std::optional<std::string> PlayerIdOf(const std::string& text) {
  const Json json = Json::parse(text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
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
  lateWork_ = engine_.OnLateWork().Subscribe([this](float) { DeliverDue(); });
}

LocalGameServices::~LocalGameServices() = default;

bool LocalGameServices::signInWindowOpen() const {
  return window_ != nullptr && window_->open();
}

void LocalGameServices::Post(std::function<void()> answer) {
  pending_.push_back({frame_, std::move(answer)});
}

// Answers posted in an earlier frame, in the order they were posted; those posted while delivering wait
// for the next frame.
void LocalGameServices::DeliverDue() {
  const uint64_t now = frame_;
  size_t due = 0;
  while (due < pending_.size() && pending_[due].frame < now) ++due;
  if (due > 0) {
    std::vector<Pending> ready(std::make_move_iterator(pending_.begin()),
                               std::make_move_iterator(pending_.begin() + static_cast<ptrdiff_t>(due)));
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<ptrdiff_t>(due));
    for (Pending& item : ready) item.answer();
  }
  ++frame_;
}

void LocalGameServices::Finish(SignInCallback callback, SignInStatus status) {
  Post([callback = std::move(callback), status] {
    if (callback) callback(status);
  });
}

std::optional<std::string> LocalGameServices::AccountPlayerId(bool create, std::string& error) {
  const std::filesystem::path file = settings_.cloudDir / "account.json";
  std::string text;
  bool exists = false;
  if (!ReadFileCapped(file, kMaxSmallFileBytes, text, exists, error)) return std::nullopt;
  if (exists) {
    if (auto id = PlayerIdOf(text)) return id;
    error = fmt::format("{} does not name a usable player id", file.string());
    return std::nullopt;
  }
  if (!create) return std::nullopt;
  if (!EnsurePrivateFolder(settings_.cloudDir, error)) return std::nullopt;
  std::string id = NewPlayerId();
  if (!WritePrivateFileAtomically(file, Json{{"playerId", id}}.dump(2) + "\n", error)) return std::nullopt;
  return id;
}

std::optional<std::string> LocalGameServices::RememberedPlayerId() const {
  std::string text, error;
  bool exists = false;
  if (!ReadFileCapped(settings_.deviceDir / "session.json", kMaxSmallFileBytes, text, exists, error) ||
      !exists) {
    return std::nullopt;
  }
  return PlayerIdOf(text);
}

bool LocalGameServices::SignIn(std::string& error) {
  auto id = AccountPlayerId(true, error);
  if (!id) return false;
  if (!EnsurePrivateFolder(settings_.deviceDir, error) ||
      !WritePrivateFileAtomically(settings_.deviceDir / "session.json",
                                  Json{{"playerId", *id}}.dump(2) + "\n", error)) {
    return false;
  }
  playerId_ = *id;
  engine::Log::Info("[GAME SERVICES] Signed in as {}", playerId_);
  return true;
}

void LocalGameServices::ManuallyAuthenticate(SignInCallback callback) {
  if (IsAuthenticated()) return Finish(std::move(callback), SignInStatus::Success);
  std::string error;
  // The player who signed in on this device before is signed in again without a question, as long as
  // the account is still the one of the cloud folder.
  if (const auto remembered = RememberedPlayerId()) {
    const auto account = AccountPlayerId(false, error);
    if (account && *account == *remembered) {
      playerId_ = *account;
      return Finish(std::move(callback), SignInStatus::Success);
    }
  }
  if (settings_.signIn == SignInMode::InternalError) {
    return Finish(std::move(callback), SignInStatus::InternalError);
  }
  auto conclude = [this, callback = std::move(callback)](bool signIn) mutable {
    if (!signIn) return Finish(std::move(callback), SignInStatus::Canceled);
    std::string failure;
    if (!SignIn(failure)) {
      engine::Log::Error("[GAME SERVICES] Sign-in failed: {}", failure);
      return Finish(std::move(callback), SignInStatus::InternalError);
    }
    Finish(std::move(callback), SignInStatus::Success);
  };
  if (settings_.signIn == SignInMode::Window) {
    // One question at a time: a second request replaces the first, whose caller hears no more.
    window_ = std::make_unique<SignInWindow>(engine_, std::move(conclude));
    return;
  }
  conclude(settings_.signIn == SignInMode::Success);
}

std::filesystem::path LocalGameServices::GamePath(std::string_view name, bool conflict) const {
  return settings_.cloudDir / playerId_ / fmt::format("{}.{}", name, conflict ? "conflict" : "save");
}

// One file per version: a line of JSON (revision, played time), a line break, then the bytes, so the
// version and its bytes are replaced together by one rename.
bool LocalGameServices::LoadGame(const std::filesystem::path& file, StoredGame& game, bool& exists,
                                 std::string& error) const {
  std::string text;
  game = StoredGame{};
  if (!ReadFileCapped(file, kMaxSavedGameBytes + kMaxSmallFileBytes, text, exists, error)) return false;
  if (!exists) return true;
  const size_t end = text.find('\n');
  const Json header = end == std::string::npos ? Json() : Json::parse(text.substr(0, end), nullptr, false);
  const auto revision = header.is_object() ? header.find("revision") : header.end();
  const auto played = header.is_object() ? header.find("playedTime") : header.end();
  if (!header.is_object() || revision == header.end() || !revision->is_number_unsigned() ||
      played == header.end() || !played->is_number() || !std::isfinite(played->get<double>()) ||
      played->get<double>() < 0) {
    error = fmt::format("{} is damaged: its first line is not the version record", file.string());
    return false;
  }
  game.revision = revision->get<uint64_t>();
  game.playedTime = played->get<double>();
  game.bytes = text.substr(end + 1);
  if (game.bytes.size() > kMaxSavedGameBytes) {
    error = fmt::format("{} holds more than {} bytes", file.string(), kMaxSavedGameBytes);
    return false;
  }
  return true;
}

bool LocalGameServices::StoreGame(const std::filesystem::path& file, const StoredGame& game,
                                  std::string& error) const {
  if (!EnsurePrivateFolder(file.parent_path(), error)) return false;
  std::string text = Json{{"revision", game.revision}, {"playedTime", game.playedTime}}.dump();
  text += '\n';
  text += game.bytes;
  return WritePrivateFileAtomically(file, text, error);
}

void LocalGameServices::OpenWithAutomaticConflictResolution(std::string_view name, DataSource /*source*/,
                                                            ConflictResolutionStrategy strategy,
                                                            OpenCallback callback) {
  auto answer = [this, callback = std::move(callback)](SavedGameRequestStatus status,
                                                       SavedGameMetadata game) {
    Post([callback, status, game] {
      if (callback) callback(status, game);
    });
  };
  if (!IsAuthenticated()) return answer(SavedGameRequestStatus::AuthenticationError, {});
  if (!IsSafePathComponent(name)) return answer(SavedGameRequestStatus::BadInputError, {});
  StoredGame current, conflict;
  bool hasCurrent = false, hasConflict = false;
  std::string error;
  if (!LoadGame(GamePath(name, false), current, hasCurrent, error) ||
      !LoadGame(GamePath(name, true), conflict, hasConflict, error)) {
    engine::Log::Error("[GAME SERVICES] {}", error);
    return answer(SavedGameRequestStatus::InternalError, {});
  }
  if (hasConflict) {
    // Two devices committed over the same version; one stays. A tie goes to the later commit.
    const bool conflictWins = strategy == ConflictResolutionStrategy::UseMostRecentlySaved || !hasCurrent ||
                              conflict.playedTime >= current.playedTime;
    StoredGame winner = conflictWins ? std::move(conflict) : std::move(current);
    winner.revision = std::max(winner.revision, current.revision) + 1;
    if (!StoreGame(GamePath(name, false), winner, error)) {
      engine::Log::Error("[GAME SERVICES] {}", error);
      return answer(SavedGameRequestStatus::InternalError, {});
    }
    std::error_code ignored;
    std::filesystem::remove(GamePath(name, true), ignored);
    engine::Log::Info("[GAME SERVICES] Conflict on \"{}\" resolved for the version of {} s of play", name,
                      winner.playedTime);
    current = std::move(winner);
  }
  answer(SavedGameRequestStatus::Success,
         SavedGameMetadata{std::string(name), current.revision, current.playedTime, true});
}

void LocalGameServices::ReadBinaryData(const SavedGameMetadata& game, ReadCallback callback) {
  auto answer = [this, callback = std::move(callback)](SavedGameRequestStatus status, std::string bytes) {
    Post([callback, status, bytes = std::move(bytes)] {
      if (callback) callback(status, bytes);
    });
  };
  if (!IsAuthenticated()) return answer(SavedGameRequestStatus::AuthenticationError, {});
  if (!game.isOpen || !IsSafePathComponent(game.name))
    return answer(SavedGameRequestStatus::BadInputError, {});
  StoredGame stored;
  bool exists = false;
  std::string error;
  if (!LoadGame(GamePath(game.name, false), stored, exists, error)) {
    engine::Log::Error("[GAME SERVICES] {}", error);
    return answer(SavedGameRequestStatus::InternalError, {});
  }
  answer(SavedGameRequestStatus::Success, std::move(stored.bytes));
}

void LocalGameServices::CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                                     std::string bytes, CommitCallback callback) {
  auto answer = [this, callback = std::move(callback)](SavedGameRequestStatus status,
                                                       SavedGameMetadata meta) {
    Post([callback, status, meta] {
      if (callback) callback(status, meta);
    });
  };
  if (!IsAuthenticated()) return answer(SavedGameRequestStatus::AuthenticationError, {});
  if (!game.isOpen || !IsSafePathComponent(game.name) || bytes.size() > kMaxSavedGameBytes ||
      (update.playedTime && (!std::isfinite(*update.playedTime) || *update.playedTime < 0))) {
    return answer(SavedGameRequestStatus::BadInputError, {});
  }
  StoredGame current;
  bool exists = false;
  std::string error;
  if (!LoadGame(GamePath(game.name, false), current, exists, error)) {
    engine::Log::Error("[GAME SERVICES] {}", error);
    return answer(SavedGameRequestStatus::InternalError, {});
  }
  StoredGame next{current.revision + 1, update.playedTime.value_or(current.playedTime), std::move(bytes)};
  // Somebody committed since this game was opened: keep both, the next open picks one.
  const bool conflict = exists && current.revision != game.revision;
  if (!StoreGame(GamePath(game.name, conflict), next, error)) {
    engine::Log::Error("[GAME SERVICES] {}", error);
    return answer(SavedGameRequestStatus::InternalError, {});
  }
  answer(SavedGameRequestStatus::Success, SavedGameMetadata{game.name, next.revision, next.playedTime, true});
}

}  // namespace platform

#pragma once
// The game services of this machine: one account per cloud folder, its saved games as files there, and
// this device's memory of who signed in. Answers are delivered in the late step of the next frame, so
// callers meet the same asynchrony as on a phone; the file work (with its fsyncs) runs meanwhile on a
// worker thread, off the frame. Files are private and replaced atomically.

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/event/event.h"
#include "platform/game_services/game_services.h"
#include "platform/game_services/game_services_settings.h"

namespace engine {
class Engine;
}

namespace platform {

class SignInWindow;

class LocalGameServices : public GameServices {
 public:
  // A saved game larger than this is refused on commit and on reading (the file is outside input).
  static constexpr size_t kMaxSavedGameBytes = 1u << 20;

  LocalGameServices(engine::Engine& engine, GameServicesSettings settings);
  ~LocalGameServices() override;
  LocalGameServices(const LocalGameServices&) = delete;
  LocalGameServices& operator=(const LocalGameServices&) = delete;

  bool IsAuthenticated() const override { return !playerId_.empty(); }
  void ManuallyAuthenticate(SignInCallback callback) override;
  void OpenWithAutomaticConflictResolution(std::string_view name, DataSource source,
                                           ConflictResolutionStrategy strategy,
                                           OpenCallback callback) override;
  void ReadBinaryData(const SavedGameMetadata& game, ReadCallback callback) override;
  void CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update, std::string bytes,
                    CommitCallback callback) override;

  const std::string& playerId() const { return playerId_; }
  const GameServicesSettings& settings() const { return settings_; }
  bool signInWindowOpen() const;
  // Answers waiting for their frame.
  size_t pendingAnswers() const { return pending_.size(); }

 private:
  struct StoredGame {
    uint64_t revision = 0;
    double playedTime = 0;
    std::string bytes;
  };

  // An answer known now, delivered next frame.
  void Post(std::function<void()> answer);
  // File work for the worker; the answer it returns is delivered on the main thread next frame (the
  // frame waits for the worker then, so every run delivers on the same frame).
  void PostWork(std::function<std::function<void()>()> work);
  void DeliverDue();
  void WorkerLoop();
  void Finish(SignInCallback callback, SignInStatus status);
  // The account's player id, created on the first sign-in to this cloud folder.
  std::optional<std::string> AccountPlayerId(bool create, std::string& error) const;
  std::optional<std::string> RememberedPlayerId() const;
  // Worker side of a sign-in: the account and this device's session files; the player id.
  std::optional<std::string> SignInFiles(std::string& error) const;
  std::filesystem::path GamePath(const std::string& playerId, std::string_view name, bool conflict) const;
  // Absent files read as a game never written; false (with `error`) for a damaged or oversized one.
  bool LoadGame(const std::filesystem::path& file, StoredGame& game, bool& exists, std::string& error) const;
  bool StoreGame(const std::filesystem::path& file, const StoredGame& game, std::string& error) const;

  engine::Engine& engine_;
  GameServicesSettings settings_;
  std::string playerId_;
  std::unique_ptr<SignInWindow> window_;
  struct Pending {
    uint64_t frame;
    std::future<std::function<void()>> answer;
  };
  std::vector<Pending> pending_;
  uint64_t frame_ = 0;
  engine::Subscription lateWork_;

  // The worker: jobs in the order they were asked for, so a commit sees the open before it.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace platform

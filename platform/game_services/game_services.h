#pragma once
// What the game asks of the platform's game services: sign-in and named saved games. Every answer
// arrives through its callback on the main thread, never inside the call that asked, as a phone's
// service would answer. The one service of the run is reachable through Current().

#include <functional>
#include <string>
#include <string_view>

#include "platform/game_services/saved_game_types.h"

namespace platform {

class GameServices {
 public:
  using SignInCallback = std::function<void(SignInStatus)>;
  using OpenCallback = std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)>;
  using ReadCallback = std::function<void(SavedGameRequestStatus, const std::string& bytes)>;
  using CommitCallback = std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)>;

  virtual ~GameServices() = default;

  // The service of this run, or null when the platform offers none (then nothing can be saved).
  static GameServices* Current() { return current_; }
  static void SetCurrent(GameServices* services) { current_ = services; }

  // Whether a player is signed in in this run.
  virtual bool IsAuthenticated() const = 0;
  // Asks the player to sign in (or signs the remembered player in again without asking).
  virtual void ManuallyAuthenticate(SignInCallback callback) = 0;

  // Opens the saved game `name` of the signed-in player, creating it empty when there is none yet. When
  // two versions were committed against each other, `strategy` picks the one that stays.
  virtual void OpenWithAutomaticConflictResolution(std::string_view name, DataSource source,
                                                   ConflictResolutionStrategy strategy,
                                                   OpenCallback callback) = 0;
  // The bytes of an opened saved game (empty for one never written).
  virtual void ReadBinaryData(const SavedGameMetadata& game, ReadCallback callback) = 0;
  // Replaces the bytes of an opened saved game.
  virtual void CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                            std::string bytes, CommitCallback callback) = 0;

 private:
  static inline GameServices* current_ = nullptr;
};

}  // namespace platform

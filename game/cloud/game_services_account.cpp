/*
 * Keeps one in-memory document, _gameData, in step with a saved game held by the platform's game
 * services. Login clears the document and, once signed in, runs LoadGame; that opens the saved
 * game, reads its bytes and passes them to ReadDocument, which reports through OnFetchCompleted.
 * SaveGameOnCloud goes the other way: it turns the document into text, opens the saved game, and
 * commits only when the version found equals writeOver_, so AllowWriteOver has to come before the
 * first upload. The typed getters and SaveData touch memory alone.
 */
#include "game/cloud/game_services_account.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/log/log.h"
#include "game/core/data_ctrl.h"
#include "platform/game_services/game_services.h"

namespace game {
namespace {

using platform::SavedGameRequestStatus;

// The played time the saved game carries, so the service can keep the version with the most play.
double PlayedTimeOf(const GameDataFile& data) {
  // A missing, non-finite or negative "playtime" counts as no play: 3600 is sent as 3600.0, while
  // -5 becomes 0.0.
  const auto seconds = data.Number("playtime");
  return seconds && std::isfinite(*seconds) && *seconds > 0 ? *seconds : 0.0;
}

}  // namespace

// The finished text goes to the log as an argument of "{}", so braces inside it are not read as a
// format again. The log_ switch silences these progress lines only; warnings and errors go
// straight to the log.
template <typename... A>
void GameServicesAccount::Say(fmt::format_string<A...> format, A&&... args) const {
  if (log_) engine::Log::Info("[GAME SERVICES ACCOUNT] {}", fmt::format(format, std::forward<A>(args)...));
}

void GameServicesAccount::Login() {
  // From here until a load succeeds the getters answer their defaults, so values of an earlier
  // sign-in cannot be mistaken for the new one's.
  _gameData = GameDataFile();
  platform::GameServices* services = platform::GameServices::Current();
  if (services == nullptr) {
    // Each path that ends without a sign-in withdraws the linking request, since the link button
    // reads this flag to decide between linking and unlinking.
    DataCtrl::HasRequestedAccountLinking = false;
    engine::Log::Error("[GAME SERVICES ACCOUNT] No game services on this platform: cannot sign in");
    return;
  }
  // self_ dies with the account, so a failed lock means the account is gone. A successful lock
  // keeps only the small pointer cell alive, not the account itself.
  std::weak_ptr<GameServicesAccount*> weak = self_;
  services->ManuallyAuthenticate([weak](platform::SignInStatus status) {
    const auto alive = weak.lock();
    if (!alive) return;
    GameServicesAccount& account = **alive;
    switch (status) {
      case platform::SignInStatus::Success:
        account.Say("Sign-in success");
        // Signing in raises no event of its own; listeners learn the outcome from the events of
        // the load started here.
        account.LoadGame();
        return;
      case platform::SignInStatus::Canceled:
        DataCtrl::HasRequestedAccountLinking = false;
        account.Say("Sign-in cancelled");
        return;
      case platform::SignInStatus::InternalError:
        DataCtrl::HasRequestedAccountLinking = false;
        engine::Log::Error("[GAME SERVICES ACCOUNT] Sign-in internal error");
        return;
      default:
        DataCtrl::HasRequestedAccountLinking = false;
        engine::Log::Error("[GAME SERVICES ACCOUNT] Sign-in failed: {}", platform::ToString(status));
        return;
    }
  });
}

// Two requests in a row, open and then read. A failure in either raises OnFetchFailed and leaves
// _gameData as it was, which differs from OnFetchCompleted(false), where the cloud did answer but
// held nothing usable.
void GameServicesAccount::LoadGame() {
  Say("Loading game data...");
  platform::GameServices* services = platform::GameServices::Current();
  if (services == nullptr) {
    engine::Log::Error("[GAME SERVICES ACCOUNT] Saved game is null --> can't load data");
    OnFetchFailed.Raise();
    return;
  }
  std::weak_ptr<GameServicesAccount*> weak = self_;
  // When the service holds conflicting versions it keeps the one with the longest played time,
  // which is the figure SaveGameOnCloud sends along with each commit.
  services->OpenWithAutomaticConflictResolution(
      SaveName, platform::DataSource::ReadCacheOrNetwork,
      platform::ConflictResolutionStrategy::UseLongestPlaytime,
      [weak, services](SavedGameRequestStatus status, const platform::SavedGameMetadata& game) {
        const auto alive = weak.lock();
        if (!alive) return;
        GameServicesAccount& account = **alive;
        if (status != SavedGameRequestStatus::Success) {
          engine::Log::Error("[GAME SERVICES ACCOUNT] Error opening saved game for reading: {}",
                             platform::ToString(status));
          account.OnFetchFailed.Raise();
          return;
        }
        account.Say("Saved game opened for reading");
        // The version comes with the open, as the read callback delivers only bytes. Knowing it
        // gives no right to replace it: writeOver_ stays unchanged until AllowWriteOver is called.
        account.revision_ = game.revision;
        services->ReadBinaryData(game, [weak](SavedGameRequestStatus readStatus, const std::string& bytes) {
          const auto stillAlive = weak.lock();
          if (!stillAlive) return;
          GameServicesAccount& reader = **stillAlive;
          if (readStatus != SavedGameRequestStatus::Success) {
            engine::Log::Error("[GAME SERVICES ACCOUNT] Error reading saved game data: {}",
                               platform::ToString(readStatus));
            reader.OnFetchFailed.Raise();
            return;
          }
          reader.Say("Game data read successfully");
          reader.ReadDocument(bytes);
        });
      });
}

// Raises OnFetchCompleted exactly once per call, whatever the text holds. Skipped members do not
// turn the answer into false; they are merely absent from the document.
void GameServicesAccount::ReadDocument(std::string_view text) {
  if (text.empty()) {
    engine::Log::Warning(
        "[GAME SERVICES ACCOUNT] Error deserializing saved game data --> json is null or empty");
    // FromJson is not reached on this path, so the old content has to be dropped here. The
    // unreadable case below needs no such line because FromJson leaves the document empty when it
    // fails.
    _gameData = GameDataFile();
    OnFetchCompleted.Raise(false);
    return;
  }
  std::string error;
  std::vector<std::string> skipped;
  if (!_gameData.FromJson(text, error, &skipped)) {
    // Unreadable is as good as empty: the player's choice then starts from a first linking.
    engine::Log::Error(
        "[GAME SERVICES ACCOUNT] Error deserializing saved game data --> loaded data is null: {}", error);
    OnFetchCompleted.Raise(false);
    return;
  }
  for (const std::string& key : skipped) {
    engine::Log::Warning("[GAME SERVICES ACCOUNT] Member \"{}\" is not a plain value; ignored", key);
  }
  OnFetchCompleted.Raise(true);
}

void GameServicesAccount::SaveGameOnCloud() {
  Say("Saving game data...");
  // The text is taken now, before the open is answered: a SaveData call made while waiting goes
  // into the next upload, not this one.
  std::string json = _gameData.ToJson();
  if (json.empty()) {
    engine::Log::Error("[GAME SERVICES ACCOUNT] Error serializing game data --> json is null or empty");
    return;
  }
  platform::GameServices* services = platform::GameServices::Current();
  if (services == nullptr) {
    engine::Log::Error("[GAME SERVICES ACCOUNT] Saved game is null --> can't save data");
    return;
  }
  // Taken from the same document at the same moment as the text, so the played time describes the
  // bytes it is sent with.
  const platform::SavedGameMetadataUpdate update{PlayedTimeOf(_gameData)};
  std::weak_ptr<GameServicesAccount*> weak = self_;
  services->OpenWithAutomaticConflictResolution(
      SaveName, platform::DataSource::ReadCacheOrNetwork,
      platform::ConflictResolutionStrategy::UseLongestPlaytime,
      [weak, services, update, json = std::move(json)](SavedGameRequestStatus status,
                                                       const platform::SavedGameMetadata& game) mutable {
        const auto alive = weak.lock();
        if (!alive) return;
        // A failed open is only logged; no event tells the listeners that the upload did not
        // happen.
        if (status != SavedGameRequestStatus::Success) {
          engine::Log::Error("[GAME SERVICES ACCOUNT] Error opening saved game: {}",
                             platform::ToString(status));
          return;
        }
        // writeOver_ is read when the open is answered, not when the upload was asked for, so the
        // latest AllowWriteOver counts. With 7 allowed, a cloud at 7 is replaced and a cloud at 8
        // is left alone; with none allowed, both are left alone.
        GameServicesAccount& account = **alive;
        // Another device may have written the cloud since this one read it: its progress would be lost
        // under ours, so nothing is written and the player is asked again.
        if (!account.writeOver_ || game.revision != *account.writeOver_) {
          engine::Log::Warning(
              "[GAME SERVICES ACCOUNT] The cloud save is at version {}, not the one this device read or "
              "wrote ({}): nothing written over it",
              game.revision, account.writeOver_ ? std::to_string(*account.writeOver_) : std::string("none"));
          account.OnCloudMovedOn.Raise();
          return;
        }
        account.Say("On saved game opened --> commit update");
        services->CommitUpdate(
            game, update, std::move(json),
            [weak](SavedGameRequestStatus result, const platform::SavedGameMetadata& saved) {
              // Locked before the result is looked at, but tested only on success, so a failed
              // write is logged even when the account is gone.
              const auto stillAlive = weak.lock();
              if (result == SavedGameRequestStatus::Success) {
                if (!stillAlive) return;
                GameServicesAccount& writer = **stillAlive;
                writer.Say("Game data written successfully");
                writer.revision_ = saved.revision;
                // The permission moves on to the version just written. Without this the next
                // upload would find the cloud at a version other than the allowed one and be
                // refused because of this account's own write.
                writer.writeOver_ = saved.revision;
                writer.OnSaved.Raise(saved.revision);
              } else {
                // Neither revision_ nor writeOver_ changes here, so another attempt is checked
                // against the same version as this one.
                engine::Log::Error("[GAME SERVICES ACCOUNT] Game data written failed: {}",
                                   platform::ToString(result));
              }
            });
      });
}

// Drops the fraction, then clamps before the cast, because converting a double outside int's range
// is undefined. 3.9 gives 3, -3.9 gives -3, and 3e9 gives INT_MAX; a missing or non-finite number
// gives 0.
int GameServicesAccount::GetInt(std::string_view key) const {
  const auto number = _gameData.Number(key);
  if (!number || !std::isfinite(*number)) return 0;
  return static_cast<int>(
      std::clamp(std::trunc(*number), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

float GameServicesAccount::GetFloat(std::string_view key) const {
  const auto number = _gameData.Number(key);
  if (!number || !std::isfinite(*number)) return 0;
  // The bounds lie just inside single precision's largest value, about 3.4028e38, so the cast
  // cannot overflow: 1e39 comes back as 3.4e38.
  return static_cast<float>(std::clamp(*number, -3.4e38, 3.4e38));
}

double GameServicesAccount::GetDouble(std::string_view key) const {
  const auto number = _gameData.Number(key);
  return number && std::isfinite(*number) ? *number : 0.0;
}

// Nothing is converted to text: a member stored as a number reads as the empty string.
std::string GameServicesAccount::GetString(std::string_view key) const {
  return _gameData.Text(key).value_or(std::string());
}

bool GameServicesAccount::GetBool(std::string_view key) const {
  return _gameData.Boolean(key).value_or(false);
}

void GameServicesAccount::SaveData(std::string_view key, GameDataFile::Value value) {
  _gameData.Set(key, std::move(value));
}

}  // namespace game

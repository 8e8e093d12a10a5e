#pragma once
// An account the progress can be copied into: sign-in, the cloud document, and typed access to its
// members. The game holds one through AccountLinkingManager; GameServicesAccount is the one kind.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/event/event.h"
#include "game/cloud/game_data_file.h"

namespace game {

class IAccount {
 public:
  virtual ~IAccount() = default;

  // Whether the cloud document was read (true) or is empty or missing (false). Not raised when the
  // sign-in failed or the saved game could not be opened or read.
  engine::Event<bool> OnFetchCompleted;
  // The saved game could not be opened or read after a successful sign-in: what the cloud holds is
  // unknown, so nothing may be written over it in this run.
  engine::Event<> OnFetchFailed;
  // An upload found the cloud document at another version than the one it may replace (another
  // device wrote it meanwhile): nothing was written.
  engine::Event<> OnCloudMovedOn;
  // An upload was committed; the version the cloud document now has.
  engine::Event<uint64_t> OnSaved;

  virtual void Login() = 0;
  // Uploads the in-memory document, but only over the version allowed by AllowWriteOver.
  virtual void SaveGameOnCloud() = 0;
  // The version of the cloud document as this account last read or wrote it (0: none yet).
  virtual uint64_t Revision() const = 0;
  // The one version of the cloud document an upload may replace; none: every upload is refused.
  virtual void AllowWriteOver(std::optional<uint64_t> revision) = 0;
  virtual void LoadGame() = 0;
  // The member converted to the type; 0, 0, 0, the empty text or false when it is absent.
  virtual int GetInt(std::string_view key) const = 0;
  virtual float GetFloat(std::string_view key) const = 0;
  virtual double GetDouble(std::string_view key) const = 0;
  virtual std::string GetString(std::string_view key) const = 0;
  virtual bool GetBool(std::string_view key) const = 0;
  // Sets or replaces the member in memory only.
  virtual void SaveData(std::string_view key, GameDataFile::Value value) = 0;
  // The document itself, for loading with checks of every member's type and range.
  virtual const GameDataFile& Data() const = 0;
};

}  // namespace game

#pragma once
// The account over the platform's game services: signs in, reads the saved game "PlayerSave" into the
// in-memory document and uploads the document back. Every platform answer comes on a later frame; an
// answer that arrives after the account is gone is dropped.

#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>

#include "game/cloud/game_data_file.h"
#include "game/cloud/i_account.h"

namespace game {

class GameServicesAccount : public IAccount {
 public:
  static constexpr std::string_view SaveName = "PlayerSave";

  explicit GameServicesAccount(bool log = true) : log_(log) {}
  ~GameServicesAccount() override = default;

  void Login() override;
  void SaveGameOnCloud() override;
  void LoadGame() override;
  int GetInt(std::string_view key) const override;
  float GetFloat(std::string_view key) const override;
  double GetDouble(std::string_view key) const override;
  std::string GetString(std::string_view key) const override;
  bool GetBool(std::string_view key) const override;
  void SaveData(std::string_view key, GameDataFile::Value value) override;
  uint64_t Revision() const override { return revision_; }
  void AllowWriteOver(std::optional<uint64_t> revision) override { writeOver_ = revision; }
  const GameDataFile& Data() const override { return _gameData; }

  // Reads a document's text as LoadGame does once the bytes are in (tests and the fuzz target).
  void ReadDocument(std::string_view text);

 private:
  template <typename... A>
  void Say(fmt::format_string<A...> format, A&&... args) const;

  bool log_;
  GameDataFile _gameData;
  uint64_t revision_ = 0;
  std::optional<uint64_t> writeOver_;
  // Callbacks hold a weak copy: the platform may answer after this account was replaced.
  std::shared_ptr<GameServicesAccount*> self_ = std::make_shared<GameServicesAccount*>(this);
};

}  // namespace game

// The cloud save document comes back from the account's saved game, which another device (or anyone
// with the folder) wrote: any bytes must read as a document or be refused, and loading what was read
// must keep every saved value inside its range, never crash.
// fuzz max_len: 70000
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/store/memory_pref_store.h"
#include "game/cloud/account_linking_manager.h"
#include "game/cloud/game_services_account.h"
#include "game/core/data_ctrl.h"
#include "game/core/game_manager.h"
#include "game/progression/item_manager.h"

namespace {

// One engine and store for the whole run, with the shipped item catalogue, as the game scene has them.
struct World {
  World() {
    engine::Log::SetConsole(false);
    engine.SetPrefStore(&store);
    std::string error;
    auto catalogue = game::ItemManager::Catalogue::Load(error);
    if (!catalogue) std::abort();
    engine::Node& root = engine.CreateNode("Fuzz");
    root.AddChild("ItemManager").AddComponent<game::ItemManager>(std::move(*catalogue));
    manager = &root.AddChild("AccountLinkingManager").AddComponent<game::AccountLinkingManager>();
    manager->log = false;
  }
  engine::Engine engine;
  engine::MemoryPrefStore store;
  game::AccountLinkingManager* manager = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  world.store.DeleteAll();

  auto account = std::make_unique<game::GameServicesAccount>(false);
  game::GameServicesAccount& reader = *account;
  world.manager->SetAccount(std::move(account));
  bool raised = false;
  auto watch = reader.OnFetchCompleted.Subscribe([&raised](bool) { raised = true; });
  reader.ReadDocument(text);
  if (!raised) std::abort();  // every read ends in a fetch result
  world.manager->LoadGameData();

  using game::DataCtrl;
  const int level = DataCtrl::PlayerLvl;
  const double gold = DataCtrl::Gold;
  const float volume = DataCtrl::BGMVolume;
  const int language = DataCtrl::LanguageId;
  if (level < 1 || level > game::kMaxPlayerLevel || DataCtrl::Gem < 0 || !std::isfinite(gold) || gold < 0 ||
      !(volume >= 0 && volume <= 1) || language < 0 || language > 9 || DataCtrl::PlayTime < 0 ||
      DataCtrl::PlayerCriticalProbability < 0 || DataCtrl::PlayerCriticalProbability > 1000 ||
      !(DataCtrl::PlayerMaxHp >= 1.0)) {
    std::abort();
  }
  for (int id = 0; id < game::AccountLinkingManager::RosterSize(); ++id) {
    const int rank = DataCtrl::EnemyChallengeRankLevel(id);
    if (rank < 0 || rank > 3) std::abort();
  }
  return 0;
}

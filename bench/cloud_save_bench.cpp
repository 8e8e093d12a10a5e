// The cloud copy runs every 30 s on the main thread: the whole progress into the document and the
// document into indented JSON; loading reads it back with every member checked. The file work itself
// runs on the game services' worker, so these are the frame's whole share.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/alloc_counter.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/store/memory_pref_store.h"
#include "game/cloud/account_linking_manager.h"
#include "game/cloud/game_services_account.h"
#include "game/core/data_ctrl.h"
#include "game/progression/item_manager.h"

namespace {

struct CloudWorld {
  CloudWorld() {
    engine.SetPrefStore(&store);
    std::string error;
    auto catalogue = game::ItemManager::Catalogue::Load(error);
    engine::Node& root = engine.CreateNode("Bench");
    if (catalogue) root.AddChild("ItemManager").AddComponent<game::ItemManager>(std::move(*catalogue));
    manager = &root.AddChild("AccountLinkingManager").AddComponent<game::AccountLinkingManager>();
    manager->log = false;
    auto owned = std::make_unique<game::GameServicesAccount>(false);
    account = owned.get();
    manager->SetAccount(std::move(owned));
  }
  engine::Engine engine;
  engine::MemoryPrefStore store;
  game::AccountLinkingManager* manager = nullptr;
  game::GameServicesAccount* account = nullptr;

  // Every member, in the document's order, as SaveGameData writes them.
  void FillDocument() {
    account->SaveData("playerLevel", int64_t{game::DataCtrl::PlayerLvl});
    account->SaveData("gems", int64_t{game::DataCtrl::Gem});
    account->SaveData("gold", game::DataCtrl::Gold.Get());
    account->SaveData("musicVolume", game::DataCtrl::BGMVolume.Get());
    account->SaveData("language", std::string(game::AccountLinkingManager::LanguageName(1)));
    manager->SaveChallenges();
    manager->SaveDailyReward();
    manager->SaveAchievements();
    manager->SaveUpgrades();
    manager->SaveItemsSum();
  }
};

// What one periodic save costs the frame before the upload is handed over: the document and its JSON.
void BM_CloudDocumentOfTheWholeProgress(benchmark::State& state) {
  engine::Log::SetConsole(false);
  CloudWorld world;
  game::DataCtrl::Gold = 1.2345678901234e18;
  bench::AllocationReport report(state);
  for (auto _ : state) {
    world.FillDocument();
    benchmark::DoNotOptimize(world.account->Data().ToJson());
  }
}
BENCHMARK(BM_CloudDocumentOfTheWholeProgress)->Unit(benchmark::kMicrosecond);

// The choice "load": the text read back, checked member by member into the save store.
void BM_CloudDocumentReadAndLoad(benchmark::State& state) {
  engine::Log::SetConsole(false);
  CloudWorld world;
  world.FillDocument();
  const std::string text = world.account->Data().ToJson();
  bench::AllocationReport report(state);
  for (auto _ : state) {
    world.account->ReadDocument(text);
    world.manager->LoadGameData();
  }
}
BENCHMARK(BM_CloudDocumentReadAndLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

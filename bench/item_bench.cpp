// The item values on the player stats' path: every recomputation reads the equipped weapon's and
// costume's buffs and the ten relic buffs from the save store (no allocation allowed), and start-up
// reads the catalogue once.

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "engine/loop/engine.h"
#include "engine/store/sqlite_pref_store.h"
#include "engine/store/testing/temp_folder.h"
#include "game/progression/item_manager.h"

namespace {

// One recomputation's worth of item reads, at the top rank where the buff loop is longest.
void BM_ItemBuffsOfOneRecomputation(benchmark::State& state) {
  engine::TempFolder folder;
  auto store = engine::SqlitePrefStore::Open(folder / "prefs.sqlite3");
  engine::Engine engine;
  engine.SetPrefStore(store.get());
  std::string error;
  auto catalogue = game::ItemManager::Catalogue::Load(error);
  if (!catalogue) {
    state.SkipWithError(error.c_str());
    return;
  }
  const game::WeaponSetting& weapon = catalogue->weapons.back();
  const game::CostumeSetting& costume = catalogue->costumes.back();
  store->SetInt("weaponSumGG", 3);
  store->SetInt("costumeSumGG", 2);
  for (const game::RelicSetting& relic : catalogue->relics)
    store->SetInt("relicLv0" + std::to_string(relic.ID), 40);

  bench::AllocationReport report(state);
  for (auto _ : state) {
    float sum = weapon.Buff() + costume.Buff();
    for (const game::RelicSetting& relic : catalogue->relics) sum += relic.Buff();
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ItemBuffsOfOneRecomputation);

void BM_ItemCatalogueLoad(benchmark::State& state) {
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(game::ItemManager::Catalogue::Load(error));
}
BENCHMARK(BM_ItemCatalogueLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

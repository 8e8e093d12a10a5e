/*
 * Fills the player info panel from the game's current stats, worn items and relics. While the
 * panel is visible, each frame first settles which critical tier applies and stores its labels and
 * values in the object's fields, then formats the text lines from them, and last colours the item
 * and relic frames. The managers it reads are looked up anew each time, and a missing one gives a
 * neutral value or an empty label instead of stopping the refresh.
 */
#include "game/progression/my_info_manager.h"

#include <fmt/format.h>

#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/text/number_format.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/shop_manager.h"
#include "game/combat/player_data.h"
#include "game/core/data_ctrl.h"
#include "game/presentation/big_number.h"
#include "game/presentation/language_manager.h"
#include "game/progression/item_info_frame.h"
#include "game/progression/item_manager.h"
#include "game/progression/relic_info_frame.h"
#include "game/progression/upgrade_manager.h"

namespace game {
namespace {

// Chances are counted in tenths of a percent, so 1000 is shown as 100%.
constexpr int kCertain = 1000;
constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};

// The culture decides how numbers are written; without a running engine the invariant one is used,
// so formatting still works.
const engine::Culture& PlayerCulture() {
  const engine::Engine* engine = engine::Engine::Current();
  return engine != nullptr ? engine->culture() : engine::Culture::Invariant();
}

std::string Big(double value) {
  return ChangeNumber(value, PlayerCulture());
}

// A row of the older language table; empty when the table is missing or shorter.
std::string_view LanguageRow(size_t row) {
  const LanguageManager* table = LanguageManager::languageManager;
  return table != nullptr && row < table->str.size() ? std::string_view(table->str[row]) : std::string_view();
}

// A row name of the upgrade panel; empty without one.
std::string_view UpgradeName(size_t row) {
  const UpgradeManager* upgrades = UpgradeManager::instance;
  return upgrades != nullptr && row < upgrades->upgradeName.size()
             ? std::string_view(upgrades->upgradeName[row])
             : std::string_view();
}

// Returns 1 when there is no item manager or the id is past the last relic, so the caller's
// product is left unchanged. The id must not be negative, as only the upper end is checked.
float RelicBuff(int id) {
  ItemManager* items = ItemManager::Instance;
  return items != nullptr && id < items->RelicMaxId() ? items->GetRelicSettingByID(id).Buff() : 1.0f;
}

void SetText(engine::Text* text, std::string value) {
  if (text != nullptr) text->text = std::move(value);
}

}  // namespace

MyInfoManager::MyInfoManager() {
  // The newest panel takes over the shared pointer.
  Instance = this;
}

MyInfoManager::~MyInfoManager() {
  // Clears the pointer only if it is still this object's, so destroying an older panel does not
  // unregister its replacement.
  if (Instance == this) Instance = nullptr;
}

void MyInfoManager::Update(float /*dt*/) {
  // Being active in the hierarchy also depends on the parents, so a panel inside a hidden parent
  // is not refreshed.
  if (infoPanel != nullptr && infoPanel->activeInHierarchy()) UpdatePanel();
}

// Picks the labels and values to show. A critical chance of 450 stays on the first tier and is
// shown as 45%. At 1000 that tier is certain, so the super critical chance is shown instead: 300
// there reads 30%.
void MyInfoManager::CriticalTier() {
  const int probability = DataCtrl::PlayerCriticalProbability;
  const int superProbability = DataCtrl::PlayerSuperCriticalProbability;
  if (probability < kCertain) {
    // Copied into strings because the fields outlive this call, while the name is only a view into
    // the upgrade panel's table.
    criticalPowerString = std::string(UpgradeName(1));
    criticalProbabilityString = std::string(UpgradeName(2));
    criticalPower = DataCtrl::PlayerCriticalPower * RelicBuff(1);
    criticalProbability = static_cast<float>(probability);
    return;
  }
  criticalPowerString = std::string(UpgradeName(5));
  criticalProbabilityString = std::string(UpgradeName(6));
  criticalProbability = static_cast<float>(superProbability);
  if (superProbability >= kCertain && DataCtrl::PlayerUltraCriticalProbability == kCertain) {
    criticalPower = DataCtrl::PlayerSuperCriticalPower;
  } else {
    // Below certain super critical probability, and also past it while the ultra tier is not yet
    // certain (a gap the tiers leave): the super tier is what the player fights with.
    criticalPower = DataCtrl::PlayerSuperCriticalPower * RelicBuff(RelicSetting::kSuperCriticalRelicId);
  }
}

void MyInfoManager::UpdatePanel() {
  // Has to come first: the two critical lines below read the fields it sets.
  CriticalTier();
  const PlayerData* stats = PlayerData::Instance;
  const double power = stats != nullptr ? stats->playerPowerSum : 0;

  const std::string ground = ShopManager::Instance != nullptr
                                 ? ShopManager::Instance->TrainingGroundName(DataCtrl::CurrentOpponent)
                                 : "";
  SetText(trainingGroundLv, fmt::format("{}: {}", LanguageRow(kTrainingGroundRow), ground));
  SetText(powerLv, fmt::format("{}: {}", UpgradeName(0), Big(power)));
  // The same multiplier gives both figures of the line: with a power of 2000 and a multiplier of
  // 1.5 they are 3000 and 150%.
  const double critical = static_cast<double>(criticalPower);
  SetText(critPowLv,
          fmt::format("{}: {} ({}%)", criticalPowerString, Big(power * critical), Big(critical * 100)));
  SetText(critProbaLv,
          fmt::format("{}: {}%", criticalProbabilityString,
                      engine::FormatNumber(criticalProbability * 0.1,
                                           engine::NumberPattern::GroupedOneDecimal, PlayerCulture())
                          .View()));
  SetText(maxHpLv, fmt::format("{}: {}", UpgradeName(3), Big(stats != nullptr ? stats->playerMaxHpSum : 0)));
  SetText(maxStamlv,
          fmt::format("{}: {}", UpgradeName(4), Big(stats != nullptr ? stats->playerMaxStaminaSum : 0)));
  // Without stats the multiplier counts as 1, so this line and the gold line show 100%, while
  // power, hit points and stamina show 0.
  SetText(expBuff, fmt::format("{}: {}%", LanguageRow(kExpGainRow),
                               Big((stats != nullptr ? stats->expBuffSum : 1) * 100)));
  SetText(goldBuff, fmt::format("{}: {}%", LanguageRow(kGoldGainRow),
                                Big((stats != nullptr ? stats->goldBuffSum : 1) * 100)));

  ItemManager* items = ItemManager::Instance;
  // The text lines are already written by now; only the frames below need the item manager, and
  // they keep their previous look without it.
  if (items == nullptr) return;
  // In the same order as itemInfoFrames, weapon then costume. The loop indexes both with i, so the
  // two arrays must keep the same length.
  const ItemSetting* worn[2] = {&items->CurrentWeapon(), &items->CurrentCostume()};
  for (size_t i = 0; i < itemInfoFrames.size(); ++i) {
    ItemInfoFrame* frame = itemInfoFrames[i];
    if (frame == nullptr) continue;
    if (frame->BgImage() != nullptr) frame->BgImage()->color = items->GetColorByRank(worn[i]->ID());
    if (frame->ItemImage() != nullptr) frame->ItemImage()->spriteId = worn[i]->icon;
    if (frame->ItemLv() != nullptr) frame->ItemLv()->text = std::string(ItemRankName(worn[i]->rank));
  }
  for (size_t i = 0; i < relicInfoFrames.size(); ++i) {
    RelicInfoFrame* frame = relicInfoFrames[i];
    // The frame's position is the relic's id. Frames past the last relic are skipped before the
    // setting is looked up.
    if (frame == nullptr || static_cast<int>(i) >= items->RelicMaxId()) continue;
    const RelicSetting& relic = items->GetRelicSettingByID(static_cast<int>(i));
    // Level 0 turns the icon into a black silhouette on grey, but its sprite and "Lv.0" are still
    // set.
    const int level = relic.Level();
    if (frame->BgImage() != nullptr) frame->BgImage()->color = level == 0 ? kGrey : engine::Color::White();
    if (frame->RelicImage() != nullptr) {
      frame->RelicImage()->color = level == 0 ? engine::Color::Black() : engine::Color::White();
      frame->RelicImage()->spriteId = relic.icon;
    }
    if (frame->RelicLv() != nullptr) frame->RelicLv()->text = "Lv." + std::to_string(level);
  }
}

void MyInfoManager::MenuButtonOnOff(bool show) {
  if (menuButton != nullptr) menuButton->SetActive(show);
}

void MyInfoManager::Inspect(engine::Inspector& inspector) const {
  // Both values date from the last refresh, so they do not follow the stats while the panel is
  // closed.
  inspector.Field("criticalPower", criticalPower);
  inspector.Field("criticalProbability", criticalProbability);
}

}  // namespace game

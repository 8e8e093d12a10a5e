/*
 * Sells random boxes: a click is checked, gems are taken or a video is started, ranks or relics
 * are drawn, and tiles, gauges, missions and analytics follow. Gem clicks and the relaunch share
 * one entry point, while a video's draw arrives later through a callback; both paths meet in the
 * method that draws the pack and fills the result grid. Box levels are worked out from the drawn
 * totals in DataCtrl, so the threshold table must be built before a level or gauge is computed.
 * Scene references and managers are mostly checked for null, so the class also works in a sparse
 * scene.
 */
#include "game/progression/gacha_manager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ads/rewarded_video_service.h"
#include "game/combat/player_data.h"
#include "game/core/data_ctrl.h"
#include "game/core/events_manager.h"
#include "game/core/game_config.h"
#include "game/core/game_manager.h"
#include "game/effects/object_pooling_manager.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/localization_manager.h"
#include "game/presentation/message_manager.h"
#include "game/presentation/option_manager.h"
#include "game/presentation/panel_on_off_manager.h"
#include "game/progression/gacha_button.h"
#include "game/progression/gacha_item_frame.h"
#include "game/progression/gacha_particle_manager.h"
#include "game/progression/item_manager.h"
#include "game/progression/item_rank.h"
#include "game/rewards/daily_mission_manager.h"
#include "game/rewards/tutorial_manager.h"
#include "halvex/analytics/hx_analytics.h"
#include "halvex/mmp/hx_mmp.h"

namespace game {
namespace {

// The share of each tier in a thousand rolls: 47%, 33%, 12%, 6%, 1.5% and 0.5%.
constexpr int kTierCeilings[] = {470, 800, 920, 980, 995, 1000};
// These labels are written by hand next to the ceilings and must change with them. A share is the
// gap to the ceiling before it: 800 - 470 = 330 rolls in a thousand is 33%, 995 - 980 = 15 is
// 1.5%.
constexpr const char* kTierShares[] = {"47%", "33%", "12%", "6%", "1.5%", "0.5%"};

// Hands back the saved value itself, so callers can start or tick the cool-down through the
// reference. A value outside the enum ends up at the weapon box's entry.
IntPref& CoolDownPref(GachaType type) {
  switch (type) {
    case GachaType::Costume:
      return DataCtrl::AdsGachaCostumeRemainTime;
    case GachaType::Relic:
      return DataCtrl::AdsGachaRelicRemainTime;
    case GachaType::Weapon:
      break;
  }
  return DataCtrl::AdsGachaWeaponRemainTime;
}

void Play(void (AudioManager::*play)(const std::string&), const char* clip) {
  if (AudioManager::instance != nullptr) (AudioManager::instance->*play)(clip);
}

void SetText(engine::Text* text, std::string value) {
  if (text != nullptr) text->text = std::move(value);
}

bool Shown(const engine::Node* node) {
  return node != nullptr && node->activeSelf();
}

// Used for weapons and costumes only; relics are drawn by another route. Without an item manager
// the top is 0, which presses every draw down to rank 0.
int TopRank(GachaType type) {
  ItemManager* items = ItemManager::Instance;
  if (items == nullptr) return 0;
  return type == GachaType::Costume ? items->CostumeMaxId() : items->WeaponMaxId();
}

}  // namespace

GachaManager::GachaManager() {
  Instance = this;
}

GachaManager::~GachaManager() {
  // Another manager may have registered itself since, and its entry must stay.
  if (Instance == this) Instance = nullptr;
  *self_ = nullptr;  // a video that completes later finds no manager and grants nothing
}

// The order at the end matters. While the threshold table is still all zeros, GachaLevel finds no
// entry above the sum and answers 18, so the table comes first, then the saved levels, then the
// gauges.
void GachaManager::Start() {
  for (GachaButton* button : gachaButtons) {
    if (button == nullptr) continue;
    Listen(button->OnGachaButtonClicked.Subscribe([this](GachaType type, int amount, bool isRv, int cost) {
      OnGachaButtonClicked(type, amount, isRv, cost);
    }));
  }
  if (okBtn != nullptr) Listen(okBtn->OnClick().Subscribe([this] { CloseGachaResultPanel(); }));
  if (closeBtn != nullptr) Listen(closeBtn->OnClick().Subscribe([this] { ClosePanel(); }));
  if (relaunchBtn != nullptr) Listen(relaunchBtn->OnClick().Subscribe([this] { OnRelaunchBtnClicked(); }));
  Listen(OptionManager::OnLanguageChanged.Subscribe([this] {
    UpdateUI();
    // The odds text is put together when the overlay opens, so an open one has to be rebuilt in
    // the new language; a closed one is filled at its next opening anyway.
    if (Shown(GachaProbabilityPanel)) FillProbabilityPanel();
  }));
  BuildThresholds();
  RecomputeLevels();
  StartCoroutine(CoolTimeRoutine());
  UpdateUI();
}

// Entry n holds the sum at which level n ends and level n + 1 begins. Entry 0 stays 0, so the
// gauge can subtract the entry of the level below even at level 1.
void GachaManager::BuildThresholds() {
  const bool test = GameManager::instance != nullptr && GameManager::instance->isTest;
  _gachaLevelThresholds[0] = 0;
  for (int level = 1; level < kMaxGachaLevel; ++level) {
    int threshold = 0;
    if (test) {
      threshold = 120 * level;
    } else if (level == 1) {
      threshold = 300;
    } else if (level == 2) {
      threshold = 1000;
    } else {
      threshold = 1000 * (level - 1);  // 2000 at level 3, 3000 at 4, ... 16000 at 17
    }
    _gachaLevelThresholds[static_cast<size_t>(level)] = threshold;
  }
}

// Walks up to the first threshold strictly above the sum, which needs the table in ascending
// order. A sum equal to a threshold already belongs to the next level: 300 is not below entry 1
// (300) but is below entry 2 (1000), so it gives 2.
int GachaManager::GachaLevel(int sum) const {
  for (int level = 1; level < kMaxGachaLevel; ++level) {
    if (_gachaLevelThresholds[static_cast<size_t>(level)] > sum) return level;
  }
  return kMaxGachaLevel;
}

void GachaManager::RecomputeLevels() {
  DataCtrl::WeaponGachaLv = GachaLevel(DataCtrl::WeaponGachaSum);
  DataCtrl::CostumeGachaLv = GachaLevel(DataCtrl::CostumeGachaSum);
}

// The first ceiling at or above the roll wins, so 470 is still tier 0 and 471 is tier 1. A roll
// past the last ceiling counts as the best tier.
int GachaManager::TierOfRoll(int roll) {
  for (int tier = 0; tier < 6; ++tier) {
    if (roll <= kTierCeilings[tier]) return tier;
  }
  return 5;
}

int GachaManager::DrawRank(int level, int topRank) {
  // The bound is one past kRollMax so that 1000 itself can come up.
  const int roll = engine().random().Range(1, kRollMax + 1);
  // At level 3 a roll of 996 is tier 5 and gives rank 5 + 3 - 1 = 7. At level 18 it would give 22,
  // which a top rank of 20 cuts to 20. The inner max keeps the upper limit from falling below the
  // lower one, which std::clamp requires.
  return std::clamp(TierOfRoll(roll) + level - 1, 0, std::max(topRank, 0));
}

int GachaManager::DrawRelic() {
  ItemManager* items = ItemManager::Instance;
  int relics = items != nullptr ? items->RelicMaxId() : 0;
  // The super-critical relic (the last) waits until critical probability is certain.
  if (DataCtrl::PlayerCriticalProbability < kCertain) relics -= 1;
  // Without an item manager the count is 0 or -1 here; relic 0 is returned instead of asking the
  // random source for an empty range.
  if (relics <= 0) return 0;
  return engine().random().Range(0, relics);
}

int GachaManager::CoolDown(GachaType type) {
  return std::max(CoolDownPref(type).Get(), 0);
}

// Buttons ask this when they work out their state. OnGachaButtonClicked does not, because the
// relaunch buys while the results are still on screen.
bool GachaManager::PurchaseLocked() const {
  return videoPlaying_ || Shown(gachaResultPanel);
}

void GachaManager::OpenPanel() {
  // Opened from the bottom menu the panel is already shown; from elsewhere the others close first.
  if (!Shown(gachaPanel)) {
    // Done before this panel is shown, so that closing all panels cannot put it away again.
    if (PanelOnOffManager::instance != nullptr) PanelOnOffManager::instance->AllPanelOff();
    if (gachaPanel != nullptr) gachaPanel->SetActive(true);
  }
  UpdateUI();
}

void GachaManager::ClosePanel() {
  if (PanelOnOffManager::instance != nullptr) PanelOnOffManager::instance->AllPanelOff();
  // Hidden here as well, so the panel closes even in a scene without a PanelOnOffManager.
  if (gachaPanel != nullptr) gachaPanel->SetActive(false);
}

void GachaManager::UpdateUI() {
  // A video that was closed early never reports back; a refresh gives the buttons back (the service
  // itself refuses a second video while one still plays).
  videoPlaying_ = false;
  // Comes after the video flag is cleared, so a button that asks PurchaseLocked gets the new
  // answer.
  RefreshButtons();
  SetText(weaponGachaName, LocalizationManager::Text(weaponBoxID));
  SetText(costumeGachaName, LocalizationManager::Text(armorBoxID));
  SetText(relicGachaName, LocalizationManager::Text(relicBoxID));
  UpdateGauges();
}

void GachaManager::RefreshButtons() {
  for (GachaButton* button : gachaButtons) {
    if (button == nullptr) continue;
    // The labels follow a change of language as well as the state.
    button->SetButtonTexts();
    button->UpdateButtonUI();
  }
}

// The light refresh for the once-a-second countdown: it touches the video buttons of one box and
// leaves their language labels alone.
void GachaManager::RefreshVideoButtons(GachaType type) {
  for (GachaButton* button : gachaButtons) {
    if (button != nullptr && button->isRv && button->gachaType == type) button->UpdateButtonUI();
  }
}

void GachaManager::SetButtonsInteractable(bool interactable) {
  for (GachaButton* button : gachaButtons) {
    if (button != nullptr) button->SetInteractable(interactable);
  }
}

// Shows progress inside the current level, not the total. A sum of 310 is level 2, which runs from
// 300 to 1000, so the span is 700, the filled part 10 and the text "10/700".
void GachaManager::UpdateGauge(engine::Slider* slider, engine::Text* levelText, engine::Text* countText,
                               int sum) const {
  const int level = GachaLevel(sum);
  SetText(levelText, fmt::format("Lv.{}", level));
  // The top level has no next threshold to measure against, so 1 of 1 draws a full bar.
  int filled = 1, span = 1;
  if (level < kMaxGachaLevel) {
    const int from = _gachaLevelThresholds[static_cast<size_t>(level - 1)];
    span = _gachaLevelThresholds[static_cast<size_t>(level)] - from;
    filled = sum - from;
  }
  if (slider != nullptr) {
    // The range goes in before the value, so the value is never measured against the span of the
    // previous level.
    slider->minValue = 0;
    slider->maxValue = static_cast<float>(span);
    slider->SetValueWithoutNotify(static_cast<float>(filled));
  }
  SetText(countText, level < kMaxGachaLevel ? fmt::format("{}/{}", filled, span)
                                            : LocalizationManager::Text(maxLevelID));
}

// Relics have a running sum but no level, hence no gauge.
void GachaManager::UpdateGauges() {
  UpdateGauge(LvSliderWeapon, CurrentWeaponLvText, WeaponGaugeCountText, DataCtrl::WeaponGachaSum);
  UpdateGauge(LvSliderCostume, CurrentCostumeLvText, CostumeGaugeCountText, DataCtrl::CostumeGachaSum);
}

// The single way in for gem purchases and video requests. Every refusal happens before any state
// changes, so a refused click leaves gems, sums and the remembered pack as they were. A gem
// purchase is finished on return; a video has only been started.
void GachaManager::OnGachaButtonClicked(GachaType gachaType, int gachaAmount, bool isRv, int cost) {
  // Checked before anything is taken: a type that names no box must not cost gems for nothing.
  if (!IsKnownGachaType(gachaType)) {
    engine::Log::Warning("[GachaManager] GachaType undefined");
    return;
  }
  if (gachaAmount <= 0) {
    engine::Log::Warning("[GachaManager] a pack of {} draws is refused", gachaAmount);
    return;
  }
  // The buttons follow the gems, but a stale button or the relaunch must never drive gems below 0.
  if (!isRv && (cost < 0 || DataCtrl::Gem < cost)) {
    MessageManager::Show(2);  // "not_enough_gems"
    return;
  }
  // DrawFromVideo calls through the active service without a check of its own, so it must only be
  // reached past this test. The refusal is just a click sound.
  if (isRv && (videoPlaying_ || !RewardedVideoService::Available() || CoolDown(gachaType) > 0)) {
    Play(&AudioManager::PlayEfx, "BtnNo01Efx");
    return;
  }

  // Remembered for the relaunch, for videos too: repeating a free draw is a gem purchase at the
  // cost the video button passed in.
  currentGachaType = gachaType;
  currentGachaAmount = gachaAmount;
  _currentGachaCost = cost;
  SetText(relaunchBtnText, fmt::format("x{}", cost));
  // Off until a refresh works out each button's state again, for instance when the results are
  // closed or a video ends early.
  SetButtonsInteractable(false);

  if (isRv) {
    DrawFromVideo(gachaType, gachaAmount);
  } else {
    // This takes the gems, before the first item is drawn.
    EventsManager::GemValueChanged(-cost, "gacha_panel");
    switch (gachaType) {
      case GachaType::Relic:
        DataCtrl::RelicGachaSum = DataCtrl::RelicGachaSum + gachaAmount;
        // Missions count packs, not items: a pack of 55 is reported as 1, the same as a single
        // draw.
        DailyMissionManager::Report("D_Gacha_Relic_Box", 1);
        DailyMissionManager::Report("D_Roll_10_box", 1);
        ShowGachaResults(gachaType, gachaAmount);
        break;
      case GachaType::Costume:
        DataCtrl::CostumeGachaSum = DataCtrl::CostumeGachaSum + gachaAmount;
        ShowGachaResults(gachaType, gachaAmount);
        DailyMissionManager::Report("D_Gacha_Armor_Box", 1);
        DailyMissionManager::Report("D_Roll_10_box", 1);
        break;
      case GachaType::Weapon:
        DataCtrl::WeaponGachaSum = DataCtrl::WeaponGachaSum + gachaAmount;
        ShowGachaResults(gachaType, gachaAmount);
        DailyMissionManager::Report("D_Gacha_Weapon_Box", 1);
        DailyMissionManager::Report("D_Roll_10_box", 1);
        break;
    }
    // The tokens are indexed by the box type's number, and the type check at the top keeps that
    // index inside the array. Only gem purchases get here; the video path sends its own analytics
    // event.
    halvex::HXMMP::TrackSimpleEvent(attributionEventTokens[static_cast<size_t>(gachaType)]);
    halvex::HXAnalytics::NewDesignEvent(fmt::format("Gacha:{}", GachaTypeName(gachaType)),
                                        static_cast<float>(gachaAmount));
  }

  // Read after the gems are gone: with 15 gems and a cost of 10 the remaining 5 switch the
  // relaunch off.
  if (relaunchBtn != nullptr) relaunchBtn->interactable = DataCtrl::Gem >= cost;
  // Runs after the draws, which read the saved level, so the pack that crosses a threshold is
  // still drawn at the old one. From a sum of 299, eleven weapons are drawn at level 1 and the box
  // then stands at level 2.
  RecomputeLevels();
  UpdateGauges();
  // A video's completion makes this call itself, so a draw is announced once on either path.
  if (!isRv) Purchased();
}

void GachaManager::DrawFromVideo(GachaType type, int amount) {
  videoPlaying_ = true;
  // Relies on the three gacha placements following each other in the order of GachaType.
  // AdsGachaResult does the reverse subtraction, so both break together if either enum is
  // reordered.
  const auto placement =
      static_cast<AdPlacement>(static_cast<int>(AdPlacement::AdsWeaponGacha) + static_cast<int>(type));
  // The callbacks hold a weak reference to a small cell that the manager owns and empties in its
  // destructor. Capturing this directly would leave them a dangling pointer if the scene ended
  // during the video.
  std::weak_ptr<GachaManager*> self = self_;
  RewardedVideoService::Active()->ShowRewardedVideo(
      [self, placement, type, amount] {
        auto alive = self.lock();
        if (!alive || *alive == nullptr) return;
        GachaManager& manager = **alive;
        // Cleared before the draw, so the button refresh inside AdsGachaResult no longer sees a
        // video playing.
        manager.videoPlaying_ = false;
        manager.AdsGachaResult(placement);
        // Counted when the video was watched, not when it was asked for.
        halvex::HXAnalytics::NewDesignEvent(fmt::format("Gacha:RV_{}", GachaTypeName(type)),
                                            static_cast<float>(amount));
        manager.Purchased();
      },
      placement,
      [self] {
        // Closed early or not shown: the buttons come back at once, not at the next refresh.
        auto alive = self.lock();
        if (!alive || *alive == nullptr) return;
        (*alive)->videoPlaying_ = false;
        (*alive)->RefreshButtons();
      });
}

// Turns a placement back into its box type; a placement outside the gacha range is logged and
// grants nothing. The box's sum is left alone, so free draws do not raise its level.
void GachaManager::AdsGachaResult(AdPlacement adPlacement) {
  const int type = static_cast<int>(adPlacement) - static_cast<int>(AdPlacement::AdsWeaponGacha);
  if (type < 0 || type >= kGachaTypeCount) {
    engine::Log::Warning("[GachaManager] placement {} pays for no gacha draw", AdPlacementName(adPlacement));
    return;
  }
  const auto gachaType = static_cast<GachaType>(type);
  DataCtrl::AdsSum = DataCtrl::AdsSum + 1;
  // Set before the video buttons are refreshed further down, so they show the countdown at once;
  // 300 seconds appear as "5:00".
  CoolDownPref(gachaType) = adsGachaMaxCoolTime;
  ShowGachaResults(gachaType, 1);
  UpdateGauges();
  RefreshVideoButtons(gachaType);
  DailyMissionManager::Report("D_Watch_Ads", 1);
}

void GachaManager::Purchased() {
  // Counted before the event goes out, so a listener that reads purchaseCount already finds this
  // purchase in it.
  ++purchases_;
  gachaPurchased.Raise();
}

// Clears the old tiles, fits the grid to the pack size, draws every item, then shows the panel. It
// takes no gems and changes no sums; the callers have done that.
void GachaManager::ShowGachaResults(GachaType type, int amount) {
  Play(&AudioManager::PlayEfx, "SelectEfx");
  currentGachaAmount = amount;
  engine::Node* grid = itemFrameContainerGrid != nullptr ? &itemFrameContainerGrid->node() : nullptr;
  if (grid != nullptr) {
    // Outside a frame (a video's completion) a destroyed node is freed at once: list them first.
    std::vector<engine::Node*> old;
    for (const auto& tile : grid->children()) old.push_back(tile.get());
    for (engine::Node* tile : old) tile->Destroy();
  }
  // These pointers belong to the tiles just destroyed and must go before Inspect or resultTiles
  // reads them.
  tiles_.clear();

  float scale = 1;
  if (itemFrameContainerGrid != nullptr) {
    engine::GridLayout& layout = *itemFrameContainerGrid;
    if (amount == 1) {
      layout.constraint = engine::GridLayout::Constraint::Flexible;
      scale = 2;
    } else if (amount <= 11) {
      // Eleven tiles make three rows of four. A tile of 80 grows to 120, and with cells 80 + 100 =
      // 180 apart, 60 stays free between neighbours.
      layout.constraint = engine::GridLayout::Constraint::FixedColumnCount;
      layout.constraintCount = 4;
      layout.spacingX = layout.spacingY = 100;
      scale = 1.5f;
    } else if (amount <= 55) {
      // Fifty-five tiles make eight rows of seven at normal size, with a gap of 20.
      layout.constraint = engine::GridLayout::Constraint::FixedColumnCount;
      layout.constraintCount = 7;
      layout.spacingX = layout.spacingY = 20;
    }
    // The cells keep the tile's own size; the pack's scale grows the tile into the spacing.
    layout.cellWidth = layout.cellHeight = tileSize;
  }

  ItemManager* items = ItemManager::Instance;
  // Taken once before the loop, so every tile of the pack is compared with the same worn item.
  const int equipped = items == nullptr             ? 0
                       : type == GachaType::Costume ? items->CurrentCostume().ID()
                       : type == GachaType::Weapon  ? items->CurrentWeapon().ID()
                                                    : 0;
  const int level =
      type == GachaType::Costume ? DataCtrl::CostumeGachaLv.Get() : DataCtrl::WeaponGachaLv.Get();
  tiles_.reserve(static_cast<size_t>(amount));
  // One random draw per item, in tile order, so a seed replays the pack. The last of 11 tiles is
  // told to turn at 10 x 0.12 = 1.2 seconds, the last of 55 at 54 x 0.035 = 1.89.
  for (int i = 0; i < amount; ++i) {
    const int id = type == GachaType::Relic ? DrawRelic() : DrawRank(level, TopRank(type));
    GachaItemFrame* tile = nullptr;
    if (grid != nullptr && itemFrameTemplate) {
      tile = &itemFrameTemplate(*grid);
      tile->node().localScale = {scale, scale, 1};
      tile->Create(type, id);
      if (tile->particleManager != nullptr) {
        // Only a rank strictly above the worn item bursts; an equal one does not. Relic ids are no
        // ranks, so they are left out of the comparison.
        tile->particleManager->isParticle = type != GachaType::Relic && id > equipped;
      }
      // The tiles turn over one after another; a big pack quicker, so it is read in about two seconds.
      tile->Reveal(amount <= 11 ? 0.12 * i : 0.035 * i);
      tiles_.push_back(tile);
    } else if (items != nullptr) {
      // Without a result grid (a bare scene) the draw still counts.
      if (type == GachaType::Relic) items->AddRelic(id);
      if (type == GachaType::Costume) items->AddCostume(id);
      if (type == GachaType::Weapon) items->AddWeapon(id);
    }
  }
  if (itemFrameContainerGrid != nullptr) itemFrameContainerGrid->Arrange();
  if (PlayerData::Instance != nullptr) PlayerData::Instance->UpdateAllPlayerDatas();
  // From here PurchaseLocked is true, and a refresh keeps the buy buttons off until the results
  // are closed.
  if (gachaResultPanel != nullptr) gachaResultPanel->SetActive(true);
}

void GachaManager::OnRelaunchBtnClicked() {
  if (currentGachaAmount <= 0) return;  // nothing bought yet
  // Passes false for the video flag, so a repeat costs gems and goes through the same checks as a
  // first click.
  OnGachaButtonClicked(currentGachaType, currentGachaAmount, false, _currentGachaCost);
}

void GachaManager::CloseGachaResultPanel() {
  // Must come before UpdateUI below: while the panel is shown PurchaseLocked holds, and the
  // buttons would stay off.
  if (gachaResultPanel != nullptr) gachaResultPanel->SetActive(false);
  // The reveal bursts belong to the results: they go back to their pools with them.
  if (ObjectPoolingManager* pools = ObjectPoolingManager::instance) {
    for (auto* pool :
         {&pools->gachaParticlePool_Big, &pools->gachaParticlePool_Medium, &pools->gachaParticlePool_Small}) {
      for (engine::Node* burst : *pool) burst->SetActive(false);
    }
  }
  // The gauges sit in the box rows of this screen; they stay with it.
  if (LvSliderObj != nullptr) LvSliderObj->SetActive(true);
  UpdateUI();
  Play(&AudioManager::PanelEfx, "PanelOnEfx");
}

// A toggle: while the overlay is open, a press closes it whichever box it names. Any number other
// than 1 means the weapon box.
void GachaManager::GachaProbabilityPanelOnOff(int num) {
  if (Shown(GachaProbabilityPanel)) {
    CloseProbabilityPanel();
    Play(&AudioManager::PanelEfx, "PanelOnEfx");
    return;
  }
  // Kept so that a change of language can refill the overlay for the same box.
  oddsBox_ = num == 1 ? 1 : 0;
  // The overlay covers the level gauges while it is up.
  if (LvSliderObj != nullptr) LvSliderObj->SetActive(false);
  if (GachaProbabilityPanel != nullptr) GachaProbabilityPanel->SetActive(true);
  FillProbabilityPanel();
  Play(&AudioManager::PanelEfx, "PanelOnEfx");
}

void GachaManager::FillProbabilityPanel() {
  const bool costume = oddsBox_ == 1;
  gachaKindString = LocalizationManager::Text(costume ? armorBoxProbabilityID : weaponBoxProbability);
  gachaLv = costume ? DataCtrl::CostumeGachaLv.Get() : DataCtrl::WeaponGachaLv.Get();
  gachaSum = costume ? DataCtrl::CostumeGachaSum.Get() : DataCtrl::WeaponGachaSum.Get();
  // Ranks past the catalogue's top are drawn as the top rank, so that is the name they show.
  const int top = TopRank(costume ? GachaType::Costume : GachaType::Weapon);
  // Uses the rank formula of DrawRank, so the two must change together. At level 3 the six tiers
  // name ranks 2 to 7; at level 18 with a top rank of 20 they name 17, 18, 19 and then 20 three
  // times.
  for (int i = 0; i < 6; ++i) {
    grade[static_cast<size_t>(i)] = std::string(ItemRankName(std::clamp(i + gachaLv - 1, 0, top)));
  }
  std::string info = gachaKindString + "\n\n";
  // Best tier first, so the rarest rank heads the list.
  for (int tier = 5; tier >= 0; --tier) {
    info += fmt::format("{}: {}\n", grade[static_cast<size_t>(tier)], kTierShares[tier]);
  }
  SetText(GachaProbabilityInfoText01, std::move(info));
  SetText(GachaProbabilityInfoText02, LocalizationManager::Text(theHigherGachaLevelID));
  SetText(GachaProbabilityPanelOffBtnText, LocalizationManager::Text(okID));
}

void GachaManager::GachaProbabilityPanelOff() {
  CloseProbabilityPanel();
  Play(&AudioManager::PanelEfx, "PanelOnEfx");
}

void GachaManager::CloseProbabilityPanel() {
  // Shown and hidden as a pair: a toggle of the gauges would drift out of step with the overlay
  // whenever the overlay went away with its panel.
  if (GachaProbabilityPanel != nullptr) GachaProbabilityPanel->SetActive(false);
  if (LvSliderObj != nullptr) LvSliderObj->SetActive(true);
}

void GachaManager::LvSliderOnOff() {
  if (LvSliderObj != nullptr) LvSliderObj->SetActive(!LvSliderObj->activeSelf());
}

void GachaManager::MenuButtonOnOff() {
  if (menuButton == nullptr) return;
  // Hidden only while the tutorial runs: a player who never gets one (EXP already 10 or more) keeps
  // the button, although the tutorial is not marked done yet.
  menuButton->SetActive(!TutorialManager::TutorialRunning());
}

engine::Routine GachaManager::CoolTimeRoutine() {
  // Read before the loop, so the first pass refreshes only on a real change and not merely because
  // it is the first.
  bool videoOffered = RewardedVideoService::Available();
  for (;;) {
    co_await engine::WaitForSeconds(1);
    // A video that becomes available (or goes away) shows on the buttons within the second.
    const bool offered = RewardedVideoService::Available();
    const bool changed = offered != videoOffered;
    videoOffered = offered;
    for (int type = 0; type < kGachaTypeCount; ++type) {
      const auto gachaType = static_cast<GachaType>(type);
      IntPref& coolDown = CoolDownPref(gachaType);
      // Tested before the second is taken off, so the step from 1 to 0 still refreshes the button
      // and frees it. A box that is not counting down is skipped unless video availability
      // changed.
      if (coolDown.Get() > 0) {
        coolDown = std::max(coolDown.Get() - 1, 0);
      } else if (!changed) {
        continue;
      }
      RefreshVideoButtons(gachaType);
    }
  }
}

void GachaManager::Inspect(engine::Inspector& inspector) const {
  inspector.Field("weaponGachaLv", DataCtrl::WeaponGachaLv.Get());
  inspector.Field("costumeGachaLv", DataCtrl::CostumeGachaLv.Get());
  inspector.Field("coolDowns", std::vector<int>{CoolDown(GachaType::Weapon), CoolDown(GachaType::Costume),
                                                CoolDown(GachaType::Relic)});
  inspector.Field("lastDraw", fmt::format("{} x{} for {}", GachaTypeName(currentGachaType),
                                          currentGachaAmount, _currentGachaCost));
  std::vector<std::string> results;
  // Follows raw tile pointers, which is why ShowGachaResults empties the list whenever it destroys
  // the tiles.
  for (const GachaItemFrame* tile : tiles_) {
    results.push_back(tile->type() == GachaType::Relic ? fmt::format("relic {}", tile->id())
                                                       : std::string(ItemRankName(tile->id())));
  }
  inspector.Field("results", results);
  inspector.Field("purchases", purchases_);
  inspector.Field("videoPlaying", videoPlaying_);
}

}  // namespace game

/*
 * Runs the daily missions: draws a set for the day, counts progress, pays missions and milestone
 * chests, and keeps the rows, the points bar and the red dots in step. StartUp builds the
 * catalogue, loads the saved set and listens for the day to turn; a new day replaces the set and
 * clears points and chests. Game code reports through UpdateMissionProgress, which changes the
 * mission, redraws its row and marks the state dirty. LateUpdate then writes it once per frame.
 * Places in activeMissions match the rows of missionGameobjects, and the first kHiddenRows of them
 * stay hidden.
 */
#include "game/rewards/daily_mission_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/device/device.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/random/random.h"
#include "engine/scene/node.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/combat/player_data.h"
#include "game/core/data_ctrl.h"
#include "game/core/day_authority.h"
#include "game/core/events_manager.h"
#include "game/core/game_config.h"
#include "game/core/timer_manager.h"
#include "game/effects/object_pooling_manager.h"
#include "game/presentation/localization_manager.h"
#include "game/presentation/message_manager.h"
#include "game/presentation/option_manager.h"

namespace game {
namespace {

// A fixed row of the mission table. The id is what game code reports against and what the saved
// record stores, so changing one makes saved sets holding it unreadable; the key finds the
// translated text.
struct CatalogueEntry {
  const char* id;
  const char* key;
  double target;  // 0: scaled at the draw
  double points;
  bool paysGems;  // the game settings' extra reward instead of points
};

// A mission's position here is also its index in reported_ and told_. kCatalogueSize must match
// the number of rows: with fewer rows the rest would have null ids, which CatalogueIndex cannot
// compare.
constexpr CatalogueEntry kCatalogue[DailyMissionManager::kCatalogueSize] = {
    {"D_Gain_Gems", "gain_150_gem", 150, 10, false},
    {"D_Gacha_Weapon_Box", "roll_5_weapon_box", 5, 10, false},
    {"D_Gacha_Armor_Box", "roll_5_armor_box", 5, 10, false},
    {"D_Gacha_Relic_Box", "roll_1_relic_box", 1, 10, false},
    {"D_RV_Booster", "use_6_booster", 6, 10, false},
    {"D_Spend_Gems", "spend_250_gems", 250, 10, false},
    {"D_Watch_Ads", "watch_ad", 1, 20, false},
    {"D_Kill_Opponent", "defeat_20_opponents", 20, 10, false},
    {"D_Block_Hit", "block_10_attacks", 10, 10, false},
    {"D_Deal_Damage", "deal_x_damage", 0, 10, false},
    {"D_Gain_Coins", "gain_x_coins", 0, 10, false},
    {"D_Arena_Fight", "win_x_arena_fight", 3, 10, false},
    {"D_Carriage_Win", "destroy_carriage_x_time", 1, 10, false},
    {"D_Upgrade_Buy", "buy_x_upgrades", 30, 10, false},
    {"D_Player_Level_Up", "level_up_x_time", 1, 10, false},
    {"D_Critical_Damage", "deal_x_critical_attack", 10, 10, false},
    {"D_Achievement", "collect_x_achievement", 3, 10, false},
    {"D_Spend_Coins", "spend_x_coins", 0, 10, false},
    {"D_Player_Login", "login_game", 1, 10, false},
    {"D_Gacha_Weapon_Merge", "merge_weapon_x_time", 1, 10, false},
    {"D_Gacha_Armor_Merge", "merge_costume_x_time", 1, 10, false},
    {"D_Counter_Attack", "deal_x_counter", 10, 10, false},
    {"D_Roll_10_box", "roll_x_random_box", 10, 0, true},
    {"D_Destroy_Enemies", "destroy_x_enemies", 200, 0, true},
    {"D_Upgrade_30", "upgrade_x_time", 30, 0, true},
    {"D_Playtime", "play_x_time", 15, 100, false},
    {"D_Relic_Upgrade", "relic_upgrade", 1, 20, false},
};

// The largest scaled target: the most a 32-bit counter of the original game could show.
constexpr double kTargetCap = 2147483647.0;

// Gives the table position of an id, or -1 for one the game does not know. Load uses the -1 to
// refuse a saved record.
int CatalogueIndex(std::string_view id) {
  for (size_t i = 0; i < std::size(kCatalogue); ++i) {
    if (id == kCatalogue[i].id) return static_cast<int>(i);
  }
  return -1;
}

// Never drawn: the video mission is swapped for the play time, and nothing in the game reports arena
// fights, so that mission could never be done.
bool Drawable(std::string_view id) {
  return id != "D_Watch_Ads" && id != "D_Arena_Fight";
}

// Scene references may be left unset, so a null node is simply skipped.
void Show(engine::Node* node, bool shown) {
  if (node != nullptr) node->SetActive(shown);
}

// Writes only when the text differs, so rows redrawn during a fight leave unchanged labels
// untouched.
void SetText(engine::Text* label, std::string_view text) {
  if (label != nullptr && label->text != text) label->text.assign(text);
}

// A whole count as the rows print it: rounded half to even, no separators.
std::string Plain(double value) {
  // Halves go to the even neighbour: 2.5 prints as 2 and 3.5 as 4.
  return fmt::format("{:.0f}", engine::RoundHalfEven(value));
}

void RemoveFirst(std::vector<DailyMissionData>& list, std::string_view id) {
  auto it =
      std::find_if(list.begin(), list.end(), [id](const DailyMissionData& m) { return m.missionId == id; });
  if (it != list.end()) list.erase(it);
}

// Moves the mission out and removes it from the list, so a later draw from the same list cannot
// pick it again. An id that is not there gives a blank mission with an empty id.
DailyMissionData TakeFirst(std::vector<DailyMissionData>& list, std::string_view id) {
  auto it =
      std::find_if(list.begin(), list.end(), [id](const DailyMissionData& m) { return m.missionId == id; });
  if (it == list.end()) return {};
  DailyMissionData taken = std::move(*it);
  list.erase(it);
  return taken;
}

bool TrustedClock() {
  return TimerManager::Instance != nullptr && TimerManager::Instance->HasInitialized();
}

}  // namespace

DailyMissionManager::DailyMissionManager() {
  instance = this;
}

DailyMissionManager::~DailyMissionManager() {
  // Clears the pointer only if it still names this object, so destroying an older manager does not
  // unregister a newer one.
  if (instance == this) instance = nullptr;
}

// Builds fresh missions with no progress. The gem amount comes in as a parameter because it is a
// game setting, not part of the table; the other missions get 0 gems and pay points.
std::vector<DailyMissionData> DailyMissionManager::Catalogue(int extraGemReward) {
  std::vector<DailyMissionData> missions;
  missions.reserve(std::size(kCatalogue));
  for (const CatalogueEntry& entry : kCatalogue) {
    DailyMissionData mission;
    mission.missionId = entry.id;
    mission.localizationID = entry.key;
    mission.targetAmount = entry.target;
    mission.xpReward = entry.points;
    mission.gemReward = entry.paysGems ? extraGemReward : 0;
    missions.push_back(std::move(mission));
  }
  return missions;
}

void DailyMissionManager::Start() {
  // A second after the scene starts: the player's stats, which scale three targets, are computed then.
  Invoke("StartUp", kStartDelaySeconds, [this] { StartUp(); });
  // A new language needs the row texts rebuilt, since UpdateMissionUI keeps the description it
  // already has.
  Listen(OptionManager::OnLanguageChanged.Subscribe([this] { UpdateDescriptions(); }));
}

void DailyMissionManager::StartUp() {
  const int extraGems = GameConfig::Instance != nullptr ? GameConfig::Instance->dailyExtraMissionReward : 25;
  // The catalogue must exist before Load and NewDay run: the first takes replacements from it, the
  // second draws from it.
  allMissions = Catalogue(extraGems);
  started_ = true;
  // The saved set carries on until the day authority finds a trusted day it was not drawn for; the day
  // it was drawn for is the missions' paid day (none: drawn before any trusted time, then it becomes
  // the set of the first trusted day that comes).
  drawDate_ = DayAuthority::PaidDay(DailyPayout::DailyMissions);
  Load();
  if (DayAuthority::Instance != nullptr) {
    // The flag covers a day turn delivered while subscribing. DayTurned then leaves the login
    // report to the end of this method, so it is not made twice.
    startingUp_ = true;
    Listen(DayAuthority::Instance->OnDayTurned([this](engine::DateTime) { DayTurned(); }));
    startingUp_ = false;
  }
  // Offline from the start and nothing saved: a set to play now, dated when the trusted day comes, so
  // no progress is lost waiting for it.
  if (activeMissions.empty()) NewDay();
  UpdateXPBar();
  CheckMilestones();
  // Comes last, so the login counts towards the set that is finally in play, whether loaded or
  // newly drawn. Its target is 1, so a repeat on the same day changes nothing in the mission.
  if (DataCtrl::AttendanceDay >= 0) UpdateMissionProgress("D_Player_Login", 1);
}

// Does nothing before StartUp has built the catalogue, or when the authority says this day's
// missions are already paid.
void DailyMissionManager::DayTurned() {
  DayAuthority* days = DayAuthority::Instance;
  if (!started_ || days == nullptr || !days->IsDue(DailyPayout::DailyMissions)) return;
  // A default DateTime in drawDate_ stands for a set drawn with no trusted day. It is given
  // today's date instead of being replaced, so someone who began offline keeps what they earned.
  if (!activeMissions.empty() && drawDate_ == engine::DateTime()) {
    // The set drawn before any trusted time is this day's: its progress and claims stand.
    days->MarkPaid(DailyPayout::DailyMissions);
    drawDate_ = days->Today();
    return;
  }
  // Must be read before NewDay, which fills the set and would make this true in any case.
  const bool duringPlay = !activeMissions.empty();
  if (duringPlay) engine::Log::Info("[MISSIONS] A new trusted day: a fresh set of daily missions");
  NewDay();
  // Playing on across midnight is the new day's login; a start reports its own after this.
  if (duringPlay && !startingUp_ && DataCtrl::AttendanceDay >= 0) UpdateMissionProgress("D_Player_Login", 1);
}

// Replaces the set and clears the points and chests together, since chest claims only make sense
// against the points of the same day. Saving at once, not at the end of the frame, stores the new
// set right after its day is marked paid.
void DailyMissionManager::NewDay() {
  SelectDailyMissions();
  currentXP = 0;
  milestoneClaimed.fill(false);
  DayAuthority* days = DayAuthority::Instance;
  if (days != nullptr && days->HasDay()) {
    days->MarkPaid(DailyPayout::DailyMissions);
    drawDate_ = days->Today();
  } else {
    // With no trusted day the set stays undated, which lets DayTurned adopt it when the first one
    // arrives.
    drawDate_ = engine::DateTime();
  }
  const engine::Device* device = engine().device();
  // The device's time is only recorded here; whether a new set is due is decided by the day
  // authority.
  if (device != nullptr) DataCtrl::DailyMissionDrawDate = device->UtcNow();
  UpdateXPBar();
  CheckMilestones();
  Save();
}

// Places the gem missions first, because the leading rows are the hidden ones, then the play time
// and relic missions, and fills the remaining rows at random. The set ends up as long as
// missionGameobjects, or shorter if the pool runs out.
void DailyMissionManager::SelectDailyMissions() {
  activeMissions.clear();
  // A copy, so that taking missions out of it leaves the catalogue whole for the next day and for
  // Load.
  std::vector<DailyMissionData> pool = allMissions;
  for (const char* id : {"D_Roll_10_box", "D_Destroy_Enemies", "D_Upgrade_30"}) {
    activeMissions.push_back(TakeFirst(pool, id));
  }
  activeMissions.push_back(TakeFirst(pool, "D_Playtime"));
  RemoveFirst(pool, "D_Watch_Ads");
  RemoveFirst(pool, "D_Arena_Fight");
  activeMissions.push_back(TakeFirst(pool, "D_Relic_Upgrade"));

  const PlayerData* stats = PlayerData::Instance;
  const double power = stats != nullptr ? stats->playerPowerSum : 0;
  const double gold = stats != nullptr ? stats->goldRewardSum : 0;
  engine::Random& random = engine().random();
  while (activeMissions.size() < missionGameobjects.size() && !pool.empty()) {
    // The upper bound is exclusive: with one mission left, Range(0, 1) can only give 0. Erasing
    // the pick below keeps the set free of duplicates.
    const int k = random.Range(0, static_cast<int>(pool.size()));
    DailyMissionData picked = std::move(pool[static_cast<size_t>(k)]);
    pool.erase(pool.begin() + k);
    // Three missions scale with the player. A power of 100 asks for 100 * 50 = 5000 damage; a gold
    // reward of 40 asks for 40 * 20 = 800 coins gained or 40 * 25 = 1000 spent.
    double scaled = 0;
    if (picked.missionId == "D_Deal_Damage") scaled = std::min(power * 50, kTargetCap);
    if (picked.missionId == "D_Gain_Coins") scaled = std::min(gold * 20, kTargetCap);
    if (picked.missionId == "D_Spend_Coins") scaled = std::min(gold * 25, kTargetCap);
    // Missions with a fixed target skip this block: for 20 opponents, scaled is 0 and the target
    // is not. A scaled mission enters even when the stats give 0, because its table target is 0
    // too.
    if (scaled != 0 || picked.targetAmount == 0) {
      // A fighter with no stats yet still gets a target the bar can divide by.
      scaled = std::max(scaled, 1.0);
      picked.targetAmount = picked.dynamicAmount = scaled;
    }
    activeMissions.push_back(std::move(picked));
  }
  // The drawn part of the set in a shuffled order (Fisher-Yates from the back).
  if (activeMissions.size() > kHiddenRows) {
    // The tail is moved out, shuffled and moved back in place, so the hidden rows at the front
    // keep their missions.
    std::vector<DailyMissionData> rest(std::make_move_iterator(activeMissions.begin() + kHiddenRows),
                                       std::make_move_iterator(activeMissions.end()));
    size_t n = rest.size();
    while (n > 1) {
      // k is drawn before n drops, so the last open place may also keep its own mission. With n =
      // 4, k is 0 to 3 and the swap is with place 3.
      const size_t k = static_cast<size_t>(random.Range(0, static_cast<int>(n)));
      --n;
      std::swap(rest[n], rest[k]);
    }
    std::move(rest.begin(), rest.end(), activeMissions.begin() + kHiddenRows);
  }
  for (DailyMissionData& mission : activeMissions) {
    mission.currentAmount = 0;
    mission.isCompleted = mission.isRewardClaimed = false;
  }
  HideGemRows();
  RedrawRows();
}

// Restores the saved set, points and chests. With nothing saved or an unreadable record it leaves
// activeMissions empty, and StartUp then draws a new set unless a day turn has already done so.
void DailyMissionManager::Load() {
  const std::string text = DataCtrl::DailyMissionData;
  if (text.empty()) return;
  std::string error;
  std::optional<DailyMissionRecord> record = DailyMissionRecord::Parse(text, error);
  if (record) {
    for (const DailyMissionData& mission : record->activeMissions) {
      // One unknown id refuses the whole record, so a set is never restored in part.
      if (CatalogueIndex(mission.missionId) < 0) {
        error = fmt::format("\"{}\" is no mission of the game", mission.missionId);
        record.reset();
        break;
      }
    }
  }
  if (!record) {
    engine::Log::Warning("[MISSIONS] The saved daily missions cannot be read ({}): a fresh set is drawn",
                         error);
    return;
  }
  activeMissions = std::move(record->activeMissions);
  milestoneClaimed = record->milestoneClaimed;
  currentXP = record->currentXP;
  HideGemRows();
  // Missions that are never drawn give their place to one the set does not hold yet, the play time
  // first, so no mission is there twice.
  for (const char* gone : {"D_Watch_Ads", "D_Arena_Fight"}) {
    auto it = std::find_if(activeMissions.begin(), activeMissions.end(),
                           [gone](const DailyMissionData& m) { return m.missionId == gone; });
    if (it == activeMissions.end()) continue;
    // The missions behind it move up a place and the replacement goes to the end, so the set keeps
    // its length as long as one is found.
    activeMissions.erase(it);
    auto held = [this](std::string_view id) {
      return std::any_of(activeMissions.begin(), activeMissions.end(),
                         [id](const DailyMissionData& m) { return m.missionId == id; });
    };
    const DailyMissionData* replacement = nullptr;
    for (const DailyMissionData& candidate : allMissions) {
      if (candidate.missionId == "D_Playtime" && !held("D_Playtime")) {
        replacement = &candidate;
        break;
      }
    }
    for (size_t i = 0; replacement == nullptr && i < allMissions.size(); ++i) {
      const DailyMissionData& candidate = allMissions[i];
      // Scaled missions have a target of 0 in the catalogue, as theirs is computed only at the
      // draw, so they cannot stand in here. If the play time and D_Gain_Gems are both held
      // already, for example, D_Gacha_Weapon_Box is next in line.
      if (Drawable(candidate.missionId) && candidate.targetAmount > 0 && !held(candidate.missionId))
        replacement = &candidate;
    }
    if (replacement != nullptr) activeMissions.push_back(*replacement);
  }
  RedrawRows();
  CheckMilestones();
}

void DailyMissionManager::HideGemRows() {
  for (size_t row = 0; row < kHiddenRows && row < missionGameobjects.size(); ++row)
    Show(missionGameobjects[row].root, false);
}

// Rows beyond the end of a short set are hidden rather than left showing an old mission. The
// hidden leading rows are not touched here.
void DailyMissionManager::RedrawRows() {
  for (size_t row = kHiddenRows; row < missionGameobjects.size(); ++row) {
    const bool shown = row < activeMissions.size();
    Show(missionGameobjects[row].root, shown);
    if (shown) UpdateMissionUI(row);
  }
  CheckClaimableMissions();
}

// Adds a report to the mission with this id, if today's set holds it. The sum stops at the target:
// 18 of 20 plus a report of 5 gives 20 and completes it.
void DailyMissionManager::UpdateMissionProgress(std::string_view missionId, double progress) {
  const int index = CatalogueIndex(missionId);
  if (index >= 0) {
    // The running total is kept for known ids even when the mission is not in today's set. It is
    // not part of the saved record.
    reported_[static_cast<size_t>(index)] += progress;
    told_[static_cast<size_t>(index)] = true;
  }
  // Only real amounts move a mission; a negative or not-a-number report would undo or poison it.
  if (!std::isfinite(progress) || progress < 0) return;
  for (size_t i = 0; i < activeMissions.size(); ++i) {
    DailyMissionData& mission = activeMissions[i];
    if (mission.missionId != missionId) continue;
    const double amount = std::min(mission.currentAmount + progress, mission.targetAmount);
    const bool completed = amount >= mission.targetAmount;
    // A finished mission reported again changes nothing, so it causes no redraw and no save.
    if (amount == mission.currentAmount && completed == mission.isCompleted) return;
    mission.currentAmount = amount;
    mission.isCompleted = completed;
    // Missions in the hidden rows still count progress; only the drawing is skipped.
    if (i < missionGameobjects.size() && i >= kHiddenRows) UpdateMissionUI(i);
    CheckClaimableMissions();
    // Only marks the state: several hits in one frame lead to a single write in LateUpdate.
    MarkDirty();
    return;
  }
}

// Fills the amount into the translated text. Only the first {0} is replaced, and a text without
// one is returned as it is.
std::string DailyMissionManager::Description(const DailyMissionData& mission) const {
  std::string text = LocalizationManager::Text(mission.localizationID);
  const size_t at = text.find("{0}");
  if (at != std::string::npos)
    text.replace(at, 3, Plain(mission.dynamicAmount > 0 ? mission.dynamicAmount : mission.targetAmount));
  return text;
}

void DailyMissionManager::UpdateMissionUI(size_t row) {
  if (row >= missionGameobjects.size() || row >= activeMissions.size()) return;
  DailyMissionFrame& frame = missionGameobjects[row];
  const DailyMissionData& mission = activeMissions[row];
  // The translated description is built only when the row gets another mission or
  // UpdateDescriptions has cleared it, which spares the lookup on ordinary progress.
  if (frame.missionId != mission.missionId || frame.description.empty()) {
    frame.missionId = mission.missionId;
    frame.description = Description(mission);
    SetText(frame.infoText, frame.description);
  }
  frame.targetAmount = mission.targetAmount;
  frame.xpReward = mission.xpReward;
  // The row shows a rounded amount while completion goes by the exact one, so 19.6 of 20 reads
  // 20/20 and is not claimable yet.
  frame.currentAmount = engine::RoundHalfEven(mission.currentAmount);
  frame.isCompleted = mission.isCompleted;
  frame.isRewardClaimed = mission.isRewardClaimed;
  if (frame.progressText != nullptr) {
    // Short enough for the text's own buffer: no allocation as the fight reports progress.
    char buffer[64];
    // format_to_n stops at the end of the buffer and adds no terminator, so the text's length is
    // taken from the returned end position.
    const auto end = fmt::format_to_n(buffer, sizeof buffer, "{:.0f}/{:.0f}", frame.currentAmount,
                                      engine::RoundHalfEven(mission.targetAmount));
    SetText(frame.progressText, std::string_view(buffer, end.out - buffer));
  }
  if (frame.rewardText != nullptr) {
    char buffer[32];
    const auto end = mission.gemReward > 0 ? fmt::format_to_n(buffer, sizeof buffer, "{}", mission.gemReward)
                                           : fmt::format_to_n(buffer, sizeof buffer, "{}", mission.xpReward);
    SetText(frame.rewardText, std::string_view(buffer, end.out - buffer));
  }
  if (frame.rewardImage != nullptr) {
    const std::string& sprite = mission.gemReward > 0 ? gemSprite : xpSprite;
    if (frame.rewardImage->spriteId != sprite) frame.rewardImage->spriteId = sprite;
  }
  const bool claimable = mission.Claimable();
  if (frame.claimButton != nullptr) frame.claimButton->interactable = claimable;
  if (frame.claimButtonImage != nullptr) {
    const std::string& sprite = claimable ? ButtonOnSprite : ButtonOffSprite;
    if (frame.claimButtonImage->spriteId != sprite) frame.claimButtonImage->spriteId = sprite;
  }
  SetText(frame.buttonClaimText,
          LocalizationManager::Text(mission.isCompleted && mission.isRewardClaimed ? "claimed" : "claim"));
  Show(frame.completedTick, mission.isCompleted && mission.isRewardClaimed);
  if (frame.progressImage != nullptr)
    frame.progressImage->fillAmount = static_cast<float>(mission.currentAmount / mission.targetAmount);
}

void DailyMissionManager::CheckClaimableMissions() {
  // Only a mission the tab shows can be claimed, so only those light the dot.
  bool claimable = false;
  const size_t shown = std::min(activeMissions.size(), missionGameobjects.size());
  for (size_t i = kHiddenRows; i < shown; ++i) claimable = claimable || activeMissions[i].Claimable();
  hasClaimable = claimable;
  // The dot is switched only when its state really changes, as this runs on each progress step.
  if (callIcon != nullptr && callIcon->activeSelf() != claimable) callIcon->SetActive(claimable);
}

void DailyMissionManager::ClaimMissionReward(size_t index) {
  // Also turns away a second tap, since a paid mission is no longer claimable.
  if (index >= activeMissions.size() || !activeMissions[index].Claimable()) return;
  DailyMissionData& mission = activeMissions[index];
  if (mission.xpReward > 0) currentXP += mission.xpReward;
  // Marked as paid before the gem event goes out, so a listener that comes back here finds nothing
  // left to claim.
  mission.isRewardClaimed = true;
  if (mission.gemReward > 0) {
    EventsManager::GemValueChanged(mission.gemReward, "daily_mission");
    // No set in play holds D_Watch_Ads, as the draw and Load both remove it, so this only raises
    // its reported total. The mission reference above stays valid, because reporting progress does
    // not add or remove missions.
    UpdateMissionProgress("D_Watch_Ads", 1);
  }
  UpdateXPBar();
  // Must follow the added points, as they may be what unlocks a chest.
  CheckMilestones();
  UpdateMissionUI(index);
  CheckClaimableMissions();
  MarkDirty();
}

float DailyMissionManager::XPFill(double xp) const {
  if (xp <= 0) return 0;
  // The last milestone gives exactly 1, whatever the weights add up to.
  if (xp >= milestones.back()) return 1;
  float fill = 0;
  for (size_t i = 0; i < kChests; ++i) {
    const double prev = i == 0 ? 0.0 : static_cast<double>(static_cast<float>(milestones[i - 1]));
    if (xp < milestones[i]) {
      fill += static_cast<float>((xp - prev) / (milestones[i] - prev)) * milestoneFillWeights[i];
      break;
    }
    fill += milestoneFillWeights[i];
    if (xp == milestones[i]) break;
  }
  return fill;
}

void DailyMissionManager::UpdateXPBar() {
  if (xpFillBar != nullptr) xpFillBar->fillAmount = XPFill(currentXP);
  // Converting a double outside the range of the integer type is undefined in C++, so the points
  // are clamped before the cast, which then drops any fraction.
  const double clamped = std::clamp(currentXP, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                    static_cast<double>(std::numeric_limits<int32_t>::max()));
  SetText(xpText, fmt::format("{}/{}", static_cast<int32_t>(clamped), static_cast<int>(MAX_XP)));
}

// Sets the chests from the points and claims alone, so it can be called at any time and as often
// as needed. Reaching a milestone exactly is enough.
void DailyMissionManager::CheckMilestones() {
  for (size_t i = 0; i < kChests; ++i) {
    const bool claimable = !milestoneClaimed[i] && currentXP >= milestones[i];
    ChestData& chest = rewardChests[i];
    if (chest.chestButton != nullptr) chest.chestButton->interactable = claimable;
    Show(chest.redDotNotification, claimable);
    if (chest.chestImage != nullptr)
      chest.chestImage->spriteId = milestoneClaimed[i] ? openedChestSprite : closedChestSprite;
  }
}

void DailyMissionManager::ClaimChestReward(int milestoneIndex) {
  if (milestoneIndex < 0 || milestoneIndex >= static_cast<int>(kChests)) return;
  const size_t i = static_cast<size_t>(milestoneIndex);
  // The points and the claimed flag are checked here again, so payment does not depend on the
  // button having been disabled.
  if (milestoneClaimed[i] || currentXP < milestones[i]) return;
  milestoneClaimed[i] = true;
  const int gems = milestoneGemRewards[i];
  EventsManager::GemValueChanged(gems, "daily_mission");
  ChestData& chest = rewardChests[i];
  Show(chest.redDotNotification, false);
  if (chest.chestButton != nullptr) chest.chestButton->interactable = false;
  if (chest.chestImage != nullptr) chest.chestImage->spriteId = openedChestSprite;
  if (ObjectPoolingManager::instance != nullptr) {
    // The gems fly from the chest's button, or from the fallback anchor if the chest has none.
    // With neither, the flight is skipped and the reward still stands.
    const engine::Node* from =
        chest.chestButton != nullptr ? &chest.chestButton->node() : rewardAnchorFallback;
    if (from != nullptr) ObjectPoolingManager::instance->RewardGemSpawn(*from, gems);
  }
  MessageManager::Show(14);
  MarkDirty();
}

// Refreshes only the points bar, since the rows are redrawn whenever their missions change. Before
// the timer manager is ready it does nothing.
void DailyMissionManager::OpenDailyMissionsPanel() {
  if (!TrustedClock()) {
    engine::Log::Info("TimerManager not initialized yet");
    return;
  }
  // A new day's set is drawn as the trusted day turns, not here: the tab shows what is current.
  UpdateXPBar();
}

void DailyMissionManager::UpdateDescriptions() {
  // An empty description is the sign for UpdateMissionUI to translate again; without it the rows
  // would keep the old language.
  for (DailyMissionFrame& frame : missionGameobjects) frame.description.clear();
  RedrawRows();
}

// Writes at most once per frame, after the frame's updates, however many reports came in.
void DailyMissionManager::LateUpdate(float /*dt*/) {
  if (dirty_) Save();
}

// Catches changes made after the last LateUpdate, which would otherwise be lost on quitting.
void DailyMissionManager::OnApplicationQuit() {
  if (dirty_) Save();
}

void DailyMissionManager::Save() {
  dirty_ = false;
  // Writes into the member text_, so its storage can be used again at the next save.
  DailyMissionRecord::Write(activeMissions, milestoneClaimed, currentXP, text_);
  DataCtrl::DailyMissionData = text_;
  const engine::Device* device = engine().device();
  if (device != nullptr) DataCtrl::LastDailyMissionDate = device->UtcNow();
}

// Gives the total reported for an id since this manager was made, not the mission's own progress,
// so it goes on past the target. Unknown ids read as 0.
double DailyMissionManager::ReportedProgress(std::string_view missionId) const {
  const int index = CatalogueIndex(missionId);
  return index >= 0 ? reported_[static_cast<size_t>(index)] : 0.0;
}

void DailyMissionManager::Inspect(engine::Inspector& inspector) const {
  nlohmann::ordered_json missions = nlohmann::ordered_json::array();
  for (const DailyMissionData& m : activeMissions) {
    missions.push_back({{"missionId", m.missionId},
                        {"currentAmount", m.currentAmount},
                        {"targetAmount", m.targetAmount},
                        {"isCompleted", m.isCompleted},
                        {"isRewardClaimed", m.isRewardClaimed}});
  }
  inspector.Field("activeMissions", missions);
  inspector.Field("currentXP", currentXP);
  inspector.Field("milestoneClaimed", nlohmann::ordered_json(milestoneClaimed));
  inspector.Field("hasClaimable", hasClaimable);
  inspector.Field("drawDate", drawDate_.ToInvariantString());
  // By mission id, in the id's alphabetical order.
  std::map<std::string_view, double> told;
  for (size_t i = 0; i < std::size(kCatalogue); ++i) {
    // told_ tells a mission that was reported with 0 from one never reported; only the former is
    // listed.
    if (told_[i]) told.emplace(kCatalogue[i].id, reported_[i]);
  }
  nlohmann::ordered_json reported = nlohmann::ordered_json::object();
  for (const auto& [id, amount] : told) reported[std::string(id)] = amount;
  inspector.Field("reported", reported);
}

}  // namespace game

/*
 * Loads the item catalogue, keeps its weapons, costumes and relics, and carries out equipping,
 * combining, adding and refining on them. Content text goes from Load through Parse to Check; the
 * constructor runs Check again and swaps in a bare catalogue when it fails, so the rest can rely
 * on lists that are not empty and whose positions equal the ids. Weapons and costumes share their
 * rules through KindRules, while relics have their own. Equipping, combining and refining change
 * the stored state without redrawing the frames, so the rows follow at the next UpdateUI.
 */
#include "game/progression/item_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/content/capped_json.h"
#include "engine/content/content_directory.h"
#include "engine/content/json_syntax.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/combat/player_data.h"
#include "game/core/data_ctrl.h"
#include "game/core/game_config.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/localization_manager.h"
#include "game/presentation/option_manager.h"
#include "game/presentation/ui_manager.h"
#include "game/progression/costume_frame.h"
#include "game/progression/item_page_tabs.h"
#include "game/progression/relic_frame.h"
#include "game/progression/upgrade_manager.h"
#include "game/progression/weapon_frame.h"
#include "game/rewards/daily_mission_manager.h"
#include "game/rewards/tutorial_manager.h"
#include "halvex/analytics/hx_analytics.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

// ---- Reading the catalogue file ----

template <typename Setting>
std::string ReadSettings(const Json& json, const char* member, std::vector<Setting>& settings) {
  // Returns an empty string on success, otherwise the first problem found. Entries read before the
  // problem stay in the output list, so the caller has to drop the whole catalogue on an error, as
  // Parse does.
  auto list = json.find(member);
  if (list == json.end()) return fmt::format("\"{}\" is missing", member);
  if (!list->is_array()) return fmt::format("\"{}\" is not an array", member);
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& entry = (*list)[i];
    if (!entry.is_object()) return fmt::format("{}[{}] is not an object", member, i);
    // Unknown fields are looked for before the required ones, so a misspelt key is reported under
    // its own name: "ikon" gives "weapons[0].ikon is not a known field" instead of a missing icon.
    for (const auto& [name, value] : entry.items()) {
      if (name != "rank" && name != "icon")
        return fmt::format("{}[{}].{} is not a known field", member, i, name);
    }
    auto rank = entry.find("rank");
    auto icon = entry.find("icon");
    if (rank == entry.end() || !rank->is_string()) return fmt::format("{}[{}] has no rank name", member, i);
    if (icon == entry.end() || !icon->is_string()) return fmt::format("{}[{}] has no icon", member, i);
    const std::optional<ItemRank> parsed = ItemRankFromName(rank->get<std::string>());
    if (!parsed)
      return fmt::format("{}[{}] has the unknown rank \"{}\"", member, i, rank->get<std::string>());
    settings.emplace_back(*parsed, icon->get<std::string>());
  }
  return {};
}

std::string ReadRelics(const Json& json, std::vector<RelicSetting>& relics) {
  auto list = json.find("relics");
  if (list == json.end()) return "\"relics\" is missing";
  if (!list->is_array()) return "\"relics\" is not an array";
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& entry = (*list)[i];
    if (!entry.is_object()) return fmt::format("relics[{}] is not an object", i);
    for (const auto& [name, value] : entry.items()) {
      if (name != "id" && name != "icon") return fmt::format("relics[{}].{} is not a known field", i, name);
    }
    auto id = entry.find("id");
    auto icon = entry.find("icon");
    if (id == entry.end() || !id->is_number_integer()) return fmt::format("relics[{}] has no whole id", i);
    if (icon == entry.end() || !icon->is_string()) return fmt::format("relics[{}] has no icon", i);
    // Read as 64 bits so that the range check comes before the narrowing to int. An id of
    // 4294967296 is refused here, where a 32-bit int would have turned it into 0.
    const auto value = id->get<int64_t>();
    if (value < 0 || value >= RelicSetting::kRelicCount)
      return fmt::format("relics[{}] has the id {}", i, value);
    relics.emplace_back(static_cast<int>(value), icon->get<std::string>());
  }
  return {};
}

// Groups of ranks sharing one colour: [{"ranks": ["E", "D"], "rgb": [255, 159, 78]}, ...]. Every rank
// must be given exactly once.
std::string ReadColors(const Json& json, std::array<engine::Color, kItemRankCount>& colors) {
  auto list = json.find("rankColors");
  if (list == json.end()) return "\"rankColors\" is missing";
  if (!list->is_array()) return "\"rankColors\" is not an array";
  // One flag per rank catches both mistakes: a rank named a second time fails at once, and a rank
  // never named fails in the loop after the groups.
  std::array<bool, kItemRankCount> given{};
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& entry = (*list)[i];
    if (!entry.is_object()) return fmt::format("rankColors[{}] is not an object", i);
    for (const auto& [name, value] : entry.items()) {
      if (name != "ranks" && name != "rgb")
        return fmt::format("rankColors[{}].{} is not a known field", i, name);
    }
    auto ranks = entry.find("ranks");
    auto rgb = entry.find("rgb");
    if (ranks == entry.end() || !ranks->is_array()) return fmt::format("rankColors[{}] has no rank list", i);
    if (rgb == entry.end() || !rgb->is_array() || rgb->size() != 3) {
      return fmt::format("rankColors[{}] needs \"rgb\": [red, green, blue]", i);
    }
    // The channels are checked once per group, before its ranks are walked, because all ranks of
    // the group receive the same colour.
    int channel[3];
    for (size_t c = 0; c < 3; ++c) {
      const Json& v = (*rgb)[c];
      if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 255) {
        return fmt::format("rankColors[{}].rgb holds a value outside 0 to 255", i);
      }
      channel[c] = static_cast<int>(v.get<int64_t>());
    }
    for (const Json& name : *ranks) {
      // An entry that is not a string takes the same path as an unknown name. The message uses
      // dump() because that can print whatever JSON value stood there.
      const std::optional<ItemRank> rank =
          name.is_string() ? ItemRankFromName(name.get<std::string>()) : std::nullopt;
      if (!rank) return fmt::format("rankColors[{}] names an unknown rank {}", i, name.dump());
      const auto index = static_cast<size_t>(*rank);
      if (given[index]) return fmt::format("rank {} has more than one colour", ItemRankName(*rank));
      given[index] = true;
      colors[index] = engine::Color::Bytes(channel[0], channel[1], channel[2]);
    }
  }
  for (int rank = 0; rank < kItemRankCount; ++rank) {
    if (!given[static_cast<size_t>(rank)]) return fmt::format("rank {} has no colour", ItemRankName(rank));
  }
  return {};
}

// Establishes the rule that the rest of the manager indexes by: the setting at position i has the
// ID i. Comparing each ID with its position finds gaps, duplicates and wrong order in one pass. A
// list may stop before the last rank, but it must start at E and hold at least one entry.
template <typename Setting>
std::string CheckRanks(const std::vector<Setting>& settings, const char* member) {
  if (settings.empty()) return fmt::format("\"{}\" is empty", member);
  if (settings.size() > static_cast<size_t>(kItemRankCount))
    return fmt::format("\"{}\" has more than 30 ranks", member);
  for (size_t i = 0; i < settings.size(); ++i) {
    if (settings[i].ID() != static_cast<int>(i)) {
      return fmt::format("{}[{}] is rank {} where rank {} belongs: ranks run from E upward without gaps",
                         member, i, ItemRankName(settings[i].rank), ItemRankName(static_cast<int>(i)));
    }
  }
  return {};
}

// The fallback has to pass Check itself: one rank E per kind, each relic id in order, and a colour
// for every rank. With that, equipping, lookups and refining need no special case for a failed
// catalogue.
ItemManager::Catalogue BareCatalogue() {
  ItemManager::Catalogue bare;
  bare.weapons.emplace_back(ItemRank::E, "");
  bare.costumes.emplace_back(ItemRank::E, "");
  for (int id = 0; id < RelicSetting::kRelicCount; ++id) bare.relics.emplace_back(id, "");
  bare.rankColors.fill(engine::Color::White());
  return bare;
}

// ---- The rules shared by weapons and costumes ----

// A stored equipped rank outside the catalogue (an edited or old save) reads as the nearest one.
size_t EquippedIndex(const IntPref& equipped, size_t count) {
  // Needs a count of at least 1, since clamp is undefined when the upper bound lies below the
  // lower one; the catalogue check ensures that. With 30 ranks a stored 99 reads as 29 and a
  // stored -1 as 0. The stored value itself is left as it was.
  return static_cast<size_t>(std::clamp(equipped.Get(), 0, static_cast<int>(count) - 1));
}

// The two kinds differ only in their names, their settings and where the equipped rank is kept.
template <typename Setting>
struct KindRules {
  // Both references point at the manager's own members, so a KindRules is built for one call and
  // thrown away. Passing it as const does not protect what it refers to: Equip, Combine and Add
  // write through it.
  std::vector<Setting>& settings;
  IntPref& equipped;
  std::string_view name;          // "Weapon", "Costume": design event ids
  std::string_view mergeMission;  // daily mission advanced by a combine

  bool Holds(int rank) const { return rank >= 0 && static_cast<size_t>(rank) < settings.size(); }
  int EquippedRank() const { return static_cast<int>(EquippedIndex(equipped, settings.size())); }
};

// Returns true when the caller must stop. The 0 to size minus 1 in the message relies on the list
// not being empty.
template <typename Setting>
bool Refuse(const KindRules<Setting>& kind, int rank, std::string_view action) {
  if (kind.Holds(rank)) return false;
  engine::Log::Warning("[ItemManager] {} {} refused: rank {} is not in the catalogue (0 to {})", action,
                       kind.name, rank, kind.settings.size() - 1);
  return true;
}

void ReportMission(std::string_view missionId) {
  if (DailyMissionManager::instance != nullptr)
    DailyMissionManager::instance->UpdateMissionProgress(missionId, 1);
}

template <typename Setting>
void Equip(const KindRules<Setting>& kind, int rank) {
  if (Refuse(kind, rank, "equip")) return;
  kind.equipped = rank;
  halvex::HXAnalytics::NewDesignEvent(fmt::format("Items:Equip:{}:{}", kind.name, ItemRankName(rank)));
}

// Trades kCombineCost copies of one rank for one copy of the next. With a cost of 5, a rank
// holding 7 copies keeps 2 and the next rank gains 1. One call makes one trade, so 10 copies take
// two calls.
template <typename Setting>
ItemManager::CombineResult Combine(const KindRules<Setting>& kind, int rank) {
  using Result = ItemManager::CombineResult;
  // A rank outside the catalogue is answered with NoNextRank, the same result as the top rank
  // gets; only the log tells them apart.
  if (Refuse(kind, rank, "combine")) return Result::NoNextRank;
  Setting& combined = kind.settings[static_cast<size_t>(rank)];
  const int copies = combined.Sum();
  if (copies < ItemManager::kCombineCost) return Result::TooFewCopies;
  // The top rank has nowhere to go; taking its copies would only destroy them.
  if (!kind.Holds(rank + 1)) return Result::NoNextRank;
  Setting& next = kind.settings[static_cast<size_t>(rank + 1)];
  // The checks have all passed by now. A refused combine therefore returns before either count,
  // the equipped rank or the daily mission has been touched.
  combined.SetSum(copies - ItemManager::kCombineCost);
  next.SetSum(next.Sum() + 1);
  // The new item is put on unless something better is worn. Combining rank 4 gives rank 5: a
  // player wearing rank 2 moves to 5, one wearing rank 7 keeps 7. EquippedRank is already clamped,
  // so a stored rank beyond the catalogue counts as the top one.
  if (kind.EquippedRank() <= rank + 1) {
    kind.equipped = rank + 1;
    // The event has always named the rank that was combined, not the one now equipped.
    halvex::HXAnalytics::NewDesignEvent(fmt::format("Items:Equip:{}:{}", kind.name, ItemRankName(rank)));
  }
  halvex::HXAnalytics::NewDesignEvent(fmt::format("Items:Combine:{}:{}", kind.name, ItemRankName(rank)));
  ReportMission(kind.mergeMission);
  return Result::Combined;
}

template <typename Setting>
void Add(const KindRules<Setting>& kind, int rank) {
  if (Refuse(kind, rank, "add")) return;
  Setting& setting = kind.settings[static_cast<size_t>(rank)];
  setting.SetSum(setting.Sum() + 1);
}

// Returns a reference, so it must find an entry for every id and falls back to the nearest: with
// ten relics, id 12 reads relic 9 and id -3 reads relic 0. A caller that must not act on the wrong
// item has to check the range first, as AddRelic and RefineRelic do.
template <typename Setting>
Setting& ClampedById(std::vector<Setting>& settings, int id, std::string_view what) {
  const int last = static_cast<int>(settings.size()) - 1;
  if (id < 0 || id > last) {
    engine::Log::Warning("[ItemManager] {} {} is not in the catalogue (0 to {}); reading {}", what, id, last,
                         std::clamp(id, 0, last));
  }
  return settings[static_cast<size_t>(std::clamp(id, 0, last))];
}

}  // namespace

// ---- Catalogue ----

std::optional<ItemManager::Catalogue> ItemManager::Catalogue::Load(std::string& error) {
  engine::ContentFile file = engine::ReadContentFile(kFile);
  // A missing text means the read failed, and the reader's own message is passed on. The path goes
  // along to Parse so that later problems name the file they came from.
  if (!file.text) {
    error = file.error;
    return std::nullopt;
  }
  return Parse(*file.text, "content file " + file.path.string(), error);
}

std::optional<ItemManager::Catalogue> ItemManager::Catalogue::Parse(std::string_view text,
                                                                    std::string_view source,
                                                                    std::string& error) {
  std::string refusal;
  // The value has to stay in this optional until the end, because json below is only a reference
  // into it.
  const std::optional<Json> parsed = engine::ParseContentJson<Json>(text, refusal);
  if (!parsed || !parsed->is_object()) {
    error = !parsed ? fmt::format("{}: {}", source, refusal) : fmt::format("{} is not a JSON object", source);
    return std::nullopt;
  }
  const Json& json = *parsed;
  Catalogue catalogue;
  std::string problem;
  // An unknown top-level member refuses the whole file, so a misspelt list name is not silently
  // skipped. "about" is accepted and then left unread.
  for (const auto& [name, value] : json.items()) {
    if (name != "about" && name != "weapons" && name != "costumes" && name != "relics" &&
        name != "rankColors") {
      problem = fmt::format("\"{}\" is not a known member", name);
      break;
    }
  }
  // Each step runs only while no problem is known, so the first one is reported and later readers
  // do not run on a catalogue already refused. Check comes last because it needs the filled lists.
  if (problem.empty()) problem = ReadSettings(json, "weapons", catalogue.weapons);
  if (problem.empty()) problem = ReadSettings(json, "costumes", catalogue.costumes);
  if (problem.empty()) problem = ReadRelics(json, catalogue.relics);
  if (problem.empty()) problem = ReadColors(json, catalogue.rankColors);
  if (problem.empty()) problem = catalogue.Check();
  if (!problem.empty()) {
    error = fmt::format("{}: {}", source, problem);
    return std::nullopt;
  }
  return catalogue;
}

// Kept apart from Parse because a catalogue can also be built in code and handed to the
// constructor, which calls this again.
std::string ItemManager::Catalogue::Check() const {
  std::string problem = CheckRanks(weapons, "weapons");
  if (problem.empty()) problem = CheckRanks(costumes, "costumes");
  if (!problem.empty()) return problem;
  // The size test and the loop together prove that each relic id occurs exactly once and sits at
  // its own position, which lets the relic methods use the id as an index.
  if (relics.size() != static_cast<size_t>(RelicSetting::kRelicCount))
    return "\"relics\" must hold the relics 0 to 9";
  for (size_t i = 0; i < relics.size(); ++i) {
    if (relics[i].ID != static_cast<int>(i)) {
      return fmt::format("relics[{}] has the id {}: relics run from 0 to 9 in order", i, relics[i].ID);
    }
  }
  return {};
}

// ---- Manager ----

ItemManager::ItemManager(Catalogue catalogue, const BalancingConfig* balancing) {
  // The newest manager takes over Instance, even if an older one still exists.
  Instance = this;
  if (std::string problem = catalogue.Check(); !problem.empty()) {
    engine::Log::Error("[ItemManager] The item catalogue is unusable ({}); only rank E and bare relics exist",
                       problem);
    catalogue = BareCatalogue();
  }
  weapons_ = std::move(catalogue.weapons);
  costumes_ = std::move(catalogue.costumes);
  relics_ = std::move(catalogue.relics);
  rankColors_ = catalogue.rankColors;
  // The settings hold on to the balancing pointer, so the configuration has to outlive the
  // manager.
  for (WeaponSetting& weapon : weapons_) weapon.balancing = balancing;
  for (CostumeSetting& costume : costumes_) costume.balancing = balancing;
}

// Clears Instance only when it still points here. Destroying an older manager after a newer one
// took over must not unregister the newer one.
ItemManager::~ItemManager() {
  if (Instance == this) Instance = nullptr;
}

void ItemManager::Start() {
  // The screens' texts follow a change of language while they are open.
  Listen(OptionManager::OnLanguageChanged.Subscribe([this] {
    // A closed panel needs no refresh now: Open ends in TabChange, which calls UpdateUI and so
    // picks up the new language.
    if (itemPanel != nullptr && itemPanel->activeSelf()) UpdateUI();
  }));
  ItemDataStart();
}

// The upgrade prices take the cost relic into account once the items are known, and every frame hears
// its buttons from here on.
void ItemManager::ItemDataStart() {
  if (UpgradeManager::instance != nullptr) UpgradeManager::instance->UpgradeNameInfoSetting();
  for (WeaponFrame* frame : weaponFrames) {
    if (frame != nullptr) frame->Init();
  }
  for (CostumeFrame* frame : costumeFrames) {
    if (frame != nullptr) frame->Init();
  }
  for (RelicFrame* frame : relicFrames) {
    if (frame != nullptr) frame->Init();
  }
  // The save may already hold enough copies to combine, so the dots are set at start-up and not
  // only after the first new item.
  ItemCallIconCheck();
}

// The panel is switched on first, then each list is turned to its page, and TabChange(0) finishes
// with the weapon tab, a full refresh and the opening sound.
void ItemManager::Open() {
  if (itemPanel != nullptr) itemPanel->SetActive(true);
  // Each list opens on the page of what is worn.
  if (weaponPages != nullptr) weaponPages->ShowPageOf(CurrentWeapon().ID());
  if (costumePages != nullptr) costumePages->ShowPageOf(CurrentCostume().ID());
  TabChange(0);
}

// The values 0, 1 and 2 show weapons, costumes and relics; with another value all three panels are
// hidden.
void ItemManager::TabChange(int num) {
  if (weaponPanel != nullptr) weaponPanel->SetActive(num == 0);
  if (costumePanel != nullptr) costumePanel->SetActive(num == 1);
  if (relicPanel != nullptr) relicPanel->SetActive(num == 2);
  const UIManager* hud = UIManager::instance;
  for (size_t i = 0; i < tabBtnImage.size(); ++i) {
    if (tabBtnImage[i] == nullptr || hud == nullptr) continue;
    tabBtnImage[i]->spriteId = static_cast<int>(i) == num ? hud->BtnYellow : hud->BtnWhite;
  }
  // Has to follow the panel switches above, because UpdateUI reads which panel is active to choose
  // the tab pictures.
  UpdateUI();
  if (AudioManager::instance != nullptr) AudioManager::instance->PanelEfx("PanelOnEfx");
}

void ItemManager::UpdateUI() {
  for (WeaponFrame* frame : weaponFrames) {
    if (frame != nullptr) frame->UpdateUI();
  }
  for (CostumeFrame* frame : costumeFrames) {
    if (frame != nullptr) frame->UpdateUI();
  }
  if (relicPanelInfoText != nullptr) relicPanelInfoText->text = LocalizationManager::Text(relicsCanRefinedID);
  for (RelicFrame* frame : relicFrames) {
    if (frame == nullptr || frame->setting == nullptr) continue;
    // This relic's row appears once the critical probability reaches 1000: at 999 it is hidden, at
    // 1000 it shows. The check runs on each refresh, so the row is hidden again if the value
    // drops.
    if (frame->setting->ID == RelicSetting::kSuperCriticalRelicId) {
      frame->node().SetActive(DataCtrl::PlayerCriticalProbability >= 1000);
    }
  }
  for (RelicFrame* frame : relicFrames) {
    if (frame != nullptr) frame->UpdateUI();
  }
  const std::string_view tabKeys[] = {weaponID, armorID, relicID};
  const engine::Node* tabPanels[] = {weaponPanel, costumePanel, relicPanel};
  for (size_t i = 0; i < 3; ++i) {
    if (tabBtnText[i] != nullptr) tabBtnText[i]->text = LocalizationManager::Text(tabKeys[i]);
    if (tabBtnImage[i] != nullptr) {
      const bool shown = tabPanels[i] != nullptr && tabPanels[i]->activeSelf();
      tabBtnImage[i]->spriteId = shown ? pressedTab : unpressedTab;
    }
  }
  ItemCallIconCheck();
  // Equipping and refining can change what the items give, so the player's data and sprite are
  // updated with the screen. The HP slider comes after them to work from the updated data.
  if (PlayerData* stats = PlayerData::Instance) {
    stats->UpdateAllPlayerDatas();
    stats->PlayerSpriteUpdate();
  }
  if (UIManager::instance != nullptr) UIManager::instance->UpdatePlayerHpSlider();
}

void ItemManager::ItemCallIconCheck() {
  // All indicators go off first and are then switched on where needed. Without this reset a dot
  // would stay lit after its copies had been combined.
  for (engine::Node* indicator : callIconItem) {
    if (indicator != nullptr) indicator->SetActive(false);
  }
  const auto combinable = [](const auto& settings) {
    return std::any_of(settings.begin(), settings.end(),
                       [](const auto& setting) { return setting.Sum() > kCombineCost - 1; });
  };
  if (callIconItem[0] != nullptr && combinable(weapons_)) callIconItem[0]->SetActive(true);
  if (callIconItem[1] != nullptr && combinable(costumes_)) callIconItem[1]->SetActive(true);
  // The list pages say where: a dot on each page button with a rank to combine (the top rank has none
  // to combine into).
  const auto markPages = [](ItemPageTabs* pages, const auto& settings) {
    if (pages == nullptr) return;
    pages->MarkPages(static_cast<int>(settings.size()), [&settings](int i) {
      return i + 1 < static_cast<int>(settings.size()) &&
             settings[static_cast<size_t>(i)].Sum() >= kCombineCost;
    });
  };
  markPages(weaponPages, weapons_);
  markPages(costumePages, costumes_);
}

void ItemManager::MenuButtonOnOff() {
  if (menuButton == nullptr) return;
  // Hidden only while the tutorial runs: a player who never gets one (EXP already 10 or more) keeps
  // the button, although the tutorial is not marked done yet.
  menuButton->SetActive(!TutorialManager::TutorialRunning());
}

// Returns the entry in the manager's own list, so changes made through the reference apply to the
// item itself. An out-of-range stored rank gives the nearest item and is not corrected in the
// save.
WeaponSetting& ItemManager::CurrentWeapon() {
  return weapons_[EquippedIndex(currentWeapon_, weapons_.size())];
}

// Stores the ID directly, without the catalogue check and the analytics event that EquipWeapon
// adds.
void ItemManager::SetCurrentWeapon(const WeaponSetting& setting) {
  currentWeapon_ = setting.ID();
}

CostumeSetting& ItemManager::CurrentCostume() {
  return costumes_[EquippedIndex(currentCostume_, costumes_.size())];
}

void ItemManager::SetCurrentCostume(const CostumeSetting& setting) {
  currentCostume_ = setting.ID();
}

// Null when the top rank of the catalogue is worn. Adding 1 to the ID gives the next entry only
// because positions and IDs agree.
WeaponSetting* ItemManager::NextWeapon() {
  const size_t next = static_cast<size_t>(CurrentWeapon().ID()) + 1;
  return next < weapons_.size() ? &weapons_[next] : nullptr;
}

CostumeSetting* ItemManager::NextCostume() {
  const size_t next = static_cast<size_t>(CurrentCostume().ID()) + 1;
  return next < costumes_.size() ? &costumes_[next] : nullptr;
}

WeaponSetting& ItemManager::GetWeaponSettingByID(int weaponId) {
  return ClampedById(weapons_, weaponId, "weapon");
}

CostumeSetting& ItemManager::GetCostumeSettingByID(int costumeId) {
  return ClampedById(costumes_, costumeId, "costume");
}

RelicSetting& ItemManager::GetRelicSettingByID(int relicId) {
  return ClampedById(relics_, relicId, "relic");
}

// A new copy may complete a set of five: the menu button's dot says so at once, not only at the next
// visit to the item panel.
void ItemManager::AddWeapon(int itemId) {
  // The mission id is left empty because Add never reads it; only Combine reports a mission. A
  // refused id changes no count, and refreshing the dots afterwards does no harm.
  Add(KindRules<WeaponSetting>{weapons_, currentWeapon_, "Weapon", ""}, itemId);
  ItemCallIconCheck();
}

void ItemManager::AddCostume(int itemId) {
  Add(KindRules<CostumeSetting>{costumes_, currentCostume_, "Costume", ""}, itemId);
  ItemCallIconCheck();
}

void ItemManager::AddRelic(int itemId) {
  if (itemId < 0 || itemId >= RelicMaxId()) {
    engine::Log::Warning("[ItemManager] add relic refused: relic {} is not in the catalogue (0 to {})",
                         itemId, RelicMaxId() - 1);
    return;
  }
  RelicSetting& relic = relics_[static_cast<size_t>(itemId)];
  relic.SetSum(relic.Sum() + 1);
  // The first copy unlocks the relic at level 1 and still counts as a copy: a new relic has level
  // 1 and one copy. The second copy is the first that RefineRelic can spend. A relic that already
  // has a level keeps it.
  if (relic.Level() == 0) relic.SetLevel(1);
}

engine::Color ItemManager::GetColorByRank(int rank) const {
  if (rank < 0 || rank >= kItemRankCount) {
    engine::Log::Warning("[ItemManager] rank {} is out of range (0 to {}); reading the nearest", rank,
                         kItemRankCount - 1);
  }
  // The colours cover every rank, even those beyond a shorter weapon or costume list, so the clamp
  // uses kItemRankCount and not a list size.
  return rankColors_[static_cast<size_t>(std::clamp(rank, 0, kItemRankCount - 1))];
}

void ItemManager::EquipWeapon(int rank) {
  Equip(KindRules<WeaponSetting>{weapons_, currentWeapon_, "Weapon", ""}, rank);
}

void ItemManager::EquipCostume(int rank) {
  Equip(KindRules<CostumeSetting>{costumes_, currentCostume_, "Costume", ""}, rank);
}

ItemManager::CombineResult ItemManager::CombineWeapon(int rank) {
  // The mission id is the one thing here that the equip and add calls leave empty: a successful
  // combine advances this daily mission by 1.
  return Combine(KindRules<WeaponSetting>{weapons_, currentWeapon_, "Weapon", "D_Gacha_Weapon_Merge"}, rank);
}

ItemManager::CombineResult ItemManager::CombineCostume(int rank) {
  return Combine(KindRules<CostumeSetting>{costumes_, currentCostume_, "Costume", "D_Gacha_Armor_Merge"},
                 rank);
}

// Percent chance, falling by 5 for each full 100 levels because the division drops the remainder.
// Levels 0 to 99 give 50, level 100 gives 45 and level 250 gives 50 - 5 * 2 = 40. From level 1000
// on it is 0, and max keeps it from going negative.
int ItemManager::RefineChance(int level) {
  return std::max(50 - 5 * (level / 100), 0);
}

ItemManager::RefineResult ItemManager::RefineRelic(int relicId) {
  if (relicId < 0 || relicId >= RelicMaxId()) {
    engine::Log::Warning("[ItemManager] refine refused: relic {} is not in the catalogue (0 to {})", relicId,
                         RelicMaxId() - 1);
    // An unknown relic is answered like one without spare copies, so callers need no separate case
    // for it.
    return RefineResult::TooFewCopies;
  }
  RelicSetting& relic = relics_[static_cast<size_t>(relicId)];
  // The level is tested before the copies, so a relic that has reached the player's level reports
  // MaxLevel even when it also lacks copies.
  const int level = relic.Level();
  // A relic never outgrows its owner.
  if (level >= DataCtrl::PlayerLvl) return RefineResult::MaxLevel;
  const int copies = relic.Sum();
  // A refine spends one copy and must leave one behind, hence the minimum of two: 2 copies become
  // 1, and a single copy is never spent.
  if (copies < 2) return RefineResult::TooFewCopies;

  const int roll = engine().random().Range(1, 101);
  relic.SetSum(copies - 1);
  // The refine succeeds when the roll does not exceed the chance: a chance of 45 wins on 1 to 45.
  // The roll starts at 1, so a chance of 0 never wins. The copy above is spent either way.
  const bool refined = RefineChance(level) >= roll;
  if (refined) relic.SetLevel(level + 1);
  // The total, the event and the daily mission count attempts, so a failed refine advances them
  // too. Refusals returned earlier and do not count.
  DataCtrl::RefineSum = DataCtrl::RefineSum + 1;
  halvex::HXAnalytics::NewDesignEvent(fmt::format("Items:RefineRelic:{}", relicId));
  ReportMission("D_Relic_Upgrade");
  return refined ? RefineResult::Refined : RefineResult::Failed;
}

void ItemManager::Inspect(engine::Inspector& inspector) const {
  // Looks the items up by index because CurrentWeapon and CurrentCostume are not const and cannot
  // be called from here.
  const WeaponSetting& weapon = weapons_[EquippedIndex(currentWeapon_, weapons_.size())];
  const CostumeSetting& costume = costumes_[EquippedIndex(currentCostume_, costumes_.size())];
  inspector.Field("currentWeapon", ItemRankName(weapon.rank));
  inspector.Field("currentCostume", ItemRankName(costume.rank));
  // Only the ranks owned: thirty zeros per kind would bury them.
  Json weapons = Json::object();
  // The ordered JSON type keeps insertion order, so the owned ranks are listed from the lowest
  // upward.
  for (const WeaponSetting& setting : weapons_) {
    if (const int sum = setting.Sum(); sum > 0) weapons[std::string(ItemRankName(setting.rank))] = sum;
  }
  Json costumes = Json::object();
  for (const CostumeSetting& setting : costumes_) {
    if (const int sum = setting.Sum(); sum > 0) costumes[std::string(ItemRankName(setting.rank))] = sum;
  }
  // Relics are all listed, even those at zero, because the position in the array is what tells
  // their id.
  Json relics = Json::array();
  for (const RelicSetting& relic : relics_)
    relics.push_back({{"level", relic.Level()}, {"spare", relic.Sum()}});
  inspector.Field("weaponSums", weapons);
  inspector.Field("costumeSums", costumes);
  inspector.Field("relics", relics);
  inspector.Field("weaponBuff", weapon.Buff());
  inspector.Field("costumeBuff", costume.Buff());
}

}  // namespace game

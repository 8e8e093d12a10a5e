/*
 * Links the player's local progress to a save in the cloud and copies one to the other. An account
 * object logs in and reads the cloud document; FetchData then compares its version with the last
 * one this device knew and either lets the uploads go on or has the player choose. ChooseLoad,
 * ChooseOverwrite and ChooseClose carry out that choice. SaveGameData, repeated by a timer, hands
 * the local values to the account under fixed keys, and LoadGameData reads the same keys back
 * through range checks. An upload needs the choice made and the document read first.
 */
#include "game/cloud/account_linking_manager.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <functional>
#include <optional>

#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "game/cloud/account_choice_popup.h"
#include "game/cloud/game_services_account.h"
#include "game/cloud/link_account_button_view.h"
#include "game/combat/opponent_data.h"
#include "game/core/data_ctrl.h"
#include "game/core/game_manager.h"
#include "game/presentation/localization_manager.h"
#include "game/presentation/message_manager.h"
#include "game/presentation/option_manager.h"
#include "game/progression/item_manager.h"
#include "game/progression/relic_setting.h"
#include "game/scenes/scene_ids.h"

namespace game {
namespace {

constexpr int kMaxChallengeRank = 3;
constexpr int kMaxSafeCount = static_cast<int>(kMaxSavedCount);  // what the save itself keeps of a count

// Indexed by language id. These texts go into the cloud document, so both their order and their
// spelling must stay: a renamed entry would make documents saved under the old name load as
// English.
constexpr std::string_view kLanguageNames[] = {"Korean",  "English", "Japanese",  "Chinese",    "Russian",
                                               "Spanish", "French",  "Ukrainian", "Vietnamese", "Portuguese"};

// The cloud document comes from outside: a member of the wrong type is skipped (the local value stays)
// and one out of range is clamped, each with a warning that names it.
class CheckedReader {
 public:
  explicit CheckedReader(const GameDataFile& data) : data_(data) {}

  // The range is checked before the value is narrowed to int, so a large number cannot wrap. With
  // the range 0..INT_MAX used for gems, 5000000000 loads as 2147483647 and -5 as 0.
  std::optional<int> Int(std::string_view key, int min, int max) const {
    const auto value = data_.Integer(key);
    if (!value) return Missing(key, "a whole number");
    if (*value < min || *value > max) {
      const int clamped = static_cast<int>(std::clamp<int64_t>(*value, min, max));
      engine::Log::Warning("[ACCOUNT MANAGER] Cloud member \"{}\" {} is outside {}..{}; loaded as {}", key,
                           *value, min, max, clamped);
      return clamped;
    }
    return static_cast<int>(*value);
  }
  std::optional<double> Number(std::string_view key, double min, double max) const {
    const auto value = data_.Number(key);
    if (!value) return Missing(key, "a number");
    // NaN compares false with both bounds and would slip through the range check below, so it is
    // refused like a wrong type. An infinity does fail the check and is clamped to the nearer
    // bound.
    if (std::isnan(*value)) return Missing(key, "a number");
    if (*value < min || *value > max) {
      const double clamped = std::clamp(*value, min, max);
      engine::Log::Warning("[ACCOUNT MANAGER] Cloud member \"{}\" {} is outside {}..{}; loaded as {}", key,
                           *value, min, max, clamped);
      return clamped;
    }
    return *value;
  }
  std::optional<bool> Bool(std::string_view key) const {
    const auto value = data_.Boolean(key);
    if (!value) return Missing(key, "true or false");
    return value;
  }
  std::optional<std::string> Text(std::string_view key) const {
    const auto value = data_.Text(key);
    if (!value) return Missing(key, "a text");
    return value;
  }

  // The preference is written only when the reader has a value; otherwise it is not touched, which
  // is how the local value stays. The other overloads work the same way.
  void Load(std::string_view key, IntPref& pref, int min, int max) const {
    if (auto value = Int(key, min, max)) pref = *value;
  }
  void Load(std::string_view key, BoolPref& pref) const {
    if (auto value = Bool(key)) pref = *value;
  }
  // The bounds are floats, so whatever passes the check in double also fits the float it is cast
  // to.
  void Load(std::string_view key, FloatPref& pref, float min, float max) const {
    if (auto value = Number(key, min, max)) pref = static_cast<float>(*value);
  }
  void Load(std::string_view key, NumberTextPref& pref, double min, double max) const {
    if (auto value = Number(key, min, max)) pref = *value;
  }

 private:
  // Tells an absent member from one of the wrong kind, so the log says which it was, and returns
  // nullopt so that a reader can warn and give up in one statement.
  std::nullopt_t Missing(std::string_view key, std::string_view kind) const {
    if (data_.Find(key) == nullptr) {
      engine::Log::Warning("[ACCOUNT MANAGER] Cloud member \"{}\" is missing; the local value stays", key);
    } else {
      engine::Log::Warning("[ACCOUNT MANAGER] Cloud member \"{}\" is not {}; the local value stays", key,
                           kind);
    }
    return std::nullopt;
  }

  // A reference, not a copy: the reader must not outlive the account's document. The load methods
  // each build one on the stack.
  const GameDataFile& data_;
};

// The position in the text is the id, so zeros are written too. Values 2, 0 and 1 for a count of 3
// give "2,0,1"; a count of 0 gives an empty text.
std::string JoinIds(int count, const std::function<int(int)>& valueOf) {
  std::string text;
  for (int id = 0; id < count; ++id) {
    if (id > 0) text += ',';
    text += std::to_string(valueOf(id));
  }
  return text;
}

// Empty elements are kept, because dropping one would shift the ids behind it: "1,,3" gives "1",
// "" and "3", and "1," gives "1" and "". Only an empty text gives no parts, which the callers use
// to recognise a list with nothing in it. The parts are views into the text, so the text must
// outlive them.
std::vector<std::string_view> SplitAtCommas(std::string_view text) {
  std::vector<std::string_view> parts;
  if (text.empty()) return parts;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    parts.push_back(
        text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return parts;
}

// Element i of a comma list is the value of id i. The list is cut to `count` ids; an element that is
// not a whole number leaves that id's local value; a value out of range is clamped. One warning per
// list, so a damaged list does not flood the log.
void LoadList(std::string_view key, std::string_view text, int count, int min, int max,
              const std::function<void(int, int)>& store) {
  const std::vector<std::string_view> parts = SplitAtCommas(text);
  int bad = 0, clamped = 0;
  // A short list leaves the ids behind its end alone. With count 4 and range 0..3, "2, 9,x" stores
  // 2 for id 0 and 3 for id 1 (clamped), and ids 2 and 3 keep their local values; the warning
  // reports 3 elements for 4 ids, 1 not a whole number and 1 outside.
  const int used = std::min(count, static_cast<int>(parts.size()));
  for (int id = 0; id < used; ++id) {
    std::string_view part = parts[static_cast<size_t>(id)];
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    long long value = 0;
    // from_chars does not skip spaces, hence the trimming above, and it stops at the first
    // character it cannot use, hence the test of the end: "3x" is refused, not read as 3. A number
    // too large even for long long counts as bad and keeps the local value instead of being
    // clamped.
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (part.empty() || ec != std::errc() || end != part.data() + part.size()) {
      ++bad;
      continue;
    }
    if (value < min || value > max) ++clamped;
    store(id, static_cast<int>(std::clamp<long long>(value, min, max)));
  }
  // A list of the wrong length is reported even when each element is good, since it may come from
  // a roster or catalogue of another size.
  if (bad > 0 || clamped > 0 || static_cast<int>(parts.size()) != count) {
    engine::Log::Warning(
        "[ACCOUNT MANAGER] Cloud list \"{}\" holds {} elements for {} ids: {} not whole numbers (kept "
        "local), {} "
        "outside {}..{} (clamped)",
        key, parts.size(), count, bad, clamped, min, max);
  }
}

// The rungs and training partners the current layout lets the player reach, as the save reads them.
int ReachableRungs() {
  return static_cast<int>(DataCtrl::ReachableOpponents());
}

}  // namespace

// Progress lines appear only with the log switch on. Warnings and errors in this file go to the
// engine log directly, so the switch does not hide them.
template <typename... A>
void AccountLinkingManager::Say(fmt::format_string<A...> format, A&&... args) const {
  if (log) engine::Log::Info("[ACCOUNT MANAGER] {}", fmt::format(format, std::forward<A>(args)...));
}

AccountLinkingManager::AccountLinkingManager() {
  Instance = this;
}

// A newer manager may already have taken Instance over; it must not be cleared by the older one
// going away.
AccountLinkingManager::~AccountLinkingManager() {
  if (Instance == this) Instance = nullptr;
}

// An id outside the table gives English, the same fallback LanguageIdOfName uses for an unknown
// name, so both directions agree.
std::string_view AccountLinkingManager::LanguageName(int languageId) {
  if (languageId < 0 || languageId >= static_cast<int>(std::size(kLanguageNames))) return "English";
  return kLanguageNames[languageId];
}

int AccountLinkingManager::LanguageIdOfName(std::string_view name) {
  for (size_t i = 0; i < std::size(kLanguageNames); ++i) {
    if (kLanguageNames[i] == name) return static_cast<int>(i);
  }
  return static_cast<int>(GameLanguage::English);
}

// The length of the challenge list for both saving and loading. The manager's count comes first,
// then the opponent data's limit, then the built-in constant; a count of 0 is passed over as not
// yet known, so the list does not come out empty.
int AccountLinkingManager::RosterSize() {
  if (GameManager::instance != nullptr && GameManager::instance->opponentCount > 0) {
    return GameManager::instance->opponentCount;
  }
  if (OpponentData::instance != nullptr && OpponentData::instance->opponentLimit > 0) {
    return OpponentData::instance->opponentLimit;
  }
  return OpponentData::kNewOpponentLimit;
}

// Without a linked account nothing is started here, neither a login nor the timer.
void AccountLinkingManager::Start() {
  Say("Start account linking manager.");
  if (!DataCtrl::HasRequestedAccountLinking) return;
  Say("Init account linking manager on start.");
  // A player who linked but quit before choosing is asked again, now that the cloud is read.
  Initialize(!CloudProgressChosen);
  // The timer may start before the cloud has answered: SaveGameData turns its calls away until the
  // document has been read and the choice is made.
  LaunchSaveGameRoutine();
}

void AccountLinkingManager::SetAccount(std::unique_ptr<IAccount> account) {
  _account = std::move(account);
  WatchAccount();
}

void AccountLinkingManager::WatchAccount() {
  // Replaces the earlier account's subscriptions, so linking twice in one run neither doubles the
  // handlers nor uploads twice.
  accountSubscriptions_.clear();
  // What was read through an earlier account says nothing about the new one, so uploads wait until
  // this one has been read.
  fetched_ = false;
  fetchFailed_ = false;
  if (_account == nullptr) return;
  accountSubscriptions_.push_back(
      _account->OnFetchCompleted.Subscribe([this](bool success) { FetchData(success); }));
  accountSubscriptions_.push_back(_account->OnFetchFailed.Subscribe([this] {
    fetchFailed_ = true;
    engine::Log::Warning(
        "[ACCOUNT MANAGER] The cloud document could not be read: nothing is uploaded in this run.");
  }));
  // The raw pointer lasts as long as this subscription is meant to: replacing the account comes
  // here again and clears the list.
  IAccount* account = _account.get();
  accountSubscriptions_.push_back(OnAllDataSaved.Subscribe([account] { account->SaveGameOnCloud(); }));
  // Each finished upload makes its own version the known one, so the next upload may go over it
  // without asking the player.
  accountSubscriptions_.push_back(
      _account->OnSaved.Subscribe([this](uint64_t revision) { Settle(revision); }));
  accountSubscriptions_.push_back(_account->OnCloudMovedOn.Subscribe([this] {
    engine::Log::Warning(
        "[ACCOUNT MANAGER] Another device saved its progress to the cloud: nothing is uploaded until the "
        "player chooses again.");
    // The choice is withdrawn before the document is read again. FetchData then skips the version
    // comparison, and its signal finds the subscription that opens the pop-up.
    ChooseAgain();
    if (_account != nullptr) _account->LoadGame();
  }));
}

// The order matters. The old pop-up subscription goes first, so a repeated linking asks once; the
// new one and the account's handlers are in place before Login, so an answer that arrives during
// the login is not lost.
void AccountLinkingManager::Initialize(bool fromLinkButton) {
  popupSubscription_.Reset();
  if (fromLinkButton) popupSubscription_ = _dataFetched.Subscribe([this] { OpenPopup(); });
  SetAccount(std::make_unique<GameServicesAccount>(log));
  _account->Login();
}

// A failed fetch is treated as a first linking, and the local progress is uploaded. A document
// that could not be read arrives through OnFetchFailed instead and blocks the uploads for this
// account.
void AccountLinkingManager::FetchData(bool success) {
  Say("Fetching data success {}", success ? "True" : "False");
  // Set before the branches below, because the first-linking path calls SaveGameData at once and
  // that refuses to work while this is false.
  fetched_ = true;
  if (success) {
    LoadPreviewData();
    if (CloudProgressChosen) {
      // The known version is kept as text, so the comparison is made on text. A known "7" against
      // a read 8 means the cloud has changed since; an empty known version matches no number, so
      // the player is asked then too.
      const std::string read = _account != nullptr ? std::to_string(_account->Revision()) : std::string();
      if (read == CloudRevision.Get()) {
        // The cloud is as this device left it: the uploads go on over it.
        _account->AllowWriteOver(_account->Revision());
      } else {
        engine::Log::Warning(
            "[ACCOUNT MANAGER] The cloud save changed since this device last loaded or saved it (version "
            "{}, known {}): the player chooses again.",
            read, CloudRevision.Get().empty() ? std::string("none") : CloudRevision.Get());
        ChooseAgain();
      }
    }
    // Opens a pop-up only while popupSubscription_ is set, by Initialize or ChooseAgain. When the
    // choice still stands nobody listens here and the player is not disturbed.
    _dataFetched.Raise();
    return;
  }
  Say("Data fetched failed --> first linking fired");
  OpenFirstLinkingPopup();
}

// Stops uploads at two places: SaveGameData refuses without a choice, and the account is left with
// no version it may replace. The subscription is renewed only when none is active, so one fetch
// does not open the pop-up twice.
void AccountLinkingManager::ChooseAgain() {
  CloudProgressChosen = false;
  if (_account != nullptr) _account->AllowWriteOver(std::nullopt);
  if (!popupSubscription_.Active()) popupSubscription_ = _dataFetched.Subscribe([this] { OpenPopup(); });
}

// Records the version this device now agrees with. The saved text is what FetchData compares with
// in a later run; the permission given to the account covers the uploads of this one.
void AccountLinkingManager::Settle(uint64_t revision) {
  CloudRevision = std::to_string(revision);
  if (_account != nullptr) _account->AllowWriteOver(revision);
}

void AccountLinkingManager::LoadPreviewData() {
  if (_account == nullptr) return;
  // The values the load would give, so the player chooses on what they would get.
  const int level = _account->GetInt("playerLevel");
  // A level of 0 stays 0, since OpenPopup takes it as a sign that the cloud holds no progress.
  // Other values are clamped as the load would do it: -3 previews as 1.
  _lvlData = level == 0 ? 0 : std::clamp(level, 1, kMaxPlayerLevel);
  _gemsData = std::max(_account->GetInt("gems"), 0);
  _goldData = std::max(_account->GetDouble("gold"), 0.0);
  Say("Preview data loaded: lvl={} / gems={} /gold={}", _lvlData, _gemsData, _goldData);
}

void AccountLinkingManager::OpenPopup() {
  popupSubscription_.Reset();  // one choice per linking
  // One value other than zero is enough to ask. A document with level 1 and neither gems nor gold
  // still opens the choice; only 0, 0 and 0 counts as empty and is replaced without a question.
  if (_lvlData != 0 || _gemsData != 0 || _goldData != 0) {
    Say("Data fetched are not null, open account choice popup.");
    OpenAccountChoicePopup();
    return;
  }
  Say("Data fetched are null, open first linking popup.");
  OpenFirstLinkingPopup();
}

void AccountLinkingManager::OpenFirstLinkingPopup() {
  Say("First linking popup opened.");
  if (linkButton != nullptr) linkButton->UpdateUI();
  MessageManager::Show(51);
  // Uploads the local progress at once; the timer started below takes care of the later copies.
  ResetProgression();
  // Linked from now on: the copies must follow, not only from the next start.
  LaunchSaveGameRoutine();
}

void AccountLinkingManager::OpenAccountChoicePopup() {
  // The choice stays unmade here, so nothing is uploaded, and the next Start of a linked player
  // asks again.
  if (accountChoicePopup == nullptr) {
    engine::Log::Error("[ACCOUNT MANAGER] No account choice popup in this scene.");
    return;
  }
  accountChoicePopup->Open(_lvlData, _gemsData, _goldData);
  Say("Choice account popup opened.");
}

// The local progress is not touched. The choice is marked as made in favour of this device, and
// its values are uploaded over what the fetch found.
void AccountLinkingManager::ResetProgression() {
  if (_account == nullptr) {
    Say("Account is null, cannot reset progression.");
    return;
  }
  // Must come before SaveGameData, which returns early while the choice is open.
  CloudProgressChosen = true;
  // What the first linking found (nothing, or nothing worth keeping) is what it may replace.
  _account->AllowWriteOver(_account->Revision());
  SaveGameData();
}

// Takes the cloud's progress over the local one. The values are loaded before the choice is marked
// as made and the version is settled, so uploads are not allowed again until the local values have
// been replaced. Nothing is uploaded here.
void AccountLinkingManager::ChooseLoad() {
  LoadGameData();
  CloudProgressChosen = true;
  if (_account != nullptr) Settle(_account->Revision());
  // The loaded language shows at once, as if the player had picked it; the localization and the
  // options outlive the scenes, so the restart alone would not switch them.
  if (LocalizationManager::Instance != nullptr)
    LocalizationManager::Instance->LanguageChanged(DataCtrl::LanguageId);
  OptionManager::OnLanguageChanged.Raise();
  if (OptionManager::Instance != nullptr) OptionManager::Instance->UpdateLanguageButtonText();
  if (accountChoicePopup != nullptr) accountChoicePopup->Close();
  // The whole game starts again on the loaded values.
  engine().LoadScene(kTitleScene);
}

void AccountLinkingManager::ChooseOverwrite() {
  // Marked first, because SaveGameData below checks it. The permission to replace the version just
  // read must likewise be given before the upload starts.
  CloudProgressChosen = true;
  // The version the player saw in the pop-up, and only that one, is replaced.
  if (_account != nullptr) _account->AllowWriteOver(_account->Revision());
  SaveGameData();
  LaunchSaveGameRoutine();
  if (linkButton != nullptr) linkButton->UpdateUI();
  if (accountChoicePopup != nullptr) accountChoicePopup->Close();
}

// Undoes the linking without touching either side's progress. The timer is not cancelled, but
// SaveGameData returns at its first check once the link flag is off.
void AccountLinkingManager::ChooseClose() {
  DataCtrl::HasRequestedAccountLinking = false;
  CloudProgressChosen = false;
  if (linkButton != nullptr) linkButton->UpdateUI();
  if (accountChoicePopup != nullptr) accountChoicePopup->Close();
}

void AccountLinkingManager::LaunchSaveGameRoutine() {
  // Several paths come here, on start, on first linking and on overwrite; the check by name keeps
  // them from stacking timers and uploading more than once per period. The same name is used by
  // Inspect.
  if (IsInvoking("SaveGameData")) return;
  InvokeRepeating("SaveGameData", kFirstSaveSeconds, kSaveEverySeconds, [this] { SaveGameData(); });
}

// Hands the values to the account member by member and then raises OnAllDataSaved, which
// WatchAccount has tied to the actual upload. The signal must stay last, or an incomplete document
// would be sent. Each key written here has its counterpart in LoadGameData or a method it calls,
// so a renamed key has to change in both.
void AccountLinkingManager::SaveGameData() {
  if (!DataCtrl::HasRequestedAccountLinking) return;
  if (_account == nullptr) return;
  if (!CloudProgressChosen) {
    Say("The player has not chosen between the cloud and this device yet: nothing saved.");
    return;
  }
  // Uploading before the document has been read could replace progress the player was never shown.
  if (fetchFailed_ || !fetched_) {
    Say("The cloud document was not read in this run: nothing saved.");
    return;
  }
  _account->SaveData("playerLevel", static_cast<int64_t>(DataCtrl::PlayerLvl));
  _account->SaveData("gems", static_cast<int64_t>(DataCtrl::Gem));
  _account->SaveData("gold", DataCtrl::Gold.Get());
  _account->SaveData("musicVolume", DataCtrl::BGMVolume.Get());
  // The name is stored instead of the id; LanguageIdOfName turns it back on load.
  _account->SaveData("language", std::string(LanguageName(DataCtrl::LanguageId)));
  SaveChallenges();
  SaveDailyReward();
  SaveAchievements();
  SaveUpgrades();
  SaveItemsSum();
  Say("All data saved.");
  OnAllDataSaved.Raise();
}

// One rank per opponent id, from 0 up to the roster size: ranks 3, 1 and 0 are saved as "3,1,0".
void AccountLinkingManager::SaveChallenges() {
  const std::string ranks =
      JoinIds(RosterSize(), [](int id) { return DataCtrl::EnemyChallengeRankLevel(id); });
  Say("Challenge str = {}", ranks);
  _account->SaveData("challengeRanks", ranks);
}

void AccountLinkingManager::SaveDailyReward() {
  _account->SaveData("dailyRewardProgress", static_cast<int64_t>(DataCtrl::AttendanceDay));
  _account->SaveData("dailyRewardClaimed", DataCtrl::RewardReceived.Get());
  _account->SaveData("dailyRewardDayCheck", static_cast<int64_t>(DataCtrl::DayCheck));
  _account->SaveData("dailyRewardMonthCheck", static_cast<int64_t>(DataCtrl::MonthCheck));
}

void AccountLinkingManager::SaveAchievements() {
  // Integer preferences are widened to int64_t, the whole-number form the account takes.
  auto whole = [this](std::string_view key, const IntPref& pref) {
    _account->SaveData(key, static_cast<int64_t>(pref.Get()));
  };
  whole("achieveLevel", DataCtrl::AchieveLv);
  whole("challenge", DataCtrl::ChallengeLv);
  whole("achieveChallenge", DataCtrl::AchieveChallengeLv);
  whole("refineRelic", DataCtrl::RefineSum);
  whole("achieveRefineRelic", DataCtrl::AchieveRefineSum);
  whole("gachaSum", DataCtrl::GachaSum);
  whole("achieveGacha", DataCtrl::AchieveGachaSum);
  whole("adsSum", DataCtrl::AdsSum);
  whole("achieveAds", DataCtrl::AchieveAdsSum);
  // The destroyed-opponent sums are passed on unconverted; LoadAchievements accepts them up to
  // DBL_MAX, far beyond the other counts.
  _account->SaveData("destroyedOpponentSum", DataCtrl::DestroyedOpponentSum.Get());
  _account->SaveData("achieveDestroyedOpponent", DataCtrl::AchieveDestroyedOpponentSum.Get());
  whole("playtime", DataCtrl::PlayTime);
  whole("achievePlaytime", DataCtrl::AchievePlayTime);
}

void AccountLinkingManager::SaveUpgrades() {
  // One upgrade becomes three members: "maxHp" gives "maxHp", "maxHpLv" and "maxHpCost".
  // LoadUpgrades builds the same keys. The value comes in as a document value because upgrades
  // differ in type: the probabilities are whole numbers, the others are passed as they are stored.
  auto triple = [this](std::string_view name, GameDataFile::Value value, const IntPref& level,
                       const NumberTextPref& cost) {
    const std::string key(name);
    _account->SaveData(key, std::move(value));
    _account->SaveData(key + "Lv", static_cast<int64_t>(level.Get()));
    _account->SaveData(key + "Cost", cost.Get());
  };
  triple("playerPower", DataCtrl::PlayerPower.Get(), DataCtrl::PlayerPowerLv, DataCtrl::PlayerPowerCost);
  triple("criticalPower", DataCtrl::PlayerCriticalPower.Get(), DataCtrl::PlayerCriticalPowerLv,
         DataCtrl::PlayerCriticalPowerCost);
  triple("criticalProba", static_cast<int64_t>(DataCtrl::PlayerCriticalProbability),
         DataCtrl::PlayerCriticalProbabilityLv, DataCtrl::PlayerCriticalProbabilityCost);
  triple("maxHp", DataCtrl::PlayerMaxHp.Get(), DataCtrl::PlayerMaxHpLv, DataCtrl::PlayerMaxHpCost);
  triple("restoreHp", DataCtrl::PlayerRestoreHp.Get(), DataCtrl::PlayerRestoreHpLv,
         DataCtrl::PlayerRestoreHpCost);
  triple("maxStamina", DataCtrl::PlayerMaxStamina.Get(), DataCtrl::PlayerMaxStaminaLv,
         DataCtrl::PlayerMaxStaminaCost);
  triple("superCriticalPower", DataCtrl::PlayerSuperCriticalPower.Get(), DataCtrl::PlayerSuperCriticalPowerLv,
         DataCtrl::PlayerSuperCriticalPowerCost);
  triple("superCriticalProba", static_cast<int64_t>(DataCtrl::PlayerSuperCriticalProbability),
         DataCtrl::PlayerSuperCriticalProbabilityLv, DataCtrl::PlayerSuperCriticalProbabilityCost);
}

// The item lists and the equipped items need the catalogue. Without it they are left out with an
// error, while the remaining members, which come from DataCtrl, are still saved.
void AccountLinkingManager::SaveItemsSum() {
  ItemManager* items = ItemManager::Instance;
  if (items == nullptr) {
    engine::Log::Error("[ACCOUNT MANAGER] No item catalogue in this scene: items not saved.");
  } else {
    // The largest weapon id is itself a valid id, hence the + 1: a maximum of 9 makes a list of
    // 10. The costumes are counted the same way, and LoadItems uses the same counts.
    _account->SaveData("weaponSum", JoinIds(items->WeaponMaxId() + 1, [items](int id) {
                         return items->GetWeaponSettingByID(id).Sum();
                       }));
    _account->SaveData("costumeSum", JoinIds(items->CostumeMaxId() + 1, [items](int id) {
                         return items->GetCostumeSettingByID(id).Sum();
                       }));
    const std::string relicLevels =
        JoinIds(items->RelicMaxId(), [items](int id) { return items->GetRelicSettingByID(id).Level(); });
    const std::string relicSums =
        JoinIds(items->RelicMaxId(), [items](int id) { return items->GetRelicSettingByID(id).Sum(); });
    Say("Relic lvl saved: {}", relicLevels);
    Say("Relic sum saved: {}", relicSums);
    _account->SaveData("relicLvl", relicLevels);
    _account->SaveData("relicSum", relicSums);
    _account->SaveData("currentWeapon", static_cast<int64_t>(items->CurrentWeapon().ID()));
    _account->SaveData("currentCostume", static_cast<int64_t>(items->CurrentCostume().ID()));
  }
  _account->SaveData("currentOpponent", static_cast<int64_t>(DataCtrl::CurrentOpponent));
  _account->SaveData("gachaWeaponLvl", static_cast<int64_t>(DataCtrl::WeaponGachaLv));
  _account->SaveData("gachaWeaponSum", static_cast<int64_t>(DataCtrl::WeaponGachaSum));
  _account->SaveData("gachaCostumeLvl", static_cast<int64_t>(DataCtrl::CostumeGachaLv));
  _account->SaveData("gachaCostumeSum", static_cast<int64_t>(DataCtrl::CostumeGachaSum));
}

// Writes the cloud's values straight into the local preferences. Members that are missing or of
// the wrong type leave theirs alone, so a damaged document gives a mixture of both sides, not a
// failed load.
void AccountLinkingManager::LoadGameData() {
  if (_account == nullptr) {
    Say("Account is null, cannot load progression.");
    return;
  }
  const CheckedReader cloud(_account->Data());
  // The lower bound is 1, so a stored level of 0 or less loads as level 1.
  cloud.Load("playerLevel", DataCtrl::PlayerLvl, 1, kMaxPlayerLevel);
  cloud.Load("gems", DataCtrl::Gem, 0, INT_MAX);
  cloud.Load("gold", DataCtrl::Gold, 0, DBL_MAX);
  cloud.Load("musicVolume", DataCtrl::BGMVolume, 0.0f, 1.0f);
  // Any text that names none of the ten languages (or none at all) loads as English.
  const auto language = _account->Data().Text("language");
  DataCtrl::LanguageId = LanguageIdOfName(language.value_or(""));
  LoadChallenges();
  LoadDailyReward();
  LoadAchievements();
  LoadUpgrades();
  LoadItems();
}

// An empty or absent list returns before LoadList, so the local ranks stay and no warning about
// the length is logged.
void AccountLinkingManager::LoadChallenges() {
  const std::string ranks = _account->Data().Text("challengeRanks").value_or("");
  if (SplitAtCommas(ranks).empty()) {
    Say("Challenges loaded length is empty.");
    return;
  }
  LoadList("challengeRanks", ranks, RosterSize(), 0, kMaxChallengeRank,
           [](int id, int rank) { DataCtrl::SetEnemyChallengeRankLevel(id, rank); });
}

// The progress is read with INT_MIN as its lower bound, so 0 or a negative day draws no warning
// from the reader; the max then raises it to 1. A stored -4 loads as day 1, and an absent member
// keeps the local day.
void AccountLinkingManager::LoadDailyReward() {
  const CheckedReader cloud(_account->Data());
  // Day 0 is not a day of the attendance calendar: it loads as day 1.
  if (auto day = cloud.Int("dailyRewardProgress", INT_MIN, kMaxSafeCount))
    DataCtrl::AttendanceDay = std::max(*day, 1);
  // Both checks accept 0 besides real days and months.
  cloud.Load("dailyRewardDayCheck", DataCtrl::DayCheck, 0, 31);
  cloud.Load("dailyRewardMonthCheck", DataCtrl::MonthCheck, 0, 12);
  cloud.Load("dailyRewardClaimed", DataCtrl::RewardReceived);
}

void AccountLinkingManager::LoadAchievements() {
  const CheckedReader cloud(_account->Data());
  // The running sums may be 0, while the levels and the achieve members begin at 1.
  cloud.Load("achieveLevel", DataCtrl::AchieveLv, 1, kMaxSafeCount);
  // The max keeps the range valid: with no reachable rung it is 1..1, whereas an upper bound of 0
  // would lie below the lower one, which std::clamp does not allow.
  cloud.Load("challenge", DataCtrl::ChallengeLv, 1, std::max(ReachableRungs(), 1));
  cloud.Load("achieveChallenge", DataCtrl::AchieveChallengeLv, 1, kMaxSafeCount);
  cloud.Load("refineRelic", DataCtrl::RefineSum, 0, kMaxSafeCount);
  cloud.Load("achieveRefineRelic", DataCtrl::AchieveRefineSum, 1, kMaxSafeCount);
  cloud.Load("gachaSum", DataCtrl::GachaSum, 0, kMaxSafeCount);
  cloud.Load("achieveGacha", DataCtrl::AchieveGachaSum, 1, kMaxSafeCount);
  cloud.Load("adsSum", DataCtrl::AdsSum, 0, kMaxSafeCount);
  cloud.Load("achieveAds", DataCtrl::AchieveAdsSum, 1, kMaxSafeCount);
  cloud.Load("destroyedOpponentSum", DataCtrl::DestroyedOpponentSum, 0, DBL_MAX);
  cloud.Load("achieveDestroyedOpponent", DataCtrl::AchieveDestroyedOpponentSum, 1, DBL_MAX);
  cloud.Load("playtime", DataCtrl::PlayTime, 0, kMaxSafeCount);
  cloud.Load("achievePlaytime", DataCtrl::AchievePlayTime, 1, kMaxSafeCount);
}

void AccountLinkingManager::LoadUpgrades() {
  const CheckedReader cloud(_account->Data());
  // The value and its bounds are generic, so one lambda serves whole, float and double
  // preferences, and the type of the preference picks the Load overload. Whatever the upgrade, its
  // level starts at 1 and its cost at 0.
  auto triple = [&cloud](std::string_view name, auto& value, auto min, auto max, IntPref& level,
                         NumberTextPref& cost) {
    const std::string key(name);
    cloud.Load(key, value, min, max);
    cloud.Load(key + "Lv", level, 1, kMaxSafeCount);
    cloud.Load(key + "Cost", cost, 0.0, DBL_MAX);
  };
  // Probabilities are counted in tenths of a percent: 1000 is certain.
  triple("playerPower", DataCtrl::PlayerPower, 0.0, DBL_MAX, DataCtrl::PlayerPowerLv,
         DataCtrl::PlayerPowerCost);
  triple("criticalPower", DataCtrl::PlayerCriticalPower, 0.0f, FLT_MAX, DataCtrl::PlayerCriticalPowerLv,
         DataCtrl::PlayerCriticalPowerCost);
  // A stored 1500 therefore loads as 1000.
  triple("criticalProba", DataCtrl::PlayerCriticalProbability, 0, 1000, DataCtrl::PlayerCriticalProbabilityLv,
         DataCtrl::PlayerCriticalProbabilityCost);
  // A maximum of zero would leave a fighter that can never be healed or act.
  triple("maxHp", DataCtrl::PlayerMaxHp, 1.0, DBL_MAX, DataCtrl::PlayerMaxHpLv, DataCtrl::PlayerMaxHpCost);
  triple("restoreHp", DataCtrl::PlayerRestoreHp, 0.0, DBL_MAX, DataCtrl::PlayerRestoreHpLv,
         DataCtrl::PlayerRestoreHpCost);
  triple("maxStamina", DataCtrl::PlayerMaxStamina, 1.0, DBL_MAX, DataCtrl::PlayerMaxStaminaLv,
         DataCtrl::PlayerMaxStaminaCost);
  triple("superCriticalPower", DataCtrl::PlayerSuperCriticalPower, 0.0f, FLT_MAX,
         DataCtrl::PlayerSuperCriticalPowerLv, DataCtrl::PlayerSuperCriticalPowerCost);
  triple("superCriticalProba", DataCtrl::PlayerSuperCriticalProbability, 0, 1000,
         DataCtrl::PlayerSuperCriticalProbabilityLv, DataCtrl::PlayerSuperCriticalProbabilityCost);
}

void AccountLinkingManager::LoadItems() {
  Say("Load items");
  const CheckedReader cloud(_account->Data());
  ItemManager* items = ItemManager::Instance;
  if (items == nullptr) {
    engine::Log::Error("[ACCOUNT MANAGER] No item catalogue in this scene: items not loaded.");
  } else {
    // Describes one comma list: its key, the line logged when it is empty, how many ids it covers,
    // the largest value allowed and how an element is stored. The smallest value is 0 for each of
    // them.
    struct ListMember {
      std::string_view key;
      std::string_view emptyLine;
      int count;
      int max;
      std::function<void(int, int)> store;
    };
    const ListMember lists[] = {
        {"weaponSum", "Loaded fireball sum is empty.", items->WeaponMaxId() + 1, INT_MAX,
         [items](int id, int sum) { items->GetWeaponSettingByID(id).SetSum(sum); }},
        {"costumeSum", "Loaded costume sum is empty.", items->CostumeMaxId() + 1, INT_MAX,
         [items](int id, int sum) { items->GetCostumeSettingByID(id).SetSum(sum); }},
        {"relicLvl", "Loaded relic lvl is empty.", items->RelicMaxId(), RelicSetting::kMaxLevel,
         [items](int id, int level) { items->GetRelicSettingByID(id).SetLevel(level); }},
        {"relicSum", "Loaded relic sum is empty.", items->RelicMaxId(), INT_MAX,
         [items](int id, int sum) { items->GetRelicSettingByID(id).SetSum(sum); }},
    };
    for (const ListMember& list : lists) {
      // Kept in a local because LoadList works on views into this text.
      const std::string text = _account->Data().Text(list.key).value_or("");
      if (SplitAtCommas(text).empty()) {
        Say("{}", list.emptyLine);
        continue;
      }
      LoadList(list.key, text, list.count, 0, list.max, list.store);
    }
    // The id is clamped to the catalogue's range before the lookup, so a document naming an id
    // above the largest one equips the weapon with the largest id. An absent member leaves the
    // current weapon in place; the costume below follows the same rule.
    if (auto weapon = cloud.Int("currentWeapon", 0, items->WeaponMaxId())) {
      items->SetCurrentWeapon(items->GetWeaponSettingByID(*weapon));
    }
    if (auto costume = cloud.Int("currentCostume", 0, items->CostumeMaxId())) {
      items->SetCurrentCostume(items->GetCostumeSettingByID(*costume));
    }
  }
  // Opponents are counted from 0, so 40 reachable ones allow 0..39. The max keeps the upper bound
  // at 0 instead of -1 when none is reachable.
  cloud.Load("currentOpponent", DataCtrl::CurrentOpponent, 0, std::max(ReachableRungs() - 1, 0));
  cloud.Load("gachaWeaponLvl", DataCtrl::WeaponGachaLv, 1, kMaxSafeCount);
  cloud.Load("gachaWeaponSum", DataCtrl::WeaponGachaSum, 0, kMaxSafeCount);
  cloud.Load("gachaCostumeLvl", DataCtrl::CostumeGachaLv, 1, kMaxSafeCount);
  cloud.Load("gachaCostumeSum", DataCtrl::CostumeGachaSum, 0, kMaxSafeCount);
}

// Shows the flags that decide whether SaveGameData uploads, next to the previewed values, so a
// copy that does not happen can be traced to its cause.
void AccountLinkingManager::Inspect(engine::Inspector& inspector) const {
  inspector.Field("linked", DataCtrl::HasRequestedAccountLinking.Get());
  inspector.Field("chosen", CloudProgressChosen.Get());
  inspector.Field("cloudRevision", CloudRevision.Get());
  inspector.Field("fetched", fetched_);
  inspector.Field("fetchFailed", fetchFailed_);
  inspector.Field("saving", IsInvoking("SaveGameData"));
  inspector.Field("_lvlData", _lvlData);
  inspector.Field("_gemsData", _gemsData);
  inspector.Field("_goldData", _goldData);
}

}  // namespace game

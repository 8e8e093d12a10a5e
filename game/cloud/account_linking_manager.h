#pragma once
// Links the game to a game-services account and keeps a copy of the whole progress there: signs in,
// reads the cloud document, lets the player choose between the cloud progress and this device's, and
// then uploads every 30 seconds. Cloud progress is never written over before the player has chosen.

#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event/event.h"
#include "engine/scene/behaviour.h"
#include "game/cloud/i_account.h"
#include "game/core/saved_value.h"

namespace game {

class AccountChoicePopup;
class LinkAccountButtonView;

class AccountLinkingManager : public engine::Behaviour {
 public:
  static inline AccountLinkingManager* Instance = nullptr;

  static constexpr double kFirstSaveSeconds = 20;
  static constexpr double kSaveEverySeconds = 30;

  // Set once the player's choice settled which progress the cloud keeps: by the first-linking upload,
  // "overwrite" or "load"; cleared when linking is cancelled or undone. Until then nothing is uploaded,
  // so a player who quits before choosing finds the cloud progress untouched.
  static inline BoolPref CloudProgressChosen{"CloudProgressChosen", false};
  // The version of the cloud document this device last loaded or wrote ("" for none). A cloud found at
  // another version was written by another device since: the player chooses again before anything of
  // this device goes over it.
  static inline TextPref CloudRevision{"CloudRevision", ""};

  AccountLinkingManager();
  ~AccountLinkingManager() override;

  // Scene references and switches.
  bool log = true;  // diagnostic lines prefixed "[ACCOUNT MANAGER] "
  LinkAccountButtonView* linkButton = nullptr;
  AccountChoicePopup* accountChoicePopup = nullptr;

  // Level, gems and gold of the cloud document, for the choice pop-up.
  int _lvlData = 0;
  int _gemsData = 0;
  double _goldData = 0;

  // After every full copy of the progress into the document; uploads it.
  engine::Event<> OnAllDataSaved;
  // After the cloud document was read, when the player is to choose.
  engine::Event<> _dataFetched;

  void Start() override;
  void Inspect(engine::Inspector& inspector) const override;

  // Signs in and reads the cloud document. Linking again replaces the earlier account and its
  // subscriptions.
  void Initialize(bool fromLinkButton);
  // Local progress into the document, then the upload. Does nothing unless linking is requested, the
  // player has chosen, and this run read the cloud document.
  void SaveGameData();
  // The document into the local progress, every member checked (type and range) first.
  void LoadGameData();
  // SaveGameData 20 s from now and then every 30 s; a second call keeps the one routine.
  void LaunchSaveGameRoutine();
  void OpenPopup();
  void OpenFirstLinkingPopup();
  void OpenAccountChoicePopup();
  void ResetProgression();
  void FetchData(bool success);
  void LoadPreviewData();

  // The choice pop-up's buttons.
  void ChooseLoad();
  void ChooseOverwrite();
  void ChooseClose();

  // The part writers and readers, in the document's order.
  void SaveChallenges();
  void SaveDailyReward();
  void SaveAchievements();
  void SaveUpgrades();
  void SaveItemsSum();
  void LoadChallenges();
  void LoadDailyReward();
  void LoadAchievements();
  void LoadUpgrades();
  void LoadItems();

  // For tests and tools: the account in use (null before linking), or one put in its place.
  IAccount* account() const { return _account.get(); }
  void SetAccount(std::unique_ptr<IAccount> account);
  bool fetched() const { return fetched_; }
  bool fetchFailed() const { return fetchFailed_; }

  // The document's name of a language, and back (English for anything else).
  static std::string_view LanguageName(int languageId);
  static int LanguageIdOfName(std::string_view name);
  // Opponents in the roster of the current layout.
  static int RosterSize();

 private:
  template <typename... A>
  void Say(fmt::format_string<A...> format, A&&... args) const;
  void WatchAccount();
  // The cloud went on without this device: ask the player again once the document is read.
  void ChooseAgain();
  // What this device read or wrote last is now the version `revision`.
  void Settle(uint64_t revision);

  std::unique_ptr<IAccount> _account;
  std::vector<engine::Subscription> accountSubscriptions_;
  engine::Subscription popupSubscription_;
  bool fetched_ = false;      // this run read the cloud document (or found none)
  bool fetchFailed_ = false;  // this run could not open or read it
};

}  // namespace game

#pragma once
// The one gateway to the player's saved progress: a class-wide property per saved value, each bound to
// its key, encoding and default, plus the few operations on composed keys. It caches nothing; see
// SavedValue. Keys other parts keep in the same store (items, signal cues, the SDK) live with them.

#include <string>
#include <string_view>

#include "engine/device/device.h"
#include "game/core/saved_value.h"

namespace engine {
class PrefStore;
}

namespace game {

// The game's languages, in the column order of the localization table.
enum class GameLanguage {
  Korean = 0,
  English = 1,
  Japanese = 2,
  Chinese = 3,
  Russian = 4,
  Spanish = 5,
  French = 6,
  Ukrainian = 7,
  Vietnamese = 8,
  Portuguese = 9,
};

// The font roles of the localization manager, chosen by language.
enum class GameFontFamily { MapleStory, Japanese, Chinese, RussianUkrainian, Booster };

struct DataCtrl {
  DataCtrl() = delete;

  // Roster entries a save may point at: those the larger layout lets the player reach, so that a save
  // of either layout reads unchanged whatever layout is in force when it is read.
  static double ReachableOpponents();

  // What the game can use of each saved number; see SavedRange.
  static constexpr SavedRange kLevelRange{1, 1000};
  // The currency code stops gems at INT_MAX itself.
  static constexpr SavedRange kGemRange{0, 2147483647};
  static constexpr SavedRange kUpgradeLevelRange{1, kMaxSavedCount};
  static constexpr SavedRange kProbabilityRange{0, 1000};  // tenths of a percent
  // Maximum HP and stamina divide the bars and the regeneration: never 0.
  static constexpr SavedRange kPositive{1, SavedRange::kNone};
  static constexpr SavedRange kOpponentRange{0, SavedRange::kNone, [] { return ReachableOpponents() - 1; }};
  static constexpr SavedRange kRungRange{1, SavedRange::kNone, [] { return ReachableOpponents(); }};
  static constexpr SavedRange kDayRange{0, 31};
  static constexpr SavedRange kMonthRange{0, 12};
  static constexpr SavedRange kVolumeRange{0, 1};
  static constexpr SavedRange kLanguageRange{-1, 9, nullptr, true};
  static constexpr SavedRange kChallengeRankRange{0, 3};
  static constexpr SavedRange kUserCodeRange{100000, 999999};

  // Hit points and stamina as they regenerate, EXP as its bar fills, play time: values that change a
  // little in most frames, which the store commits with the next frame that commits anyway, else now
  // and then. Everything else is committed at the end of the frame that wrote it.
  static constexpr SavedDurability kContinuous = SavedDurability::Continuous;

  // The table of saved values: one line each, with key, type, default, range and durability. The range
  // checks of every read, the rules of an imported save and the store's durability come from it.

  // Currencies, level and progress.
  static inline NumberTextPref Gold{"gold", 0.0, kNonNegative};
  static inline IntPref Gem{"gem", 0, kGemRange};
  static inline IntPref PlayerLvl{"playerLv", 1, kLevelRange};
  static inline NumberTextPref CurrentExp{"currentExp", 0.0, kNonNegative, kContinuous};
  static inline IntPref CurrentOpponent{"currentOpponent", 0, kOpponentRange};
  static inline NumberTextPref DestroyedOpponentSum{"destroyedOpponentSum", 0.0, kNonNegative};
  static inline IntPref PlayTime{"playTime", 0, kCountRange, kContinuous};

  // Player vitals.
  static inline NumberTextPref PlayerCurrentHp{"playerCurrentHp", 10.0, kNonNegative, kContinuous};
  static inline NumberTextPref PlayerCurrentStamina{"playerCurrentStamina", 10.0, kNonNegative, kContinuous};

  // Stat upgrades: value, level and the price of the next level.
  static inline NumberTextPref PlayerPower{"playerPower", 1.0, kNonNegative};
  static inline IntPref PlayerPowerLv{"playerPowerLv", 1, kUpgradeLevelRange};
  static inline NumberTextPref PlayerPowerCost{"playerPowerCost", 10.0, kNonNegative};
  static inline FloatPref PlayerCriticalPower{"playerCriticalPower", 1.5f, kNonNegative};
  static inline IntPref PlayerCriticalPowerLv{"playerCriticalPowerLv", 1, kUpgradeLevelRange};
  static inline NumberTextPref PlayerCriticalPowerCost{"playerCriticalPowerCost", 100.0, kNonNegative};
  static inline IntPref PlayerCriticalProbability{"playerCriticalProbability", 10, kProbabilityRange};
  static inline IntPref PlayerCriticalProbabilityLv{"playerCriticalProbabilityLv", 1, kUpgradeLevelRange};
  static inline NumberTextPref PlayerCriticalProbabilityCost{"playerCriticalProbabilityCost", 100.0,
                                                             kNonNegative};
  static inline FloatPref PlayerSuperCriticalPower{"playerSuperCriticalPower", 1.5f, kNonNegative};
  static inline IntPref PlayerSuperCriticalPowerLv{"playerSuperCriticalPowerLv", 1, kUpgradeLevelRange};
  static inline NumberTextPref PlayerSuperCriticalPowerCost{"playerSuperCriticalPowerCost", 10.0,
                                                            kNonNegative};
  static inline IntPref PlayerSuperCriticalProbability{"playerSuperCriticalProbability", 10,
                                                       kProbabilityRange};
  static inline IntPref PlayerSuperCriticalProbabilityLv{"playerSuperCriticalProbabilityLv", 1,
                                                         kUpgradeLevelRange};
  static inline NumberTextPref PlayerSuperCriticalProbabilityCost{"playerSuperCriticalProbabilityCost", 10.0,
                                                                  kNonNegative};
  static inline NumberTextPref PlayerMaxHp{"playerMaxHp", 10.0, kPositive};
  static inline IntPref PlayerMaxHpLv{"playerMaxHpLv", 1, kUpgradeLevelRange};
  static inline NumberTextPref PlayerMaxHpCost{"playerMaxHpCost", 10.0, kNonNegative};
  static inline NumberTextPref PlayerMaxStamina{"playerMaxStamina", 10.0, kPositive};
  static inline IntPref PlayerMaxStaminaLv{"playerMaxStaminaLv", 1, kUpgradeLevelRange};
  static inline NumberTextPref PlayerMaxStaminaCost{"playerMaxStaminaCost", 10.0, kNonNegative};
  // Ultra critical: only the defaults ever fill the values; the cost is written and never read.
  static inline FloatPref PlayerUltraCriticalPower{"playerUltraCriticalPower", 1.5f, kNonNegative};
  static inline IntPref PlayerUltraCriticalProbability{"playerUltraCriticalProbability", 10,
                                                       kProbabilityRange};
  static inline NumberTextPref PlayerUltraCriticalProbabilityCost{"playerUltraCriticalProbabilityCost", 0.0,
                                                                  kNonNegative};
  // HP restore: carried through the cloud save only.
  static inline NumberTextPref PlayerRestoreHp{"playerRestoreHp", 1.0, kNonNegative};
  static inline IntPref PlayerRestoreHpLv{"playerRestoreHpLv", 1, kUpgradeLevelRange};
  static inline NumberTextPref PlayerRestoreHpCost{"playerRestoreHpCost", 10.0, kNonNegative};

  // Challenge ladder.
  static inline IntPref ChallengeLv{"challengeLv", 1, kRungRange};
  static inline IntPref ChallengeCoolTimeRemain{"challengeCoolTimeRemain", 0, kCountRange};

  // Fever and gold mode.
  static inline BoolPref IsFever{"isFever", false};
  static inline FloatPref FeverCount{"feverCount", 0.0f, kNonNegative};
  static inline FloatPref GoldModeCount{"goldModeCount", 0.0f, kNonNegative};

  // Gacha and relic refining.
  static inline IntPref GachaSum{"gachaSum", 0, kCountRange};
  static inline IntPref WeaponGachaSum{"weaponGachaSum", 0, kCountRange};
  static inline IntPref CostumeGachaSum{"costumeGachaSum", 0, kCountRange};
  static inline IntPref RelicGachaSum{"relicGachaSum", 0, kCountRange};
  static inline IntPref WeaponGachaLv{"weaponGachaLv", 1, kUpgradeLevelRange};
  static inline IntPref CostumeGachaLv{"costumeGachaLv", 1, kUpgradeLevelRange};
  static inline IntPref RefineSum{"refineSum", 0, kCountRange};

  // Achievements: the target of each line's next reward.
  static inline IntPref AchieveLv{"achieveLv", 2, kCountRange};
  static inline IntPref AchieveChallengeLv{"achieveChallengeLv", 1, kCountRange};
  static inline IntPref AchievePlayTime{"achievePlayTime", 600, kCountRange};
  static inline IntPref AchieveGachaSum{"achieveGachaSum", 10, kCountRange};
  static inline IntPref AchieveAdsSum{"achieveAdsSum", 10, kCountRange};
  static inline IntPref AchieveRefineSum{"achieveRefineSum", 10, kCountRange};
  static inline NumberTextPref AchieveDestroyedOpponentSum{"achieveDestroyedOpponentSum", 10.0, kNonNegative};

  // Rewarded-ad buffs.
  static inline IntPref AdsSum{"adsSum", 0, kCountRange};
  static inline IntPref NbRvWatched{"nbRvWatched", 0, kCountRange};
  static inline IntPref AdsRandomGemRemainTime{"adsRandomGemRemainTime", 0, kCountRange};
  static inline IntPref AdsAutoTouchRemainTime{"adsAutoTouchRemainTime", 0, kCountRange};
  static inline IntPref AdsX2BuffRemainTime{"adsX2BuffRemainTime", 0, kCountRange};
  static inline IntPref AdsX2GoldExpRemainTime{"adsX2GoldExpRemainTime", 0, kCountRange};
  static inline IntPref AdsRandomGemFreeCount{"adsRandomGemFreeCount", 1, kCountRange};
  static inline IntPref AdsAutoFreeCount{"adsAutoFreeCount", 1, kCountRange};
  static inline IntPref AdsX2BuffFreeCount{"adsX2BuffFreeCount", 1, kCountRange};
  static inline IntPref AdsX2GoldExpFreeCount{"adsX2GoldExpFreeCount", 1, kCountRange};
  static inline IntPref AdsGachaWeaponRemainTime{"adsGachaWeaponRemainTime", 0, kCountRange};
  static inline IntPref AdsGachaCostumeRemainTime{"adsGachaCostumeRemainTime", 0, kCountRange};
  static inline IntPref AdsGachaRelicRemainTime{"adsGachaRelicRemainTime", 0, kCountRange};

  // Daily reward and daily missions.
  static inline IntPref DayCheck{"dayCheck", 0, kDayRange};
  static inline IntPref MonthCheck{"monthCheck", 0, kMonthRange};
  static inline BoolPref RewardReceived{"rewardReceived", false};
  static inline BoolPref AdsRewardReceived{"adsRewardReceived", false};
  static inline IntPref DailyRewardGem{"dailyRewardGem", 0, kCountRange};
  static inline IntPref AttendanceDay{"attendanceDay", 0, kCountRange};
  static inline TextPref DailyMissionData{"dailyMissionData", ""};
  static inline DateTextPref LastDailyMissionDate{"lastDailyMissionDate"};
  // The UTC day the saved missions were drawn for; the save stamp above moves with every save.
  static inline DateTextPref DailyMissionDrawDate{"dailyMissionDrawDate"};

  // Tutorial and opponent behaviour.
  static inline BoolPref TutorialDone{"tutorialDone", false};
  static inline IntPref CurrentTutorialStep{"currentTutorialStep", 0, kCountRange};
  static inline BoolPref OpponentOnlyIdle{"opponentOnlyIdle", false};
  static inline BoolPref OpponentOnlyAttack{"opponentOnlyAttack", false};

  // Settings, identity and time.
  static inline FloatPref BGMVolume{"BGMVolume", 1.0f, kVolumeRange};
  static inline FloatPref EfxVolume{"EfxVolume", 1.0f, kVolumeRange};
  static inline IntPref IsEfx{"isEfx", 1};
  static inline BoolPref RightHanded{"rightHanded", true};
  static inline IntPref LanguageId{"Language", -1, kLanguageRange};
  static inline IntPref& Language = LanguageId;
  static inline DateTextPref LastConnexion{"LastConnexion"};
  static inline DateTextPref InstallDate{"InstallDate"};
  static inline DateTextPref LastPlayedDate{"LastPlayedDate"};
  static inline BoolPref HasRequestedAccountLinking{"HasRequestedAccountLinking", false};

  // "EnemyRankLevel_" + opponent index: the challenge rank reached against that opponent.
  static inline SavedKeyFamily EnemyRankLevel{"EnemyRankLevel_", SavedKind::Int, kChallengeRankRange};

  // Tells the store which of the values above are continuous.
  static void DeclareDurability(engine::PrefStore& store);

  // The six-digit code of this player, drawn (100000 to 999999) and stored on the first read.
  static int UserCode();
  static void SetUserCode(int code);

  // "EnemyRankLevel_" + opponent index: the challenge rank (0 to 3) reached against that opponent.
  static int EnemyChallengeRankLevel(int opponentId);
  static void SetEnemyChallengeRankLevel(int opponentId, int rank);
  // Raises the current opponent's rank by one, up to 3.
  static void UnlockNextRankLevel();

  // Chooses the first language from the device's, once: nothing happens after a language was stored.
  static void SetGameLanguage();
  static GameLanguage LanguageFromDevice(engine::SystemLanguage deviceLanguage);

  // The plain and rich font roles for the current language.
  static GameFontFamily GameFont();
  static GameFontFamily GameTmpFont();

 private:
  static inline IntPref userCode_{"userCode", 0, kUserCodeRange};
};

}  // namespace game

/*
 * Checks the shipped translations by reading the real content file through LocalizationManager's
 * own parser. Each test loads its own table with ShippedTable, so the tests share no state and can
 * run in any order. The first starts from the key list and looks for rows, while the other two
 * walk the rows and so also cover keys that the list lacks. Failures are non-fatal, so one run
 * reports the bad rows together.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <initializer_list>
#include <set>

#include "engine/content/content_directory.h"
#include "game/presentation/localization_manager.h"

namespace game {
namespace {

// Every key the game's screens, messages, missions and roster look up.
const char* const kKeys[] = {
    "-day",
    "100_critical_probability",
    "5min_auto_touch_obtained",
    "5min_exp_gold_x_2_obtained",
    "???",
    "account_linked",
    "achieved",
    "advanced_training_ground",
    "applied",
    "armor",
    "armor_box",
    "armor_box_prob",
    "attack_power",
    "attack_speed_counter_attack",
    "attendance_reward",
    "auto_touch_battle",
    "available_after_gold_carriage",
    "baker",
    "barbarian",
    "basic_training_ground",
    "basic_training_partner",
    "battle",
    "battlefield",
    "bear_warrior",
    "blacksmith",
    "block_10_attacks",
    "boosters",
    "brannok",
    "bull_warrior",
    "buy_x_upgrades",
    "cant_use_during_challenge",
    "carpenter",
    "check_internet_connection",
    "claim",
    "claimed",
    "collect_x_achievement",
    "colosseum",
    "combine",
    "complete",
    "corvellan",
    "counter2_2",
    "counter_1",
    "counter_3",
    "critical_attack_power",
    "critical_attack_probability",
    "cursed",
    "cyborg",
    "damage_block",
    "data_caution",
    "day_reward_received",
    "deal_x_counter",
    "deal_x_critical_attack",
    "deal_x_damage",
    "defeat_20_opponents",
    "demonic",
    "destroy_carriage_x_time",
    "destroy_x_enemies",
    "dragon_warrior",
    "drunkard_fighter",
    "eagle_warrior",
    "elephant_warrior",
    "enchanted_training_ground",
    "equip",
    "equipped",
    "evil",
    "exp",
    "exp_acquisition",
    "experienced_gladiator",
    "failed_refining",
    "farmer",
    "fever_power",
    "fight",
    "free",
    "gain_150_gem",
    "gain_x_coins",
    "gem",
    "gems_amount",
    "give_up",
    "gladiator_monstrous_strength",
    "gold",
    "gold_acquisition",
    "gold_amount",
    "gold_carriage",
    "gold_carriage_not_ready",
    "gold_carriage_ready",
    "golden_knight",
    "gorilla_warrior",
    "health",
    "hero",
    "hour",
    "infernal",
    "jorimsan",
    "knight_of_the_beast",
    "kozumane",
    "legendary_training_ground",
    "level_achievement_complete",
    "level_up",
    "level_up_x_time",
    "link",
    "login_game",
    "max_level",
    "maximum",
    "mercenary_of_battlefield",
    "merge_costume_x_time",
    "merge_weapon_x_time",
    "min",
    "miner",
    "monk",
    "not_enough_gems",
    "not_enough_gold",
    "not_enough_stamina",
    "now_loading",
    "obtain",
    "ok",
    "one_more_reward",
    "open_x_1",
    "open_x_11",
    "open_x_55",
    "opponent",
    "paladin_orwend",
    "pelagrus",
    "play_x_time",
    "player_level",
    "qadrisel",
    "random_box",
    "rate",
    "rate_us",
    "reach_a_level",
    "ready",
    "receive_achievement_reward",
    "relic",
    "relic_box",
    "relic_upgrade",
    "relics_can_be_refined",
    "rhino_warrior",
    "roll_1_relic_box",
    "roll_5_armor_box",
    "roll_5_weapon_box",
    "roll_x_random_box",
    "rustic_training_ground",
    "ruthless_hunter",
    "sacred_training_ground",
    "sec",
    "select",
    "selected",
    "shark_warrior",
    "shepherd",
    "skeleton_gladiator",
    "spend_250_gems",
    "spend_x_coins",
    "stage5_10",
    "stage5_2",
    "stage5_3",
    "stage5_4",
    "stage5_5",
    "stage5_6",
    "stage5_7",
    "stage5_8",
    "stage5_9",
    "stage6_1",
    "stage6_10",
    "stage6_2",
    "stage6_3",
    "stage6_4",
    "stage6_5",
    "stage6_6",
    "stage6_7",
    "stage6_8",
    "stage6_9",
    "stage_6-1",
    "stamina",
    "stamina_consumption",
    "succeed_battle_challenge",
    "succeed_enemy_challenge",
    "successful_refining",
    "super_critical_power",
    "super_critical_probability",
    "temuzhar",
    "the_arenhold",
    "the_higher_the_gacha_level",
    "this_is_max_level",
    "tiger_warrior",
    "touch_the_screen",
    "training_ground",
    "try_again",
    "try_again_after_12pm",
    "unlink",
    "update_soon",
    "upgrade_cost",
    "upgrade_x_time",
    "use_6_booster",
    "valderon_the_great",
    "varrocus",
    "victory_reward",
    "village",
    "village_gladiator",
    "wait_the_waiting_time",
    "watch_ad",
    "watch_ads",
    "weapon",
    "weapon_box",
    "weapon_box_prob",
    "wild_grove",
    "win_x_arena_fight",
    "wolf_warrior",
    "x2_ability_5minutes",
    "you_lost",
    "you_won",
    "zhuvan",
};

// EXPECT is used because a fatal ASSERT can't sit in a function that returns a value. When the
// file can't be read, the calling test is already marked as failed with the reader's message and
// goes on with an empty table.
LocalizationTable ShippedTable() {
  const engine::ContentFile file = engine::ReadContentFile(LocalizationManager::kResource);
  EXPECT_TRUE(file.text.has_value()) << file.error;
  LocalizationTable table;
  // The failed expectation above doesn't leave the function, so the optional has to be tested
  // again before it is dereferenced.
  if (file.text) LocalizationManager::Parse(*file.text, table);
  return table;
}

// The check runs one way only: a key in the list must have a row, but a row whose key isn't listed
// is not reported. A new key needs an entry in kKeys to be covered here.
TEST(LocalizationContent, EveryKeyHasATextInEveryLanguage) {
  const LocalizationTable table = ShippedTable();
  for (const char* key : kKeys) {
    auto it = table.find(key);
    if (it == table.end()) {
      ADD_FAILURE() << "no row for " << key;
      // Without this the code below would dereference the end iterator. Going on to the next key
      // lets a single run name the missing rows.
      continue;
    }
    for (size_t column = 0; column < it->second.texts.size(); ++column) {
      EXPECT_FALSE(it->second.texts[column].empty()) << key << " column " << column;
    }
  }
}

// The "{0}"-style placeholders of a text.
std::set<std::string> Placeholders(const std::string& text) {
  // A set drops order and repetition, so a translation may move or repeat its placeholders: "{0}
  // of {1}" and "{1}: {0}, {0}" both give "{0}" and "{1}".
  std::set<std::string> found;
  // The search resumes one character after the brace, not after the placeholder, so in "{{0}" the
  // first brace is passed over and the second still yields "{0}".
  for (size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1)) {
    // The length test comes first and keeps both reads inside the text when a brace is near its
    // end. Just one digit is accepted, so "{10}" and "{name}" are not collected. The cast matters
    // because std::isdigit is undefined for negative values, which bytes of non-ASCII letters
    // become where char is signed.
    if (at + 2 < text.size() && std::isdigit(static_cast<unsigned char>(text[at + 1])) &&
        text[at + 2] == '}') {
      found.insert(text.substr(at, 3));
    }
  }
  return found;
}

TEST(LocalizationContent, PlaceholdersAgreeAcrossLanguagesAndNoLineEndsInACarriageReturn) {
  for (const auto& [key, row] : ShippedTable()) {
    // English is the reference: a translation that loses a placeholder or adds one differs from
    // this set. With "{0}" in the English text, an empty translation fails here too.
    const std::set<std::string> english = Placeholders(row.Column(GameLanguage::English));
    for (const std::string& text : row.texts) {
      EXPECT_EQ(Placeholders(text), english) << key << ": " << text;
      // back() is undefined on an empty string, so emptiness is tested first. A trailing '\r' is
      // what remains when a file with CRLF line ends is split at '\n' alone.
      EXPECT_TRUE(text.empty() || text.back() != '\r') << key;
    }
  }
}

// True if at least one of the letters occurs. They are passed as strings because a Cyrillic letter
// takes two bytes in UTF-8 and doesn't fit in a char; find then compares the whole byte sequence.
bool Has(const std::string& text, std::initializer_list<const char*> letters) {
  for (const char* letter : letters) {
    if (text.find(letter) != std::string::npos) return true;
  }
  return false;
}

// A text in a column of the wrong language (two columns swapped) is caught by the letters each
// language never uses.
TEST(LocalizationContent, EachColumnHoldsItsOwnLanguage) {
  // The temporary table lives until the loop ends, so the references to its rows and texts taken
  // below stay valid.
  for (const auto& [key, row] : ShippedTable()) {
    const std::string& ru = row.Column(GameLanguage::Russian);
    const std::string& ua = row.Column(GameLanguage::Ukrainian);
    // A text made only of letters that both languages share passes in either column. A swap
    // therefore shows up through the rows that contain one of these letters, not through every
    // row.
    EXPECT_FALSE(Has(ru, {"і", "ї", "є", "ґ"})) << key << " RU: " << ru;
    EXPECT_FALSE(Has(ua, {"ы", "э", "ё", "ъ"})) << key << " UA: " << ua;
    for (GameLanguage latin : {GameLanguage::English, GameLanguage::Spanish, GameLanguage::French,
                               GameLanguage::Vietnamese, GameLanguage::Portuguese}) {
      // Accented Latin letters must pass. "é" starts with 0xC3 and the Vietnamese "ế" with 0xE1,
      // and the bytes that follow a lead byte lie in 0x80-0xBF, so none of them falls in the
      // ranges tested below.
      const std::string& text = row.Column(latin);
      // Cyrillic letters are two bytes starting 0xD0 or 0xD1; Hangul, kana and hanzi three starting
      // 0xE3-0xED.
      bool foreign = false;
      // The loop variable has to be unsigned: as a signed char, 0xD0 would be -48 and would never
      // equal 208.
      for (unsigned char c : text) foreign |= c == 0xD0 || c == 0xD1 || (c >= 0xE3 && c <= 0xED);
      EXPECT_FALSE(foreign) << key << " column " << static_cast<int>(latin) << ": " << text;
    }
  }
}

}  // namespace
}  // namespace game

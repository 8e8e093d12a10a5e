/*
 * Checks that a store survives the trip out to a save document and back, and that bad documents
 * leave a store as it was. FillSave supplies values that are hard to carry exactly, and
 * ExpectSameStore compares two stores entry by entry through Same. The refusal test compares the
 * store's export before and after the attempt instead, so it relies on the export reflecting the
 * contents, which the round-trip and format tests establish. The file test works in its own
 * temporary folder, cleared at the start and removed at the end.
 */
#include "game/core/save_document.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/store/memory_pref_store.h"
#include "engine/store/sqlite_pref_store.h"

namespace game {
namespace {

// Only the field selected by the type is compared; the other value fields of an entry do not
// count.
bool Same(const engine::PrefEntry& a, const engine::PrefEntry& b) {
  if (a.key != b.key || a.type != b.type) return false;
  switch (a.type) {
    case engine::PrefType::Int:
      return a.intValue == b.intValue;
    case engine::PrefType::Float:
      // Bit for bit: -0 and 0 differ, NaN equals NaN.
      return std::memcmp(&a.floatValue, &b.floatValue, sizeof(float)) == 0;
    case engine::PrefType::String:
      return a.stringValue == b.stringValue;
  }
  // Reached only if the type is none of the three enumerators; such entries count as different.
  return false;
}

// Entries are paired by position, so both stores must list their keys in the same order. The size
// check guards the indexing below, but a failed ASSERT leaves only this helper, not the calling
// test.
void ExpectSameStore(const engine::PrefStore& a, const engine::PrefStore& b) {
  const auto left = a.Entries(), right = b.Entries();
  ASSERT_EQ(left.size(), right.size());
  for (size_t i = 0; i < left.size(); ++i) EXPECT_TRUE(Same(left[i], right[i])) << left[i].key;
}

// A save with every kind of value and the awkward ones: floats whose shortest text is long, the
// smallest and largest, -0, a text with quotes, a newline and non-ASCII letters.
void FillSave(engine::PrefStore& store) {
  store.SetString("gold", "1.23456789012345E+20");
  store.SetInt("gem", 2147483647);
  store.SetInt("playerLv", 1000);
  store.SetInt("Language", 6);
  store.SetInt("isFever", 1);
  // 0.1 has no exact binary form, so the written digits must be enough to read back the same float
  // bits.
  store.SetFloat("feverCount", 0.1f);
  store.SetFloat("BGMVolume", std::numeric_limits<float>::denorm_min());
  store.SetFloat("EfxVolume", -0.0f);
  store.SetFloat("playerCriticalPower", std::numeric_limits<float>::max());
  // A float cannot hold 16777217 (2^24 + 1), so the literal rounds to 16777216. It is a whole
  // number stored as a float, and must not come back as an int.
  store.SetFloat("someOtherFloat", 16777217.0f);
  store.SetString("dailyMissionData", "a \"quoted\"\nline – Привет, 日本");
  store.SetString("LastConnexion", "12/25/2026 02:40:00");
  store.SetInt("EnemyRankLevel_4", 3);
  store.SetInt("weaponSumE", -7);  // an item count the gateway does not range-check
  store.SetInt("minInt", std::numeric_limits<int>::min());
}

TEST(SaveDocumentTest, ExportThenImportGivesBackExactlyTheSameStore) {
  engine::MemoryPrefStore original;
  FillSave(original);
  const std::string text = SaveDocument::Export(original);
  engine::MemoryPrefStore copy;
  copy.SetInt("keyOnlyInTheOldSave", 5);  // replaced: the import is the whole save
  std::string error;
  ASSERT_TRUE(SaveDocument::Import(text, copy, error)) << error;
  ExpectSameStore(original, copy);
  // And the copy exports to the very same text.
  EXPECT_EQ(SaveDocument::Export(copy), text);
}

TEST(SaveDocumentTest, TheDocumentNamesItsFormatVersionAndEveryType) {
  engine::MemoryPrefStore store;
  FillSave(store);
  // Parsed with the JSON library directly, so the layout is checked independently of
  // SaveDocument's own reader.
  const auto json = nlohmann::json::parse(SaveDocument::Export(store));
  EXPECT_EQ(json["format"], "arenhold-save");
  EXPECT_EQ(json["version"], SaveDocument::kVersion);
  ASSERT_EQ(json["values"].size(), store.Entries().size());
  // A key absent from the document yields an empty string here, so the comparisons below fail
  // cleanly.
  std::map<std::string, std::string> types;
  for (const auto& value : json["values"]) types[value["key"]] = value["type"];
  EXPECT_EQ(types["gem"], "int");
  EXPECT_EQ(types["feverCount"], "float");
  EXPECT_EQ(types["gold"], "text");
}

TEST(SaveDocumentTest, AFileImportReachesTheDiskAndSurvivesAReopen) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "save_document_file";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  engine::MemoryPrefStore original;
  FillSave(original);
  std::string error;
  ASSERT_TRUE(SaveDocument::ExportToFile(original, dir / "copy.json", error)) << error;
  // The mask drops bits outside the owner, group and others permissions; what remains must be
  // exactly read and write for the owner.
  EXPECT_EQ(std::filesystem::status(dir / "copy.json").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_FALSE(std::filesystem::exists(dir / "copy.json.partial"));
  {
    // The block ends this store's scope before the same database is opened again below.
    auto store = engine::SqlitePrefStore::Open(dir / "prefs.sqlite3");
    // Saved before the import, so the import has to remove a key already committed, not just one
    // held in memory.
    store->SetInt("stale", 1);
    store->Save();
    ASSERT_TRUE(SaveDocument::ImportFromFile(dir / "copy.json", *store, error)) << error;
  }
  auto reopened = engine::SqlitePrefStore::Open(dir / "prefs.sqlite3");
  ExpectSameStore(original, *reopened);
  EXPECT_FALSE(SaveDocument::ImportFromFile(dir / "missing.json", *reopened, error));
  EXPECT_NE(error.find("missing.json"), std::string::npos);
  std::filesystem::remove_all(dir);
}

// A document that is not ours, or holds one value the game would not accept, changes nothing and the
// error names what is wrong.
TEST(SaveDocumentTest, AnUntrustworthyDocumentIsRefusedByNameAndChangesNothing) {
  // Extra values follow a valid gem of 10, so they begin with a comma and an error counts the
  // first of them as value 2. With none given, the version alone decides.
  auto document = [](const std::string& values, int version = 1) {
    return R"({"format": "arenhold-save", "version": )" + std::to_string(version) + R"(, "values": [)" +
           R"({"key": "gem", "type": "int", "value": 10})" + values + "]}";
  };
  // 200000 bytes in total, far below kMaxBytes, so the size limit cannot be what refuses it.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // Each case pairs a document with a piece of text its error must contain. Some numbers sit just
  // past a type: 4294967296 is 2^32, beyond an int, and 1e39 exceeds the largest float, about
  // 3.4e38.
  const struct {
    std::string text, named;
  } cases[] = {
      // Nested far too deep for any walk of it: refused before anything copies or prints it.
      {document(R"(, {"key": "gold", "type": "text", "value": )" + deep + "}"), "gold"},
      {R"({"gold": )" + deep + "}", "\"gold\" is nested deeper"},
      {document(R"(, {"key": "gold", "type": "text", "value": "NaN"})"), "gold"},
      {document(R"(, {"key": "gold", "type": "text", "value": "-Infinity"})"), "gold"},
      {document(R"(, {"key": "gold", "type": "text", "value": "lots"})"), "gold"},
      {document(R"(, {"key": "gold", "type": "int", "value": 5})"), "gold"},
      {document(R"(, {"key": "gold", "type": "text", "value": "-5"})"), "gold"},
      {document(R"(, {"key": "playerLv", "type": "int", "value": 99999})"), "playerLv"},
      {document(R"(, {"key": "playerLv", "type": "int", "value": 0})"), "playerLv"},
      {document(R"(, {"key": "Language", "type": "int", "value": 10})"), "Language"},
      {document(R"(, {"key": "isFever", "type": "int", "value": 2})"), "isFever"},
      {document(R"(, {"key": "feverCount", "type": "float", "value": "nan"})"), "feverCount"},
      {document(R"(, {"key": "feverCount", "type": "float", "value": 1e39})"), "feverCount"},
      {document(R"(, {"key": "LastConnexion", "type": "text", "value": "yesterday"})"), "LastConnexion"},
      {document(R"(, {"key": "EnemyRankLevel_2", "type": "int", "value": 4})"), "EnemyRankLevel_2"},
      {document(R"(, {"key": "userCode", "type": "int", "value": 12})"), "userCode"},
      {document(R"(, {"key": "other", "type": "int", "value": 4294967296})"), "other"},
      {document(R"(, {"key": "other", "type": "int", "value": 1.5})"), "other"},
      {document(R"(, {"key": "other", "type": "double", "value": 1})"), "other"},
      {document(R"(, {"key": "gem", "type": "int", "value": 11})"), "gem"},  // twice
      {document(R"(, {"key": "", "type": "int", "value": 1})"), "empty key"},
      {document(R"(, {"key": "gem"})"), "value 2"},
      {document("", 2), "version 2"},
      {R"({"format": "something-else", "version": 1, "values": []})", "format"},
      {R"({"version": 1, "values": []})", "format"},
      {R"({"format": "arenhold-save", "version": 1})", "values"},
      {R"([1, 2])", "JSON object"},
      {"{\"format\": \"arenhold-save\", ", "JSON object"},
  };
  for (const auto& c : cases) {
    engine::MemoryPrefStore store;
    // Differs from the 10 in the documents, so a partial import that took gem before meeting the
    // bad value would show up in the export.
    store.SetInt("gem", 3);
    store.SetString("gold", "7");
    const std::string before = SaveDocument::Export(store);
    std::string error;
    EXPECT_FALSE(SaveDocument::Import(c.text, store, error)) << c.text;
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
    EXPECT_EQ(SaveDocument::Export(store), before) << c.text;
  }
}

TEST(SaveDocumentTest, AnOversizedDocumentIsNotRead) {
  engine::MemoryPrefStore store;
  std::string error;
  // One byte over the limit. Blank text is no JSON either, so the error must say "larger" to show
  // that the size was the reason.
  EXPECT_FALSE(SaveDocument::Import(std::string(SaveDocument::kMaxBytes + 1, ' '), store, error));
  EXPECT_NE(error.find("larger"), std::string::npos);
}

}  // namespace
}  // namespace game

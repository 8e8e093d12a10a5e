// What every preference store promises the game, checked on each store the game can run on: the
// in-memory store of the tests, the SQLite store, and the SQLite store fallen back to memory because its
// file cannot be used. Each check runs on the values as written and again in the next session.

#include "engine/store/pref_store.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/store/memory_pref_store.h"
#include "engine/store/sqlite_pref_store.h"
#include "engine/store/testing/temp_folder.h"

namespace engine {
namespace {

using namespace std::string_view_literals;

// The memory store lives only as long as the game: its next session is the same object.
struct MemoryKind {
  std::unique_ptr<PrefStore> store = std::make_unique<MemoryPrefStore>();
  void Reopen() {}
};

// The game's store: the frame ends with Save, the player quits, the next session opens the same file.
struct SqliteKind {
  TempFolder folder;
  std::unique_ptr<PrefStore> store = SqlitePrefStore::Open(folder / "prefs.sqlite3");
  void Reopen() {
    store->Save();
    store.reset();
    store = SqlitePrefStore::Open(folder / "prefs.sqlite3");
  }
};

// The game's store on a location where no file can exist (its folder would be a regular file): it
// keeps the session's values in memory and must behave like the memory store.
struct SqliteMemoryOnlyKind {
  TempFolder folder;
  std::unique_ptr<PrefStore> store = [this] {
    std::ofstream(folder / "not-a-folder") << "x";
    return SqlitePrefStore::Open(folder / "not-a-folder" / "prefs.sqlite3");
  }();
  void Reopen() { store->Save(); }
};

struct KindNames {
  template <typename Kind>
  static std::string GetName(int) {
    if (std::is_same_v<Kind, MemoryKind>) return "Memory";
    if (std::is_same_v<Kind, SqliteKind>) return "Sqlite";
    return "SqliteMemoryOnly";
  }
};

template <typename Kind>
class PrefStoreContract : public ::testing::Test {
 protected:
  PrefStore& Store() { return *kind_.store; }
  // Ends this session and starts the next one on the same save.
  void Reopen() { kind_.Reopen(); }

  // Runs `check` on the values as written, then again after a reopen.
  template <typename Check>
  void NowAndNextSession(Check check) {
    {
      SCOPED_TRACE("as written");
      check(Store());
    }
    Reopen();
    {
      SCOPED_TRACE("next session");
      check(Store());
    }
  }

 private:
  Kind kind_;
};

using StoreKinds = ::testing::Types<MemoryKind, SqliteKind, SqliteMemoryOnlyKind>;
TYPED_TEST_SUITE(PrefStoreContract, StoreKinds, KindNames);

TYPED_TEST(PrefStoreContract, AbsentKeyReadsAsTheDefaultOfEveryGetter) {
  const PrefStore& store = this->Store();
  EXPECT_FALSE(store.HasKey("missing"));
  EXPECT_EQ(store.TypeOf("missing"), std::nullopt);
  EXPECT_EQ(store.GetInt("missing"), 0);
  EXPECT_EQ(store.GetInt("missing", -7), -7);
  EXPECT_EQ(store.GetFloat("missing"), 0.0f);
  EXPECT_EQ(store.GetFloat("missing", 2.5f), 2.5f);
  EXPECT_EQ(store.GetString("missing"), "");
  EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");
}

TYPED_TEST(PrefStoreContract, ReadingWithAnotherTypeGivesTheDefault) {
  // The text "42" is a text: an int read of it gives the default, never a parse.
  this->Store().SetInt("int", 42);
  this->Store().SetFloat("float", 1.5f);
  this->Store().SetString("text", "42");
  struct Row {
    const char* key;
    PrefType type;
    int asInt;
    float asFloat;
    const char* asString;
  };
  const Row rows[] = {
      {"int", PrefType::Int, 42, -1.0f, "default"},
      {"float", PrefType::Float, -1, 1.5f, "default"},
      {"text", PrefType::String, -1, -1.0f, "42"},
  };
  this->NowAndNextSession([&](const PrefStore& store) {
    for (const Row& row : rows) {
      SCOPED_TRACE(row.key);
      EXPECT_TRUE(store.HasKey(row.key));
      EXPECT_EQ(store.TypeOf(row.key), row.type);
      EXPECT_EQ(store.GetInt(row.key, -1), row.asInt);
      EXPECT_EQ(store.GetFloat(row.key, -1.0f), row.asFloat);
      EXPECT_EQ(store.GetString(row.key, "default"), row.asString);
      // Peeking sees only texts, as GetString does.
      EXPECT_EQ(store.PeekString(row.key).value_or("default"), row.asString);
    }
    EXPECT_FALSE(store.PeekString("absent").has_value());
  });
}

TYPED_TEST(PrefStoreContract, WritingAnotherTypeReplacesValueAndType) {
  PrefStore& store = this->Store();
  store.SetInt("key", 5);
  store.SetString("key", "a text long enough to live on the heap, not in the string itself");
  EXPECT_EQ(store.TypeOf("key"), PrefType::String);
  EXPECT_EQ(store.GetInt("key", -1), -1);
  store.SetString("key", "short");
  EXPECT_EQ(store.GetString("key"), "short");
  store.SetFloat("key", 0.25f);
  this->NowAndNextSession([](const PrefStore& s) {
    EXPECT_EQ(s.TypeOf("key"), PrefType::Float);
    EXPECT_EQ(s.GetFloat("key"), 0.25f);
    EXPECT_EQ(s.GetString("key", "default"), "default");
    EXPECT_EQ(s.Entries().size(), 1u);
  });
}

TYPED_TEST(PrefStoreContract, DeleteKeyRemovesThatKeyOnly) {
  PrefStore& store = this->Store();
  store.SetInt("gone", 1);
  store.SetInt("kept", 2);
  store.SetInt("readded", 3);
  store.Save();
  store.DeleteKey("gone");
  store.DeleteKey("never-written");
  store.DeleteKey("readded");
  store.SetString("readded", "back");
  store.SetInt("unsaved", 4);
  store.DeleteKey("unsaved");
  this->NowAndNextSession([](const PrefStore& s) {
    EXPECT_FALSE(s.HasKey("gone"));
    EXPECT_EQ(s.GetInt("gone", -1), -1);
    EXPECT_FALSE(s.HasKey("unsaved"));
    EXPECT_EQ(s.GetInt("kept"), 2);
    EXPECT_EQ(s.GetString("readded"), "back");
    EXPECT_EQ(s.Entries().size(), 2u);
  });
}

TYPED_TEST(PrefStoreContract, DeleteAllRemovesEveryKeyAndTheStoreStaysUsable) {
  PrefStore& store = this->Store();
  store.SetInt("saved", 1);
  store.SetString("text", "x");
  store.Save();
  store.SetFloat("pending", 2.0f);
  store.DeleteAll();
  EXPECT_TRUE(store.Entries().empty());
  EXPECT_FALSE(store.HasKey("pending"));
  store.SetInt("after", 7);
  this->NowAndNextSession([](const PrefStore& s) {
    ASSERT_EQ(s.Entries().size(), 1u);
    EXPECT_EQ(s.GetInt("after"), 7);
  });
}

TYPED_TEST(PrefStoreContract, EntriesAreSortedByBytesWithTheirTypedValues) {
  PrefStore& store = this->Store();
  // Written out of order; byte order puts upper case before lower case, a prefix before its
  // extensions, NUL before every letter and multi-byte UTF-8 after ASCII.
  store.SetString("b", "bee");
  store.SetString("\xc3\xa4"sv, "umlaut");
  store.SetInt("aa", 2);
  store.SetFloat("a\0b"sv, 0.5f);
  store.SetInt("a", 1);
  store.SetInt("B", 3);
  store.SetString("", "empty key");
  const std::vector<PrefEntry> expected = {
      {"", PrefType::String, 0, 0.0f, "empty key"},
      {"B", PrefType::Int, 3, 0.0f, ""},
      {"a", PrefType::Int, 1, 0.0f, ""},
      {std::string("a\0b"sv), PrefType::Float, 0, 0.5f, ""},
      {"aa", PrefType::Int, 2, 0.0f, ""},
      {"b", PrefType::String, 0, 0.0f, "bee"},
      {"\xc3\xa4", PrefType::String, 0, 0.0f, "umlaut"},
  };
  this->NowAndNextSession([&](const PrefStore& s) { EXPECT_EQ(s.Entries(), expected); });
}

TYPED_TEST(PrefStoreContract, FloatsReadBackBitForBit) {
  const uint32_t patterns[] = {
      0x00000000,  // zero
      0x80000000,  // negative zero
      0x3F800000,  // one
      0x3DCCCCCD,  // 0.1, not exact in binary: a decimal round trip would lose its last bit
      0x00000001,  // smallest subnormal
      0x007FFFFF,  // largest subnormal
      0x7F7FFFFF,  // largest finite
      0xFF800000,  // negative infinity
      0x7FC00000,  // quiet NaN
      0xFFC12345,  // negative NaN with a payload
  };
  for (size_t i = 0; i < std::size(patterns); ++i)
    this->Store().SetFloat("float" + std::to_string(i), std::bit_cast<float>(patterns[i]));
  this->NowAndNextSession([&](const PrefStore& s) {
    for (size_t i = 0; i < std::size(patterns); ++i) {
      const float read = s.GetFloat("float" + std::to_string(i), 123.0f);
      EXPECT_EQ(std::bit_cast<uint32_t>(read), patterns[i]) << "float" << i;
    }
  });
}

TYPED_TEST(PrefStoreContract, TextsAndKeysAreBytesThatReadBackUnchanged) {
  // Each is used as a key and, prefixed, as its value: both go through the same storage.
  const std::string_view samples[] = {
      ""sv,
      "plain"sv,
      "Gr\xc3\xbc\xc3\x9f"
      "e \xea\xb2\x80 \xe5\x89\xa3 \xf0\x9f\x97\xa1"sv,  // accents, Hangul, hanzi, emoji
      "nul\0inside"sv,
      "\0"sv,
      "broken \xff\xfe utf-8"sv,
      "\xed\xa0\x80 lone surrogate"sv,
      "\xc0\x80 overlong nul"sv,
      "cut \xe2\x82"sv,
      "'); DROP TABLE prefs; --"sv,
      "?1 :key @key $key"sv,
  };
  for (std::string_view sample : samples) this->Store().SetString(sample, "value:" + std::string(sample));
  this->NowAndNextSession([&](const PrefStore& s) {
    EXPECT_EQ(s.Entries().size(), std::size(samples));
    for (std::string_view sample : samples) {
      EXPECT_EQ(s.GetString(sample, "missing"), "value:" + std::string(sample))
          << testing::PrintToString(sample);
    }
  });
}

}  // namespace
}  // namespace engine

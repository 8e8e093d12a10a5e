#include "desktop/app/save_notice.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/store/memory_pref_store.h"
#include "engine/store/sqlite_pref_store.h"
#include "engine/store/testing/temp_folder.h"

namespace desktop {
namespace {

// The strip says nothing while saves work and tells the player why when they do not.
TEST(SaveNotice, SpeaksOnlyWhileProgressIsNotSaved) {
  engine::MemoryPrefStore memory;
  EXPECT_EQ(SaveNotice::Message(&memory), "");
  EXPECT_EQ(SaveNotice::Message(nullptr), "");

  engine::TempFolder folder;
  std::ofstream(folder / "plain-file") << "x";
  auto unusable = engine::SqlitePrefStore::Open(folder / "plain-file" / "prefs.sqlite3");
  EXPECT_NE(SaveNotice::Message(unusable.get()).find("Progress is not being saved ("), std::string::npos);

  auto working = engine::SqlitePrefStore::Open(folder / "prefs.sqlite3");
  working->SetInt("gold", 1);
  working->Save();
  EXPECT_EQ(SaveNotice::Message(working.get()), "");
}

}  // namespace
}  // namespace desktop

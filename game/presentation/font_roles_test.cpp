/*
 * Checks the shipped font roles against the fonts installed on the machine: the real content file
 * is loaded, and for each role fontconfig is asked whether the named family can draw a sample of
 * the scripts it serves. It therefore fails on a machine that lacks one of the families.
 */
#include "game/presentation/font_roles.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

namespace game {
namespace {

// True when fontconfig has a font of exactly `family` that holds every code point of `sample`.
bool FamilyCovers(const std::string& family, std::u32string_view sample) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcObjectSet* fields = FcObjectSetBuild(FC_FAMILY, FC_CHARSET, nullptr);
  // Listing returns just the fonts that match the pattern. A best-match query would substitute
  // another family and hide a missing one.
  FcFontSet* fonts = FcFontList(nullptr, pattern, fields);
  bool covered = false;
  for (int i = 0; fonts != nullptr && i < fonts->nfont && !covered; ++i) {
    FcCharSet* charset = nullptr;
    // The charset still belongs to the font's pattern, so it is not destroyed here.
    if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch) continue;
    // Starts afresh for each font: one font must hold the whole sample, and two that hold half
    // each do not count.
    covered = true;
    for (char32_t c : sample) covered = covered && FcCharSetHasChar(charset, c);
  }
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(fields);
  FcPatternDestroy(pattern);
  return covered;
}

TEST(FontRoles, EveryRoleNamesAnInstalledFamilyThatCoversItsScripts) {
  std::string error;
  const auto roles = FontRoles::Load(error);
  ASSERT_TRUE(roles) << error;
  const struct {
    const char* role;
    std::u32string_view sample;
  } cases[] = {
      {"mapleStoryFont", U"승리 Victory"},      {"mapleStoryTmpFont", U"승리 Victory"},
      {"japaneseFont", U"勝利かちカチ"},        {"japaneseTmpFont", U"勝利かちカチ"},
      {"chineseFont", U"胜利设置确定"},         {"chineseTmpFont", U"胜利设置确定"},
      {"russianUkrainianFont", U"Победа ґїєі"}, {"russianUkrainianTmpFont", U"Победа ґїєі"},
      {"boosterFont", U"Chiến thắng ñ ç ã"},    {"boosterTmpFont", U"Chiến thắng ñ ç ã"},
  };
  for (const auto& c : cases) {
    const std::string& family = roles->Family(c.role);
    EXPECT_FALSE(family.empty()) << c.role;
    EXPECT_TRUE(FamilyCovers(family, c.sample)) << c.role << " -> " << family;
  }
  EXPECT_EQ(roles->Family("noSuchFont"), "");
  FcFini();  // fontconfig's own configuration, loaded on first use, goes with the test
}

}  // namespace
}  // namespace game

/*
 * Checks the colour parser alone and through whole labels, each as a table of inputs with the
 * exact result expected. Runs are compared by text and colour together, so a wrong split fails
 * even where the joined text is right. No fonts or engine are started.
 */
#include "driver/layout/rich_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

// Differs from each colour the tags below set, so a run that wrongly falls back to the label's
// colour shows up.
constexpr engine::Color kBase{0.2f, 0.4f, 0.6f, 1};
constexpr engine::Color kRed = {1, 0, 0, 1};

TEST(RichTextTest, SplitsLabelsIntoColouredRuns) {
  // Full green as hex gives it; the name "green" stands for half that brightness in the parser.
  const engine::Color green = engine::Color::Bytes(0, 255, 0);
  const engine::Color half = engine::Color::Bytes(255, 255, 255, 128);
  struct Case {
    const char* text;
    std::vector<TextSpan> spans;
  } cases[] = {
      {"plain", {{"plain", kBase}}},
      {"Gold <color=#ff0000>+15</color>!", {{"Gold ", kBase}, {"+15", kRed}, {"!", kBase}}},
      {"<color=#f00>a</color>", {{"a", kRed}}},
      {"<color=#ffffff80>x</color>", {{"x", half}}},
      {"<color=red>a<color=#00ff00>b</color>c</color>d",
       {{"a", kRed}, {"b", green}, {"c", kRed}, {"d", kBase}}},
      {"<COLOR=\"#FF0000\">a</COLOR>", {{"a", kRed}}},
      // Weight and size tags are dropped; runs of one colour merge across them.
      {"<b>bold</b> <size=40>big</size>", {{"bold big", kBase}}},
      // Broken tags stay as the text the game wrote.
      {"a < b", {{"a < b", kBase}}},
      {"<color=#zzz>x", {{"<color=#zzz>x", kBase}}},
      {"1 <3", {{"1 <3", kBase}}},
      // A stray closing tag does not pop the label's own colour.
      {"x</color>y", {{"xy", kBase}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Spans must match one for one: two neighbouring runs of the same colour would fail against a
    // single merged one.
    EXPECT_EQ(ParseRichText(c.text, kBase, true), c.spans);
  }
}

TEST(RichTextTest, PlainLabelsKeepTagsAsText) {
  EXPECT_EQ(ParseRichText("<color=#ff0000>x</color>", kBase, false),
            (std::vector<TextSpan>{{"<color=#ff0000>x</color>", kBase}}));
}

TEST(RichTextTest, ReadsColours) {
  struct Case {
    const char* text;
    bool ok;
    engine::Color color;
  } cases[] = {
      {"#ff8000", true, engine::Color::Bytes(255, 128, 0)},
      {"#FF8000", true, engine::Color::Bytes(255, 128, 0)},
      {"#f80", true, engine::Color::Bytes(255, 136, 0)},
      {"#00000000", true, engine::Color::Bytes(0, 0, 0, 0)},
      {"yellow", true, {1, 0.92f, 0.016f, 1}},
      {"#ff80", false, {}},
      {"ff8000", false, {}},
      {"#gg0000", false, {}},
      {"", false, {}},
  };
  // The refused inputs cover a wrong digit count, a missing '#', letters that are not hex, and
  // nothing at all.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine::Color color;
    EXPECT_EQ(ParseColor(c.text, color), c.ok);
    // For a refused input only the return value is checked.
    if (c.ok) {
      EXPECT_EQ(color, c.color);
    }
  }
}

}  // namespace
}  // namespace game

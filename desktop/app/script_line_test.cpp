#include "desktop/app/script_line.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

TEST(ScriptLineTest, PicksOutScreenshotsAndTheirFiles) {
  struct Case {
    const char* line;
    bool screenshot;
    const char* path;
  } cases[] = {
      {"screenshot title.png", true, "title.png"},
      {"  screenshot   out/a b.png  ", true, "out/a b.png"},  // the rest of the line, spaces and all
      {"screenshot shots/x.png # after the fight", true, "shots/x.png"},
      {"screenshot a#b.png", true, "a#b.png"},  // '#' inside a word belongs to it
      {"screenshot", true, ""},                 // a usage error, not a driver command
      {"screenshot   # nothing", true, ""},
      {"screenshots x.png", false, ""},
      {"tap attackBtn", false, ""},
      {"# screenshot x.png", false, ""},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto shot = ParseScreenshotLine(c.line);
    ASSERT_EQ(shot.has_value(), c.screenshot);
    if (shot) {
      EXPECT_EQ(shot->path, c.path);
    }
  }
}

}  // namespace
}  // namespace desktop

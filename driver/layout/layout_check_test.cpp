#include "driver/layout/layout_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "driver/layout/text_layout.h"
#include "driver/testing/driver_script.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {
namespace {

TextLayout Layout() {
  std::string error;
  auto roles = FontRoles::Load(error);
  EXPECT_TRUE(roles) << error;
  return TextLayout(roles ? std::move(*roles) : FontRoles{});
}

std::set<std::pair<std::string, std::string>> KindsByNode(const std::vector<LayoutProblem>& problems) {
  std::set<std::pair<std::string, std::string>> found;
  for (const LayoutProblem& problem : problems) {
    const size_t slash = problem.node.rfind('/');
    found.emplace(slash == std::string::npos ? problem.node : problem.node.substr(slash + 1), problem.kind);
  }
  return found;
}

// One small screen with one fault of each kind, and the same kinds of things done right beside them.
TEST(LayoutCheckTest, FindsWhatAReaderWouldSeeAndNothingElse) {
  engine::Engine engine;
  engine.RegisterScene(0, "Game", [](engine::Scene& scene) {
    engine::Node& canvas = scene.root().AddChild("Canvas");
    auto label = [&canvas](const char* name, float y, const char* text, float size, float width, int lines) {
      engine::Node& node = canvas.AddChild(name);
      node.localPosition = {0, y, 0};
      auto& t = node.AddComponent<engine::Text>(text);
      t.fontSize = size;
      t.maxWidth = width;
      t.maxLines = lines;
    };
    label("tiny", 500, "Lv.185", 12, 0, 1);
    label("cut", 400, "Compagnon d'entraînement de niveau supérieur", 32, 200, 1);
    label("wrapped", 300, "Compagnon d'entraînement", 32, 300, 2);
    label("fits", 200, "Lv.185", 32, 200, 1);
    auto button = [&canvas](const char* name, float x, float y, float w) -> engine::Node& {
      engine::Node& node = canvas.AddChild(name);
      node.localPosition = {x, y, 0};
      auto& image = node.AddComponent<engine::Image>("button/white");
      image.width = image.height = w;
      node.AddComponent<engine::Button>();
      return node;
    };
    button("gear", 330, 600, 100);  // its corner leaves the canvas
    button("star", -200, -100, 100);
    button("bar", -150, -100, 100);  // under the star's right half
    button("auto", 200, -300, 100);
    engine::Node& hint = canvas.AddChild("hint");  // a bubble over AUTO that lets taps through
    hint.localPosition = {200, -280, 0};
    hint.AddComponent<engine::Image>("hud/bubble").width = 200;
    button("alone", 0, -500, 100)
        .AddChild("glyph")
        .AddComponent<engine::Image>("menu/glyph");  // its own picture
    // Behind a dialog's cover, a control under the dialog's own is out of play, not a fault.
    button("under", 0, 100, 100);
    engine::Node& dialog = canvas.AddChild("dialog");
    dialog.AddComponent<engine::ScreenLayer>(engine::Layer::Dialog);
    dialog.localPosition = {0, 100, 0};
    auto& cover = dialog.AddChild("cover").AddComponent<engine::Image>();
    cover.width = 300;
    cover.height = 200;
    cover.raycastTarget = true;
    engine::Node& yes = dialog.AddChild("yes");
    yes.localPosition = {20, 0, 0};
    yes.AddComponent<engine::Image>("button/white");
    yes.AddComponent<engine::Button>();
  });
  engine.LoadScene(0);
  TextLayout layout = Layout();
  LayoutCheck check(layout, "");
  const auto found = KindsByNode(check.Run(engine));
  const std::set<std::pair<std::string, std::string>> expected = {{"tiny", "text-small"},
                                                                  {"cut", "text-cut"},
                                                                  {"gear", "off-canvas"},
                                                                  {"star", "overlap"},
                                                                  {"auto", "covered"}};
  EXPECT_EQ(found, expected);
}

// The order the screen drew things in: a spark of the arena drawn after a panel it overlaps is a fault;
// one beside the panel, or a toast over it, is not.
TEST(LayoutCheckTest, ALowerLayerDrawnOverAHigherOneIsReported) {
  engine::Engine engine;
  engine::Node& panel = engine.CreateNode("panel");
  engine::Node& spark = engine.CreateNode("spark");
  engine::Node& aside = engine.CreateNode("aside");
  engine::Node& toast = engine.CreateNode("toast");
  const std::vector<DrawnElement> drawn = {
      {&panel, engine::Layer::Panel, -300, -500, 300, 500},
      {&spark, engine::Layer::Arena, -50, -50, 50, 50},
      {&aside, engine::Layer::Arena, 310, -50, 350, 50},
      {&toast, engine::Layer::Toast, -200, -20, 200, 20},
  };
  std::vector<LayoutProblem> problems;
  LayoutCheck::CheckLayerOrder(drawn, problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].node, spark.Path());
  EXPECT_EQ(problems[0].kind, "layer-order");
}

// The script of every screen, each "@screen NAME" line replaced by a `layout` check.
std::string EveryScreenScript(std::vector<std::string>& screens) {
  std::ifstream file(ARENHOLD_EVERY_SCREEN);
  EXPECT_TRUE(file) << ARENHOLD_EVERY_SCREEN;
  std::string script;
  for (std::string line; std::getline(file, line);) {
    if (line.rfind("@screen ", 0) == 0) {
      screens.push_back(line.substr(8));
      line = "layout";
    }
    script += line + "\n";
  }
  return script;
}

struct Language {
  const char* name;
  const char* culture;
};

class EveryScreen : public ::testing::TestWithParam<Language> {};

// Every panel, pop-up and dialog a player can open, in each of the ten languages: each tap reaches its
// button, and the layout check finds nothing on any screen. The canvas is 720 x 1280 at every window
// size, so what holds here holds in every window.
TEST_P(EveryScreen, HasNoLayoutProblem) {
  std::vector<std::string> screens;
  const std::string script = EveryScreenScript(screens);
  DriverOptions options;
  options.deviceLanguage = GetParam().name;
  options.culture = GetParam().culture;
  options.remoteOverrides = {{"InputTutorial", "0"}};
  const testing::DriverScriptRun run = testing::RunDriverScript(std::move(options), script);
  size_t screen = 0;
  for (const nlohmann::json& line : run.lines) {
    EXPECT_FALSE(line.contains("error")) << line.dump();
    if (!line.contains("layout")) continue;
    ASSERT_LT(screen, screens.size());
    for (const auto& problem : line["layout"]) ADD_FAILURE() << screens[screen] << ": " << problem.dump();
    ++screen;
  }
  EXPECT_EQ(screen, screens.size()) << "screens checked";
  EXPECT_EQ(run.exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(TenLanguages, EveryScreen,
                         ::testing::Values(Language{"Korean", "ko-KR"}, Language{"English", "en-US"},
                                           Language{"Japanese", "ja-JP"}, Language{"Chinese", "zh-CN"},
                                           Language{"Russian", "ru-RU"}, Language{"Spanish", "es-ES"},
                                           Language{"French", "fr-FR"}, Language{"Ukrainian", "uk-UA"},
                                           Language{"Vietnamese", "vi-VN"}, Language{"Portuguese", "pt-BR"}),
                         [](const ::testing::TestParamInfo<Language>& language) {
                           return std::string(language.param.name);
                         });

}  // namespace
}  // namespace game

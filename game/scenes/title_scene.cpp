#include "game/scenes/title_scene.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/content/game_content.h"
#include "game/core/game_config.h"
#include "game/presentation/language_manager.h"
#include "game/presentation/localization_font_modifier.h"
#include "game/presentation/localization_manager.h"
#include "game/presentation/option_manager.h"
#include "game/presentation/title_manager.h"
#include "halvex/remote_config/hx_remote_config_manager.h"

namespace game {
namespace {

engine::Text& Label(engine::Node& parent, const char* name, float y, float size) {
  engine::Node& node = parent.AddChild(name);
  node.localPosition = {0, y, 0};
  auto& text = node.AddComponent<engine::Text>();
  text.fontSize = size;
  node.AddComponent<LocalizationFontModifier>();
  return text;
}

}  // namespace

void BuildTitleScene(engine::Scene& scene, const GameContent& content) {
  engine::Node& root = scene.root();
  // The SDK first: the game settings subscribe to its completion when they are created.
  root.AddChild("HXRemoteConfigManager").AddComponent<halvex::HXRemoteConfigManager>();
  content.sceneDefaults.Apply(root.AddChild("GameConfig").AddComponent<GameConfig>());
  root.AddChild("LocalizationManager").AddComponent<LocalizationManager>();
  root.AddChild("OptionManager").AddComponent<OptionManager>();

  // Positions in design units of the 720 x 1280 canvas, from its centre, y up.
  engine::Node& holder = root.AddChild("GameHolder");
  engine::Node& canvas = holder.AddChild("Canvas");
  engine::Node& screen = canvas.AddChild("ScreenButton");
  auto& screenImage = screen.AddComponent<engine::Image>("title/background");
  screenImage.width = 720;
  screenImage.height = 1280;
  auto& screenButton = screen.AddComponent<engine::Button>();

  engine::Node& logo = canvas.AddChild("TitleTextImage");
  logo.localPosition = {0, 300, 0};
  auto& logoImage = logo.AddComponent<engine::Image>();
  logoImage.width = 560;
  logoImage.height = 220;

  auto& title = root.AddChild("TitleManager").AddComponent<TitleManager>();
  title.TitleText = &Label(canvas, "TitleText", 300, 72);
  title.TitleTextImage = &logoImage;
  title.TouchText = &Label(canvas, "TouchText", -300, 40);
  title.VersionText = &Label(canvas, "VersionText", -600, 24);
  title.VersionText->alignment = engine::TextAlignment::Right;
  title.WarningText = &Label(canvas, "WarningText", -520, 22);
  title.AudioMusic = &root.AddChild("AudioMusic").AddComponent<engine::AudioSource>();
  title.AudioEfx = &root.AddChild("AudioEfx").AddComponent<engine::AudioSource>();
  title.Listen(screenButton.OnClick().Subscribe([&title] { title.ScreenClick(); }));

  root.AddChild("LanguageManager").AddComponent<LanguageManager>(content.languageTable);
}

}  // namespace game

#include "game/scenes/title_scene.h"

#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/content/game_content.h"
#include "game/core/game_config.h"
#include "game/core/timer_manager.h"
#include "game/presentation/language_manager.h"
#include "game/presentation/localization_font_modifier.h"
#include "game/presentation/localization_manager.h"
#include "game/presentation/localized_text_view.h"
#include "game/presentation/option_manager.h"
#include "game/presentation/title_manager.h"
#include "game/scenes/account_linking_scene.h"
#include "game/scenes/consent_window.h"
#include "game/scenes/modal_cover.h"
#include "game/scenes/question_dialog.h"
#include "halvex/analytics/hx_analytics_manager.h"
#include "halvex/analytics/hx_app_events_adapter.h"
#include "halvex/analytics/hx_game_events_adapter.h"
#include "halvex/authentication/hx_authentication_manager.h"
#include "halvex/consent/hx_att_manager.h"
#include "halvex/consent/hx_att_pre_popup_manager.h"
#include "halvex/consent/hx_cmp_adapter.h"
#include "halvex/consent/hx_custom_gdpr.h"
#include "halvex/consent/hx_gdpr_manager.h"
#include "halvex/consent/hx_platform_att.h"
#include "halvex/consent/hx_user_consent.h"
#include "halvex/consent/hx_user_consent_manager.h"
#include "halvex/core/hx_core.h"
#include "halvex/hx_sdk_modules.h"
#include "halvex/mediation/hx_mediation_manager.h"
#include "halvex/mmp/hx_attribution_adapter.h"
#include "halvex/mmp/hx_mmp_manager.h"
#include "halvex/mmp/hx_social_adapter.h"
#include "halvex/remote_config/hx_remote_config_manager.h"
#include "halvex/remote_config/hx_sv_remote_config.h"
#include "halvex/remote_config/hx_sv_remote_config_network_attribution.h"

namespace game {
namespace {

// A picture that says what the control beside it or below it does.
void Glyph(engine::Node& parent, const char* name, float x, float y, const char* sprite, float size = 56) {
  engine::Node& node = parent.AddChild(name);
  node.localPosition = {x, y, 0};
  auto& image = node.AddComponent<engine::Image>(sprite);
  image.width = image.height = size;
}

engine::Text& Label(engine::Node& parent, const char* name, float y, float size) {
  engine::Node& node = parent.AddChild(name);
  node.localPosition = {0, y, 0};
  auto& text = node.AddComponent<engine::Text>();
  text.fontSize = size;
  node.AddComponent<LocalizationFontModifier>();
  return text;
}

// The options panel lives with its manager for the whole run, hidden until the game's option button.
void BuildOptionPanel(OptionManager& options, const GameContent& content) {
  engine::Node& panel = options.node().AddChild("optionPanel");
  auto& panelImage = panel.AddComponent<engine::Image>("hud/panel");
  panelImage.width = 660;
  panelImage.height = 900;
  AddModalCover(panel);  // open, the options take every tap that misses their own controls
  panel.SetActive(false);
  options.optionPanel = &panel;
  auto button = [&panel](const std::string& name, float x, float y, std::function<void()> onClick) {
    engine::Node& node = panel.AddChild(name);
    node.localPosition = {x, y, 0};
    node.AddComponent<engine::Image>("button/blue").height = 70;
    return node.AddComponent<engine::Button>().OnClick().Subscribe(std::move(onClick));
  };
  auto slider = [&panel](const char* name, float y) {
    engine::Node& node = panel.AddChild(name);
    node.localPosition = {0, y, 0};
    auto& track = node.AddComponent<engine::Image>("hud/slider");
    track.width = 440;
    track.height = 28;
    return &node.AddComponent<engine::Slider>();
  };
  options.bgmSlider = slider("bgmSlider", 300);
  options.efxSlider = slider("efxSlider", 200);
  Glyph(panel, "bgmIcon", -265, 300, "option/music");
  Glyph(panel, "efxIcon", -265, 200, "option/sound");
  options.versionText = &Label(panel, "versionText", -424, 20);  // under the save buttons, inside the frame
  options.languageText = &Label(panel, "languageText", 100, 30);
  // Dark ink on the light panel.
  options.versionText->color = options.languageText->color = engine::Color::Bytes(70, 45, 30);
  for (const Lang& column : content.languageTable.Langs) options.languageName.push_back(column.langLocalize);
  for (int i = 0; i < static_cast<int>(options.languageName.size()); ++i) {
    const float x = -240.0f + 120.0f * static_cast<float>(i % 5);
    const float y = 20.0f - 80.0f * static_cast<float>(i / 5);
    const std::string name = "languageBtn" + std::to_string(i);
    options.Listen(button(name, x, y, [&options, i] { options.SelectLanguage(i); }));
    // Each button names its language in that language, so a player lost in a foreign one finds theirs;
    // a long name takes two lines.
    engine::Node& languageButton = *panel.Find(name);
    languageButton.GetComponent<engine::Image>()->width = 116;
    auto& languageName = languageButton.AddChild("languageName")
                             .AddComponent<engine::Text>(options.languageName[static_cast<size_t>(i)]);
    languageName.fontSize = 20;
    languageName.maxWidth = 108;
    languageName.maxLines = 2;
  }
  auto toggle = [&panel](const char* name, float x) {
    engine::Node& node = panel.AddChild(name);
    node.localPosition = {x, -160, 0};
    auto& picture = node.AddComponent<engine::Image>("hud/toggle");
    picture.width = 120;
    picture.height = 60;
    auto& state = node.AddComponent<engine::Toggle>();
    auto& tap = node.AddComponent<engine::Button>();
    return std::pair{&state, tap.OnClick().Subscribe([&state] { state.Flip(); })};
  };
  auto [rightHanded, rightHandedTap] = toggle("rightHandedToggle", -150);
  auto [efx, efxTap] = toggle("efxToggle", 150);
  Glyph(panel, "rightHandedIcon", -250, -160, "option/hand");
  Glyph(panel, "efxToggleIcon", 50, -160, "option/effects");
  options.rightHandedToggle = rightHanded;
  options.efxToggle = efx;
  options.Listen(std::move(rightHandedTap));
  options.Listen(std::move(efxTap));
  options.Listen(button("closeButton", 300, 420, [&options] { options.OptionPanelOnOff(); }));
  auto& close = *panel.Find("closeButton")->GetComponent<engine::Image>();
  close.spriteId = "button/close";
  close.width = close.height = 72;
  options.Listen(button("exitBtn", -200, -232, [&options] { options.ExitPanelBtn(); }));
  options.Listen(button("reviewBtn", 0, -232, [&options] { options.OnReviewBtnClick(); }));
  options.Listen(button("tutorialBtn", 200, -232, [&options] { options.StartTutorialBtn(); }));
  options.Listen(button("privacyBtn", 0, -306, [&options] { options.PrivacyPolicyBtn(); }));
  // The player's consent, asked again: the options close and the window (or the consent platform's
  // form) opens over the game.
  options.Listen(button("consentBtn", 200, -306, [&options] {
    options.OptionPanelOnOff();
    halvex::HXUserConsent::ShowGDPR();
  }));
  {
    engine::Node& consent = *panel.Find("consentBtn");
    consent.GetComponent<engine::Image>()->width = 160;
    engine::Node& label = consent.AddChild("label");
    auto& text = label.AddComponent<engine::Text>();
    text.fontSize = 22;
    text.maxWidth = 150;
    label.AddComponent<LocalizationFontModifier>();
    label.AddComponent<LocalizedTextView>("consent_button");
  }
  // A copy of the save in a fixed file of the data folder, named by the toast.
  for (auto [name, x, caption] : {std::tuple{"exportSaveBtn", -150.0f, "export_save"},
                                  std::tuple{"importSaveBtn", 150.0f, "import_save"}}) {
    const bool exporting = name == std::string_view("exportSaveBtn");
    options.Listen(button(name, x, -376, [&options, exporting] {
      exporting ? options.ExportSaveBtn() : options.ImportSaveBtn();
    }));
    engine::Node& node = *panel.Find(name);
    node.GetComponent<engine::Image>()->width = 260;
    node.GetComponent<engine::Image>()->height = 52;
    engine::Text& words = Label(node, "caption", 0, 24);
    words.maxWidth = 250;
    words.node().AddComponent<LocalizedTextView>(caption);
  }
  for (auto [name, sprite] :
       {std::pair{"exitBtn", "option/exit"}, std::pair{"reviewBtn", "option/review"},
        std::pair{"tutorialBtn", "option/tutorial"}, std::pair{"privacyBtn", "option/privacy"}}) {
    Glyph(*panel.Find(name), "icon", 0, 0, sprite, 50);
  }

  // Leave the game? Asked in the one look every question of the game has.
  const QuestionDialog exit = BuildQuestionDialog(panel, {.name = "exitPanel",
                                                          .questionKey = "quit_game_question",
                                                          .confirmName = "exitConfirmBtn",
                                                          .cancelName = "exitCancelBtn"});
  options.exitPanel = exit.root;
  options.Listen(exit.confirm->OnClick().Subscribe([&options] { options.OnExitBtnClick(); }));
  options.Listen(exit.cancel->OnClick().Subscribe([&options] { options.CancelExit(); }));
  // Replace the save by the file's? The question names both, so it is written when asked.
  const QuestionDialog import = BuildQuestionDialog(panel, {.name = "importPanel",
                                                            .questionKey = {},
                                                            .confirmKey = "import_save_confirm",
                                                            .confirmName = "importConfirmBtn",
                                                            .cancelName = "importCancelBtn",
                                                            .glyph = "option/privacy",
                                                            .questionSize = 28,
                                                            .questionLines = 5,
                                                            .cardHeight = 520});
  options.importPanel = import.root;
  options.importQuestion = import.question;
  options.Listen(import.confirm->OnClick().Subscribe([&options] { options.ConfirmImport(); }));
  options.Listen(import.cancel->OnClick().Subscribe([&options] { options.CancelImport(); }));
  BuildLinkAccountButton(panel);
}

}  // namespace

void BuildTitleScene(engine::Scene& scene, const GameContent& content) {
  engine::Node& root = scene.root();
  // The SDK first, its whole module tree, before the core starts: a module made only when first touched
  // would register after its parent had raised its start, and never start. The game settings subscribe
  // to the remote configuration's completion when they are created.
  halvex::HXSdkModules::Install();
  root.AddChild("HXRemoteConfigManager").AddComponent<halvex::HXRemoteConfigManager>();
  // The fetching sources only where there is a service to fetch from; without one the table reports
  // its defaults final by itself.
  if (!halvex::HXRemoteConfigFetch::ServiceAddress().empty()) {
    root.AddChild("HXSVRemoteConfig").AddComponent<halvex::HXSVRemoteConfig>();
    root.AddChild("HXSVRemoteConfigNetworkAttribution")
        .AddComponent<halvex::HXSVRemoteConfigNetworkAttribution>();
  }
  root.AddChild("HXCore").AddComponent<halvex::HXCore>();
  root.AddChild("HXAuthenticationManager").AddComponent<halvex::HXAuthenticationManager>();
  root.AddChild("HXUserConsentManager").AddComponent<halvex::HXUserConsentManager>();
  root.AddChild("HXGDPRManager").AddComponent<halvex::HXGDPRManager>();
  root.AddChild("HXATTPrePopupManager").AddComponent<halvex::HXATTPrePopupManager>();
  root.AddChild("HXATTManager").AddComponent<halvex::HXATTManager>();
  root.AddChild("HXPlatformATT").AddComponent<halvex::HXPlatformATT>();
  // The consent windows are nodes of the custom adapter's own object, built when it must ask.
  root.AddChild("HXCustomGDPR").AddComponent<halvex::HXCustomGDPR>().gdprWindows = ConsentWindowTemplates();
  root.AddChild("HXCMPAdapter").AddComponent<halvex::HXCMPAdapter>();
  root.AddChild("HXAnalyticsManager").AddComponent<halvex::HXAnalyticsManager>();
  root.AddChild("HXGameEventsAdapter").AddComponent<halvex::HXGameEventsAdapter>();
  root.AddChild("HXAppEventsAdapter").AddComponent<halvex::HXAppEventsAdapter>();
  root.AddChild("HXMediationManager").AddComponent<halvex::HXMediationManager>();
  root.AddChild("HXMMPManager").AddComponent<halvex::HXMMPManager>();
  root.AddChild("HXAttributionAdapter").AddComponent<halvex::HXAttributionAdapter>();
  root.AddChild("HXSocialAdapter").AddComponent<halvex::HXSocialAdapter>();
  content.sceneDefaults.Apply(root.AddChild("GameConfig").AddComponent<GameConfig>());
  root.AddChild("LocalizationManager").AddComponent<LocalizationManager>();
  root.AddChild("TimerManager").AddComponent<TimerManager>();
  BuildOptionPanel(root.AddChild("OptionManager").AddComponent<OptionManager>(), content);

  // Positions in design units of the 720 x 1280 canvas, from its centre, y up.
  engine::Node& holder = root.AddChild("GameHolder");
  engine::Node& canvas = holder.AddChild("Canvas");
  engine::Node& screen = canvas.AddChild("ScreenButton");
  auto& screenImage = screen.AddComponent<engine::Image>("title/background");
  screenImage.width = 720;
  screenImage.height = 1280;
  auto& screenButton = screen.AddComponent<engine::Button>();

  // Every language gets the banner: the three with a drawn title cover it with their picture, the others
  // write the title on it.
  engine::Node& banner = canvas.AddChild("TitleBanner");
  banner.localPosition = {0, 300, 0};
  auto& bannerImage = banner.AddComponent<engine::Image>("title/banner");
  bannerImage.width = 560;
  bannerImage.height = 220;

  engine::Node& logo = canvas.AddChild("TitleTextImage");
  logo.localPosition = {0, 300, 0};
  auto& logoImage = logo.AddComponent<engine::Image>();
  logoImage.width = 560;
  logoImage.height = 220;

  auto& title = root.AddChild("TitleManager").AddComponent<TitleManager>();
  title.TitleText = &Label(canvas, "TitleText", 300, 60);
  title.TitleText->color = engine::Color::Bytes(255, 236, 160);  // the drawn titles' gold
  title.TitleText->maxWidth = 400;                               // within the banner's ribbon
  title.TitleTextImage = &logoImage;
  title.TouchText = &Label(canvas, "TouchText", -300, 40);
  title.VersionText = &Label(canvas, "VersionText", -600, 24);
  title.VersionText->node().localPosition.x = 340;  // right-aligned against the canvas's right edge
  title.VersionText->alignment = engine::TextAlignment::Right;
  title.WarningText = &Label(canvas, "WarningText", -520, 22);
  title.AudioMusic = &root.AddChild("AudioMusic").AddComponent<engine::AudioSource>();
  title.AudioEfx = &root.AddChild("AudioEfx").AddComponent<engine::AudioSource>();
  title.Listen(screenButton.OnClick().Subscribe([&title] { title.ScreenClick(); }));

  // The back key asks before quitting: leave the arena? Yes or no, in pictures.
  engine::Node& quit = canvas.AddChild("ExitGamePanel");
  auto& quitImage = quit.AddComponent<engine::Image>("hud/dialog");
  quitImage.width = 560;
  quitImage.height = 320;
  AddModalCover(quit);
  auto answer = [&quit](const char* name, float x, const char* sprite, const char* glyph) -> engine::Button& {
    engine::Node& node = quit.AddChild(name);
    node.localPosition = {x, -80, 0};
    node.AddComponent<engine::Image>(sprite);
    Glyph(node, "icon", 0, 0, glyph);
    return node.AddComponent<engine::Button>();
  };
  title.Listen(answer("confirmBtn", -120, "button/yellow", "option/yes").OnClick().Subscribe([&title] {
    title.QuitGame();
  }));
  title.Listen(answer("cancelBtn", 120, "button/grey", "option/no").OnClick().Subscribe([&quit] {
    quit.SetActive(false);
  }));
  Glyph(quit, "icon", 0, 50, "option/exit", 90);
  quit.SetActive(false);
  title.ExitGamePanel = &quit;

  root.AddChild("LanguageManager").AddComponent<LanguageManager>(content.languageTable);
}

}  // namespace game

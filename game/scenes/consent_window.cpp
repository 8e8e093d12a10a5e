#include "game/scenes/consent_window.h"

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/presentation/localization_font_modifier.h"
#include "game/presentation/localized_text_view.h"
#include "halvex/consent/hx_gdpr_display_simple.h"

namespace game {
namespace {

constexpr engine::Color kCardInk = engine::Color::Bytes(70, 45, 30);

engine::Text& Words(engine::Node& parent, const char* name, const char* key, float x, float y, float size,
                    float width) {
  engine::Node& node = parent.AddChild(name);
  node.localPosition = {x, y, 0};
  auto& text = node.AddComponent<engine::Text>();
  text.fontSize = size;
  text.maxWidth = width;
  text.color = kCardInk;
  node.AddComponent<LocalizationFontModifier>();
  node.AddComponent<LocalizedTextView>(key);
  return text;
}

engine::Toggle& ToggleRow(engine::Behaviour& owner, engine::Node& card, const char* name, const char* key,
                          float y) {
  Words(card, "label", key, -70, y, 26, 400).alignment = engine::TextAlignment::Center;
  engine::Node& node = card.AddChild(name);
  node.localPosition = {210, y, 0};
  auto& picture = node.AddComponent<engine::Image>("hud/toggle");
  picture.width = 120;
  picture.height = 60;
  auto& toggle = node.AddComponent<engine::Toggle>();
  auto& tap = node.AddComponent<engine::Button>();
  owner.Listen(tap.OnClick().Subscribe([&toggle] { toggle.Flip(); }));
  return toggle;
}

halvex::HXGDPRDisplayAbstract& BuildSimpleWindow(engine::Node& parent) {
  engine::Node& root = parent.AddChild("GdprWindow");
  // The backdrop covers the whole canvas and takes every tap beside the card: nothing plays before the
  // player has answered.
  auto& dim = root.AddComponent<engine::Image>("hud/dim");
  dim.width = 760;
  dim.height = 1340;
  root.AddComponent<engine::Button>();
  engine::Node& card = root.AddChild("gdprCard");
  auto& cardImage = card.AddComponent<engine::Image>("hud/dialog");
  cardImage.width = 680;
  cardImage.height = 820;
  Words(card, "gdprTitle", "consent_title", 0, 330, 40, 560);
  // Wrapped within the canvas rather than shrunk onto one line: the question must stay readable.
  Words(card, "gdprBody", "consent_body", 0, 200, 26, 0);
  auto& window = root.AddComponent<halvex::HXGdprDisplaySimple>();
  window.acceptTargetedAdvertising =
      &ToggleRow(window, card, "gdprTargetedAdsToggle", "consent_targeted_ads", 40);
  window.acceptAnalytics = &ToggleRow(window, card, "gdprAnalyticsToggle", "consent_analytics", -60);
  window.isAboveAgeLimit = &ToggleRow(window, card, "gdprAgeToggle", "consent_age", -160);
  engine::Node& confirm = card.AddChild("gdprConfirmBtn");
  confirm.localPosition = {0, -300, 0};
  auto& confirmImage = confirm.AddComponent<engine::Image>("button/yellow");
  confirmImage.width = 300;
  confirmImage.height = 90;
  Words(confirm, "label", "consent_confirm", 0, 0, 30, 280);
  window.confirmChoicesButton = &confirm.AddComponent<engine::Button>();
  return window;
}

}  // namespace

std::vector<halvex::HXGdprWindowTemplate> ConsentWindowTemplates() {
  return {{0, halvex::GdprFlexibility::Flexible, BuildSimpleWindow},
          {1, halvex::GdprFlexibility::ForceAccepting, BuildSimpleWindow}};
}

}  // namespace game

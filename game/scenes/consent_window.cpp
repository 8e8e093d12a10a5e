/*
 * Supplies the consent SDK with a table of window templates, each pairing an id and a flexibility
 * with a builder that is called later with a parent node. Both builders start from Card, which
 * makes the backdrop and the titled card, then add their window component to the backdrop node and
 * fill the card. Choices serves both kinds of window, since the one with settings can be passed as
 * an HXGdprDisplaySimple. The builders store widget pointers in the window component, and the
 * toggles' tap subscriptions are registered with it too.
 */
#include "game/scenes/consent_window.h"

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/presentation/localization_font_modifier.h"
#include "game/presentation/localized_text_view.h"
#include "halvex/consent/hx_gdpr_display_simple.h"
#include "halvex/consent/hx_gdpr_display_simple_with_settings.h"

namespace game {
namespace {

constexpr engine::Color kCardInk = engine::Color::Bytes(70, 45, 30);

// Takes a text table key, not the words themselves; the LocalizedTextView added last is given that
// key. `width` becomes the text's maxWidth, and the two body texts pass 0 instead of a fixed
// limit.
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

// The label is centred at -70 and up to 400 wide, so it ends at 130 at most. The toggle is 120
// wide at 210 and starts at 150, which keeps 20 between them.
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
  // The tap comes from a separate button on the same node, and this subscription is what flips the
  // toggle. It is registered with the window, and the lambda refers to the toggle, so the two must
  // live equally long.
  owner.Listen(tap.OnClick().Subscribe([&toggle] { toggle.Flip(); }));
  return toggle;
}

// Attaches no click handler. The returned button is stored in a field of the window component. The
// label's limit of 260 leaves 10 free on both sides of the 280-wide picture.
engine::Button& WideButton(engine::Node& parent, const char* name, const char* sprite, const char* key,
                           float x, float y) {
  engine::Node& node = parent.AddChild(name);
  node.localPosition = {x, y, 0};
  auto& picture = node.AddComponent<engine::Image>(sprite);
  picture.width = 280;
  picture.height = 90;
  Words(node, "label", key, 0, 0, 30, 260);
  return node.AddComponent<engine::Button>();
}

// The backdrop covers the whole canvas and takes every tap beside the card: nothing plays before the
// player has answered.
engine::Node& Card(engine::Node& parent) {
  engine::Node& root = parent.AddChild("GdprWindow");
  auto& dim = root.AddComponent<engine::Image>("hud/dim");
  dim.width = 760;
  dim.height = 1340;
  root.AddComponent<engine::Button>();
  engine::Node& card = root.AddChild("gdprCard");
  auto& cardImage = card.AddComponent<engine::Image>("hud/dialog");
  cardImage.width = 680;
  cardImage.height = 820;
  Words(card, "gdprTitle", "consent_title", 0, 330, 40, 560);
  // Returns the backdrop and not the card, because the window component goes on the outermost
  // node. Callers find the card again by its name.
  return root;
}

// The three toggles and the confirm button, under `frame`.
void Choices(halvex::HXGdprDisplaySimple& window, engine::Node& frame) {
  // Every row adds a child named "label" to the same frame, so that name does not identify one
  // row. The toggles' own names are distinct.
  window.acceptTargetedAdvertising =
      &ToggleRow(window, frame, "gdprTargetedAdsToggle", "consent_targeted_ads", 40);
  window.acceptAnalytics = &ToggleRow(window, frame, "gdprAnalyticsToggle", "consent_analytics", -60);
  window.isAboveAgeLimit = &ToggleRow(window, frame, "gdprAgeToggle", "consent_age", -160);
  window.confirmChoicesButton =
      &WideButton(frame, "gdprConfirmBtn", "button/yellow", "consent_confirm", 0, -300);
}

halvex::HXGDPRDisplayAbstract& BuildSimpleWindow(engine::Node& parent) {
  engine::Node& root = Card(parent);
  // Dereferenced without a null check, which holds because Card has just added a child of exactly
  // this name. Rename it in both builders and in Card together.
  engine::Node& card = *root.Find("gdprCard");
  // Wrapped within the canvas rather than shrunk onto one line: the question must stay readable.
  Words(card, "gdprBody", "consent_body", 0, 200, 26, 0);
  auto& window = root.AddComponent<halvex::HXGdprDisplaySimple>();
  Choices(window, card);
  return window;
}

halvex::HXGDPRDisplayAbstract& BuildWindowWithSettings(engine::Node& parent) {
  engine::Node& root = Card(parent);
  engine::Node& card = *root.Find("gdprCard");
  auto& window = root.AddComponent<halvex::HXGdprDisplaySimpleWithSettings>();
  engine::Node& first = card.AddChild("gdprFirstFrame");
  Words(first, "gdprBody", "consent_body", 0, 120, 26, 0);
  window.AgreeButton = &WideButton(first, "gdprAgreeBtn", "button/yellow", "consent_agree", 0, -120);
  window.SettingsButton = &WideButton(first, "gdprSettingsBtn", "button/grey", "consent_settings", 0, -240);
  engine::Node& second = card.AddChild("gdprSecondFrame");
  // Has to run before the overlay is made, because the lookup of "gdprConfirmBtn" below finds the
  // button that Choices creates.
  Choices(window, second);
  // Greys the confirm button while the answer cannot be confirmed yet.
  engine::Node& overlay = second.Find("gdprConfirmBtn")->AddChild("gdprConfirmOverlay");
  auto& shade = overlay.AddComponent<engine::Image>("hud/shade");
  // Same size as the picture in WideButton, so the shade covers the button exactly. Change both
  // together.
  shade.width = 280;
  shade.height = 90;
  shade.color = engine::Color{0.3f, 0.3f, 0.3f, 0.6f};
  window.firstFrame = &first;
  window.secondFrame = &second;
  window.confirmButtonOverlay = &overlay;
  return window;
}

}  // namespace

// The builders get no flexibility argument, so templates 0 and 1 build identical nodes, as do 2
// and 3. The difference within a pair is the id and flexibility in this table.
std::vector<halvex::HXGdprWindowTemplate> ConsentWindowTemplates() {
  return {{0, halvex::GdprFlexibility::Flexible, BuildSimpleWindow},
          {1, halvex::GdprFlexibility::ForceAccepting, BuildSimpleWindow},
          {2, halvex::GdprFlexibility::Flexible, BuildWindowWithSettings},
          {3, halvex::GdprFlexibility::ForceAccepting, BuildWindowWithSettings}};
}

}  // namespace game

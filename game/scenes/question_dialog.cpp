#include "game/scenes/question_dialog.h"

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/presentation/localization_font_modifier.h"
#include "game/presentation/localized_text_view.h"

namespace game {
namespace {

// Dark ink on the light card, as on the panels.
constexpr engine::Color kCardInk = engine::Color::Bytes(70, 45, 30);

engine::Text& Words(engine::Node& parent, const std::string& key, float y, float size, float width,
                    int lines) {
  engine::Node& node = parent.AddChild("text");
  node.localPosition = {0, y, 0};
  auto& text = node.AddComponent<engine::Text>();
  text.fontSize = size;
  text.maxWidth = width;
  text.maxLines = lines;
  node.AddComponent<LocalizationFontModifier>();
  if (!key.empty()) node.AddComponent<LocalizedTextView>(key);
  return text;
}

}  // namespace

QuestionDialog BuildQuestionDialog(engine::Node& parent, const QuestionDialogSpec& spec) {
  QuestionDialog dialog;
  engine::Node& root = parent.AddChild(spec.name);
  // The backdrop covers the whole canvas (its parents sit at the canvas's centre).
  auto& dim = root.AddComponent<engine::Image>("hud/dim");
  dim.width = 720;
  dim.height = 1280;
  root.AddComponent<engine::Button>();  // swallows taps beside the card
  engine::Node& card = root.AddChild("card");
  auto& cardImage = card.AddComponent<engine::Image>("hud/dialog");
  cardImage.width = 580;
  cardImage.height = spec.cardHeight;
  // What a taller card gains goes above and below the question, which stays where it was.
  const float extra = (spec.cardHeight - 380) / 2;
  engine::Node& glyph = card.AddChild("icon");
  glyph.localPosition = {0, 100 + extra, 0};
  auto& glyphImage = glyph.AddComponent<engine::Image>(spec.glyph);
  glyphImage.width = glyphImage.height = 84;
  dialog.question = &Words(card, spec.questionKey, 20, spec.questionSize, 520, spec.questionLines);
  dialog.question->color = kCardInk;

  auto button = [&card, extra](const std::string& name, float x, const char* sprite, const char* icon,
                               const std::string& key) {
    engine::Node& node = card.AddChild(name);
    node.localPosition = {x, -105 - extra, 0};
    auto& picture = node.AddComponent<engine::Image>(sprite);
    picture.width = 230;
    picture.height = 90;
    engine::Node& mark = node.AddChild("icon");
    mark.localPosition = {-78, 0, 0};
    auto& markImage = mark.AddComponent<engine::Image>(icon);
    markImage.width = markImage.height = 48;
    engine::Node& label = node.AddChild("label");
    label.localPosition = {22, 0, 0};
    auto& text = label.AddComponent<engine::Text>();
    text.fontSize = 28;
    text.maxWidth = 150;
    text.maxLines = 2;
    label.AddComponent<LocalizationFontModifier>();
    label.AddComponent<LocalizedTextView>(key);
    return &node.AddComponent<engine::Button>();
  };
  // The safe answer on the right, under the thumb, in the calm colour; leaving in the warm one.
  dialog.confirm = button(spec.confirmName, -130, "button/fight", "option/yes", spec.confirmKey);
  dialog.cancel = button(spec.cancelName, 130, "button/blue", "option/no", spec.cancelKey);
  root.SetActive(false);
  dialog.root = &root;
  return dialog;
}

}  // namespace game

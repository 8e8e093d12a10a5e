#include "platform/game_services/sign_in_window.h"

#include <memory>
#include <utility>

#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace platform {
namespace {

// Forgets the window's node when the engine frees it (a scene tear-down at quit), so the owner never
// touches a freed node.
struct NodeLifetime : engine::Component {
  explicit NodeLifetime(std::shared_ptr<engine::Node*> slot) : slot_(std::move(slot)) {}
  ~NodeLifetime() override { *slot_ = nullptr; }
  std::shared_ptr<engine::Node*> slot_;
};

}  // namespace

SignInWindow::SignInWindow(engine::Engine& engine, std::function<void(bool)> onAnswer)
    : onAnswer_(std::move(onAnswer)) {
  engine::Node& window = engine.persistentRoot().AddChild(kNodeName);
  *node_ = &window;
  window.AddComponent<NodeLifetime>(node_);
  // A clear layer over the whole canvas keeps taps off the game while the question is open.
  auto& shade = window.AddComponent<engine::Image>("hud/shade");
  shade.width = 720;
  shade.height = 1280;
  shade.color = engine::Color{0, 0, 0, 0.55f};
  window.AddComponent<engine::Button>();
  engine::Node& dialog = window.AddChild("signInDialog");
  auto& card = dialog.AddComponent<engine::Image>("hud/dialog");
  card.width = 560;
  card.height = 340;
  engine::Node& question = dialog.AddChild("signInText");
  question.localPosition = {0, 60, 0};
  auto& text = question.AddComponent<engine::Text>("Sign in to game services?");
  text.fontSize = 30;
  text.color = engine::Color::Bytes(70, 45, 30);  // dark ink on the light card
  auto button = [this, &dialog](const char* name, float x, const char* sprite, const char* label,
                                bool answer) {
    engine::Node& node = dialog.AddChild(name);
    node.localPosition = {x, -80, 0};
    auto& picture = node.AddComponent<engine::Image>(sprite);
    picture.width = 220;
    picture.height = 80;
    node.AddChild("label").AddComponent<engine::Text>(label).fontSize = 28;
    subscriptions_.push_back(
        node.AddComponent<engine::Button>().OnClick().Subscribe([this, answer] { Answer(answer); }));
  };
  button("signInBtn", -130, "button/yellow", "Sign in", true);
  button("signInCancelBtn", 130, "button/grey", "Cancel", false);
}

SignInWindow::~SignInWindow() {
  Close();
}

void SignInWindow::Answer(bool signIn) {
  if (*node_ == nullptr) return;
  Close();
  if (auto onAnswer = std::move(onAnswer_)) onAnswer(signIn);
}

void SignInWindow::Close() {
  subscriptions_.clear();
  engine::Node* node = std::exchange(*node_, nullptr);
  if (node != nullptr && !node->destroyed()) node->Destroy();
}

}  // namespace platform

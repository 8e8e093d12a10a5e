#pragma once
// The link button of the options panel with its state line and check mark: a click asks for linking
// (sign-in, then the choice) or, while linking is asked for, stops it. It lives with the options panel
// for the whole run and shows "linked" only while linking is asked for and the player is signed in.

#include "engine/scene/behaviour.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

class LinkAccountButtonView : public engine::Behaviour {
 public:
  static inline LinkAccountButtonView* Instance = nullptr;

  LinkAccountButtonView();
  ~LinkAccountButtonView() override;

  // Scene references.
  engine::Button* button = nullptr;
  engine::Node* checkMark = nullptr;
  engine::Text* stateText = nullptr;
  engine::Text* buttonText = nullptr;
  engine::Image* icon = nullptr;

  void Start() override;
  void OnEnable() override;
  void Inspect(engine::Inspector& inspector) const override;

  void UpdateUI();
  void OnLinkButtonClick();

 private:
  void ShowUnlinked();
  bool started_ = false;
};

}  // namespace game

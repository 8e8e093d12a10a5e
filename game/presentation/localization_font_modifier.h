#pragma once
// Gives its label the font that covers the saved language's script, at start and after every change of
// language.

#include "engine/scene/behaviour.h"

namespace game {

class LocalizationFontModifier : public engine::Behaviour {
 public:
  void Start() override;
  void Apply();
};

}  // namespace game

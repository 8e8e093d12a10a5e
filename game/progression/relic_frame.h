#pragma once
// One relic of the relic list: its icon (dark until the first copy), level, spare copies, what its
// level gives, and the refine button that trades a spare copy for a chance at the next level.

#include "engine/scene/behaviour.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class RefineButton;
class RelicSetting;

class RelicFrame : public engine::Behaviour {
 public:
  RelicSetting* setting = nullptr;
  RefineButton* refineBtn = nullptr;
  engine::Image* icon = nullptr;
  engine::Text* quantity = nullptr;
  engine::Text* level = nullptr;
  engine::Text* infos = nullptr;

  void Init();
  void UpdateUI();
  void OnRefineClick();
  void Inspect(engine::Inspector& inspector) const override;
};

}  // namespace game

#pragma once
// One row of the weapon or costume list: the rank's icon on its colour, its name, the copies owned, what
// it gives, and its equip and combine buttons. A rank not owned yet shows greyed out with "?" for its
// effect. The rows hold no state: every refresh reads the save through their setting.

#include <string>

#include "engine/scene/behaviour.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class CombineButton;
class EquipButton;
class ItemSetting;

class ItemFrame : public engine::Behaviour {
 public:
  EquipButton* equipBtn = nullptr;
  CombineButton* combineBtn = nullptr;
  engine::Image* icon = nullptr;
  engine::Image* backgroundImage = nullptr;
  engine::Text* quantity = nullptr;
  engine::Text* rank = nullptr;
  engine::Text* infos = nullptr;

  // Once, at the items' start-up: the buttons' clicks run this frame's actions.
  void Init();
  virtual void UpdateUI() {}
  virtual void OnEquipClick() {}
  virtual void OnCombineClick() {}
  // The not-owned look: black icon, grey frame and rank, "?" for the effect.
  void GreyOutFrame();

  // A buff in the frame's text: "4.6", "12,966.8" below 10000, the big-number form from there.
  static std::string BuffText(float buff);

 protected:
  // The shared part of a refresh: icon, rank, count, buttons, the owned or greyed-out look.
  void ShowSetting(const ItemSetting& setting, bool hasNextRank, const std::string& info);
};

}  // namespace game

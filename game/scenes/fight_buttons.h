#pragma once
// The two fight buttons over the bottom menu: attack at the right, parry at the left, each with the
// layer that darkens it while disabled and the bouncing hint the tutorial points with.

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace game {

class AttackButton;
class ParryButton;

struct FightButtons {
  engine::Button* attackBtn;
  engine::Button* parryBtn;
  AttackButton* attack;
  ParryButton* parry;
};

FightButtons BuildFightButtons(engine::Node& canvas);

}  // namespace game

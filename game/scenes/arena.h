#pragma once
// The arena: the stage's background, the two fighters with their animators and the flags their clips
// set, and the wind-up warning the opponent shows before a blow.

#include <memory>

namespace engine {
class Animator;
class FighterLook;
class Node;
}  // namespace engine

namespace game {

class AnimEventManager;
class BgManager;
struct GameContent;

struct Fighter {
  engine::Animator* animator;
  AnimEventManager* flags;
  engine::FighterLook* look;
};

struct Arena {
  engine::Node* node;
  Fighter player;
  Fighter opponent;
};

// The background manager goes under `root`, the arena's drawn nodes under its own node there.
Arena BuildArena(engine::Node& root, const GameContent& content);

// The burst by the opponent's head and the halo round the parry button; hidden until a wind-up.
engine::Node& BuildWindUpWarning(engine::Node& arena);

}  // namespace game

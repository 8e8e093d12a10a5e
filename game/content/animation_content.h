#pragma once
// The fighters' animation as shipped in content/animations.json: the state graph, clips, events and
// poses of the player's fighter and of the opponent's. Read once at start; the scenes hand the two
// controllers to the fighters' animators. A missing or malformed file stops start-up with a message
// naming it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/anim/animator_controller.h"

namespace game {

class AnimationContent {
 public:
  static constexpr const char* kFile = "animations.json";

  // Null with `error` naming the file and what is wrong in it.
  static std::optional<AnimationContent> Load(std::string& error);
  // The same from a text; `path` names it in the message.
  static std::optional<AnimationContent> Parse(std::string_view text, std::string_view path,
                                               std::string& error);

  std::shared_ptr<const engine::AnimatorController> player;
  std::shared_ptr<const engine::AnimatorController> opponent;
};

}  // namespace game

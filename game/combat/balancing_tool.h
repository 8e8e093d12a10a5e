#pragma once
// Publishes the one balancing configuration of the game scene, so that the roster, the player's
// formulas, the upgrades, the item buffs and the opponent's behaviour all read the same tuning numbers.
// Also reads content/balancing.json into a BalancingConfig, strictly, since a typo there would detune
// the whole game without a word.

#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/behaviour.h"
#include "game/combat/balancing_config.h"

namespace game {

class BalancingTool : public engine::Behaviour {
 public:
  static inline BalancingTool* Instance = nullptr;
  static constexpr std::string_view kFile = "balancing.json";

  BalancingTool();
  ~BalancingTool() override;

  // Handed by the scene builder; the configuration is owned by the game's content and outlives the scene.
  const BalancingConfig* config = nullptr;
  const BalancingConfig* Config() const { return config; }
  // The scene's configuration, or the built-in values when no tool (or no configuration) is in the scene.
  static const BalancingConfig& Current();

  // Reports a scene built without a configuration; readers then have nothing to read.
  void Awake() override;
  void Inspect(engine::Inspector& inspector) const override;

  // content/balancing.json over the built-in values. Null with `error` naming the file when it is
  // missing, not a JSON object, or holds a field this game does not know or a value of the wrong kind.
  static std::optional<BalancingConfig> LoadConfig(std::string& error);
  // The same rules on a text already read; `fileName` is what the error names.
  static std::optional<BalancingConfig> ParseConfig(std::string_view text, std::string_view fileName,
                                                    std::string& error);
};

}  // namespace game

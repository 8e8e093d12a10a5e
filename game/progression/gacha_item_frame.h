#pragma once
// One tile of the gacha result grid: the drawn item's icon on its rank colour and its rank name, under
// a cover that lifts when the tile reveals itself. Creating the tile also gives the item to the player.

#include "engine/scene/behaviour.h"
#include "game/progression/gacha_type.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

class GachaParticleManager;

class GachaItemFrame : public engine::Behaviour {
 public:
  // The cover rolls for this long before the item shows.
  static constexpr double kRollSeconds = 0.3;

  engine::Image* itemImage = nullptr;
  engine::Image* backgroundImage = nullptr;
  engine::Node* lockImage = nullptr;
  engine::Text* rankText = nullptr;
  GachaParticleManager* particleManager = nullptr;

  // Fills the tile with item `id` of the box and adds it to the inventory. A type that names no box
  // logs an error and grants nothing (false).
  bool Create(GachaType gachaType, int id);
  // The tile's animation: after `delay` the cover rolls, then the item shows with its sounds and burst.
  void Reveal(double delay);
  bool revealed() const { return revealed_; }
  GachaType type() const { return type_; }
  int id() const { return id_; }

  void Inspect(engine::Inspector& inspector) const override;

 private:
  GachaType type_ = GachaType::Weapon;
  int id_ = -1;
  bool revealed_ = false;
};

}  // namespace game

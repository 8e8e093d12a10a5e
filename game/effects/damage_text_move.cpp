#include "game/effects/damage_text_move.h"

#include <algorithm>

#include "engine/physics/body2d.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "game/combat/arena_unit.h"

namespace game {

void DamageTextMove::OnEnable() {
  if (rb != nullptr) rb->AddImpulse({0, 5 * kArenaUnit});
  _alpha = 0;
  CancelInvoke("Deactivate");
  Invoke("Deactivate", kLifeSeconds, [this] { node().SetActive(false); });
}

void DamageTextMove::Update(float dt) {
  // The step grows each frame, so the number fades slowly at first and quickly at the end.
  _alpha -= 0.05f * dt;
  if (_damageText != nullptr) _damageText->color.a = std::max(0.0f, _damageText->color.a + _alpha);
}

}  // namespace game

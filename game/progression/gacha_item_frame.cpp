/*
 * Turns one drawn id into an owned item and a covered tile, then uncovers the tile on a timer.
 * Create comes first: it checks the box type, grants the item and fills the images while the cover
 * is on. Reveal only schedules effects and lifts the cover, so the player already owns the item if
 * the tile is destroyed before it turns.
 */
#include "game/progression/gacha_item_frame.h"

#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/progression/gacha_particle_manager.h"
#include "game/progression/item_manager.h"
#include "game/progression/item_rank.h"

namespace game {

bool GachaItemFrame::Create(GachaType gachaType, int id) {
  ItemManager* items = ItemManager::Instance;
  if (!IsKnownGachaType(gachaType)) {
    engine::Log::Error("[GachaItemFrame] gachaType {} names no box; nothing is granted",
                       static_cast<int>(gachaType));
    return false;
  }
  // Both refusals come before any field is written, so a refused tile keeps its previous type and
  // id.
  if (items == nullptr) return false;
  type_ = gachaType;
  id_ = id;
  revealed_ = false;
  std::string icon;
  engine::Color background = engine::Color::White();
  std::string rank;
  switch (gachaType) {
    // Relics have no rank: the rank text stays empty and the background white. For weapons and
    // costumes the id doubles as the rank, so it picks the name and the colour as well as the
    // icon.
    case GachaType::Relic:
      icon = items->GetRelicSettingByID(id).icon;
      items->AddRelic(id);
      break;
    case GachaType::Costume:
      icon = items->GetCostumeSettingByID(id).icon;
      rank = ItemRankName(id);
      background = items->GetColorByRank(id);
      items->AddCostume(id);
      break;
    case GachaType::Weapon:
      icon = items->GetWeaponSettingByID(id).icon;
      rank = ItemRankName(id);
      background = items->GetColorByRank(id);
      items->AddWeapon(id);
      break;
  }
  if (itemImage != nullptr) itemImage->spriteId = icon;
  if (backgroundImage != nullptr) backgroundImage->color = background;
  if (rankText != nullptr) rankText->text = rank;
  // The cover goes on last and unconditionally, which hides the result until Reveal's second step.
  if (lockImage != nullptr) lockImage->SetActive(true);
  return true;
}

// The fourth tile of a small pack gets a delay of 0.36 s: it starts to roll then and shows its
// item at 0.66 s.
void GachaItemFrame::Reveal(double delay) {
  Invoke("GachaRoll", delay, [this] {
    if (particleManager != nullptr) particleManager->GachaRollEfxOn();
  });
  Invoke("GachaResult", delay + kRollSeconds, [this] {
    // Set together with lifting the cover, so revealed() turns true only once the item can be
    // seen.
    revealed_ = true;
    if (lockImage != nullptr) lockImage->SetActive(false);
    if (particleManager != nullptr) {
      particleManager->ParticleOn();
      particleManager->GachaResultEfxOn();
    }
  });
}

void GachaItemFrame::Inspect(engine::Inspector& inspector) const {
  inspector.Field("type", std::string(GachaTypeName(type_)));
  inspector.Field("id", id_);
  if (type_ != GachaType::Relic) inspector.Field("rank", std::string(ItemRankName(id_)));
  inspector.Field("revealed", revealed_);
  inspector.Field("burst", particleManager != nullptr && particleManager->isParticle);
}

}  // namespace game

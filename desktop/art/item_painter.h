#pragma once
// The items' pictures: icon frames in the rank's colour, swords and chest pieces by rank family, relics,
// coins, gems and chests. The fighters wear the same swords and chest pieces as the icons show.

#include "desktop/art/canvas.h"
#include "engine/ui/color.h"

namespace desktop {

// What a costume rank is made of: the main material, its trim and a gem colour.
struct CostumeStyle {
  engine::Color main, trim, gem;
};
CostumeStyle CostumeOf(int rank, engine::Color rankColor);

// The rounded card behind an item, lit from above, in the rank's colour.
void IconFrame(Canvas& c, engine::Color background);
// A sword of `rank` whose guard sits near (cx, cy), `size` pixels long, pointing `angleDeg` degrees
// counter-clockwise from +x.
void PaintSword(Canvas& c, int rank, float cx, float cy, float size, float angleDeg);
// The chest piece of a costume in a `w` x `h` box at (x, y): with sleeves for the icons, without for
// the fighters' torsos.
void PaintChest(Canvas& c, int rank, engine::Color rankColor, float x, float y, float w, float h,
                bool sleeves);
void PaintRelic(Canvas& c, int relic);
void PaintCoin(Canvas& c);
void PaintGem(Canvas& c, engine::Color hue);
void PaintTreasureChest(Canvas& c);

}  // namespace desktop

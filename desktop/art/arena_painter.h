#pragma once
// The grounds of the eight stages: sky, far land, the stands with their crowd, the arena's wall and the
// sand floor, in each stage's palette; the fight grounds darker, with torches and more banners.

#include "desktop/art/canvas.h"

namespace desktop {

void PaintBackground(Canvas& c, int stage, bool fight);

}  // namespace desktop

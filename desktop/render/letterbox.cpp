/*
 * Fits the canvas whole by taking the smaller axis ratio as scale and halving the leftover space.
 */
#include "desktop/render/letterbox.h"

#include <algorithm>

namespace desktop {

Letterbox::Letterbox(int width, int height) {
  // At least one pixel keeps scale_ above zero, since ToDesign divides by it.
  const float w = static_cast<float>(std::max(width, 1));
  const float h = static_cast<float>(std::max(height, 1));
  scale_ = std::min(w / kDesignWidth, h / kDesignHeight);
  left_ = (w - kDesignWidth * scale_) / 2;
  top_ = (h - kDesignHeight * scale_) / 2;
}

}  // namespace desktop

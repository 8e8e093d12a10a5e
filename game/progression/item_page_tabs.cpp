/*
 * Switches a paged list by activating one page's node and deactivating the rest, then gives the
 * matching button the selected sprite. The clamped index is kept as the current page.
 */
#include "game/progression/item_page_tabs.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/ui/image.h"

namespace game {

void ItemPageTabs::ShowPage(int page) {
  if (pages.empty()) return;
  // With 5 pages, 7 shows page 4 and -2 shows page 0.
  current_ = std::clamp(page, 0, static_cast<int>(pages.size()) - 1);
  for (size_t i = 0; i < pages.size(); ++i) {
    if (pages[i] != nullptr) pages[i]->SetActive(static_cast<int>(i) == current_);
  }
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i] != nullptr)
      buttons[i]->spriteId = static_cast<int>(i) == current_ ? selectedSprite : unselectedSprite;
  }
}

void ItemPageTabs::SetDot(size_t page, bool lit) {
  if (page < dots.size() && dots[page] != nullptr) dots[page]->SetActive(lit);
}

void ItemPageTabs::Inspect(engine::Inspector& inspector) const {
  inspector.Field("page", current_);
}

}  // namespace game

#pragma once
// The pages of a long item list: thirty ranks do not fit one screen, so the weapon and costume lists
// show six ranks at a time, picked by a row of page buttons that name their ranks ("E-AA"). Opening
// the list shows the page of the equipped item.

#include <string>
#include <vector>

#include "engine/scene/behaviour.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

namespace game {

class ItemPageTabs : public engine::Behaviour {
 public:
  static constexpr int kPerPage = 6;

  // Scene references: the pages in order and their buttons' images.
  std::vector<engine::Node*> pages;
  std::vector<engine::Image*> buttons;
  // A dot on each page button, lit while a rank of that page can be combined.
  std::vector<engine::Node*> dots;
  std::string selectedSprite = "item/page_selected", unselectedSprite = "item/page_unselected";

  void ShowPage(int page);
  // The page holding entry `index` of the list.
  void ShowPageOf(int index) { ShowPage(index / kPerPage); }
  int current() const { return current_; }
  // Lights the dot of every page holding an entry for which `combinable(index)` holds.
  template <typename Predicate>
  void MarkPages(int count, Predicate combinable) {
    for (size_t page = 0; page < dots.size(); ++page) {
      bool lit = false;
      for (int i = static_cast<int>(page) * kPerPage; i < count && i < static_cast<int>(page + 1) * kPerPage;
           ++i)
        lit = lit || combinable(i);
      SetDot(page, lit);
    }
  }
  void Inspect(engine::Inspector& inspector) const override;

 private:
  void SetDot(size_t page, bool lit);
  int current_ = 0;
};

}  // namespace game

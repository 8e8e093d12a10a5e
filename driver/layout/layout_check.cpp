#include "driver/layout/layout_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "driver/layout/text_layout.h"
#include "engine/anim/animator.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/draw_order.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_targets.h"
#include "engine/ui/text.h"

namespace game {
namespace {

constexpr float kHalfWidth = 360, kHalfHeight = 640;
// Rounding of positions and glyph extents: less than this is nothing a reader sees.
constexpr float kTolerance = 1;

bool Overlap(float l1, float b1, float r1, float t1, float l2, float b2, float r2, float t2) {
  return std::min(r1, r2) - std::max(l1, l2) > kTolerance && std::min(t1, t2) - std::max(b1, b2) > kTolerance;
}

bool Within(const engine::Node& node, const engine::Node& ancestor) {
  for (const engine::Node* at = &node; at != nullptr; at = at->parent()) {
    if (at == &ancestor) return true;
  }
  return false;
}

// Related nodes are one control: a button and the pictures and labels on it.
bool Related(const engine::Node& a, const engine::Node& b) {
  return Within(a, b) || Within(b, a);
}

std::string Short(std::string_view text) {
  std::string shown(text.substr(0, 60));
  if (text.size() > 60) shown += "...";
  return shown;
}

const engine::Button* OwningButton(const engine::Node& node) {
  for (const engine::Node* at = &node; at != nullptr; at = at->parent()) {
    if (const auto* button = at->GetComponent<engine::Button>()) return button;
  }
  return nullptr;
}

// A window (a node that starts a layer of its own) that is itself a control, such as a pop-up closed by a
// tap beside its card: a modal cover of what lies under it.
bool IsWindow(const engine::PointerArea& area) {
  return area.node->GetComponent<engine::ScreenLayer>() != nullptr;
}

struct Control {
  const engine::PointerArea* area;
  size_t drawIndex;  // among the drawn elements: what was drawn after it
};

}  // namespace

void LayoutCheck::CheckLayerOrder(std::span<const DrawnElement> drawn, std::vector<LayoutProblem>& problems) {
  for (size_t i = 0; i < drawn.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      const DrawnElement& low = drawn[i];
      const DrawnElement& high = drawn[j];
      if (static_cast<int>(low.layer) >= static_cast<int>(high.layer)) continue;
      if (!Overlap(low.left, low.bottom, low.right, low.top, high.left, high.bottom, high.right, high.top))
        continue;
      problems.push_back({low.node->Path(), "layer-order",
                          fmt::format("{} element drawn over {} element {}", engine::LayerName(low.layer),
                                      engine::LayerName(high.layer), high.node->Path())});
      break;
    }
  }
}

std::vector<LayoutProblem> LayoutCheck::Run(engine::Engine& engine) {
  std::vector<LayoutProblem> problems;
  std::vector<DrawnElement> drawn;
  std::vector<bool> pictures;  // drawn[i] is an image (not a label)

  engine::VisitInDrawOrder(engine, [&](const engine::Node& node, const engine::DrawPlace& place) {
    const engine::Vec3 at = place.Shown();
    auto add = [&](float left, float bottom, float right, float top, bool picture) {
      drawn.push_back({&node, place.layer, left, bottom, right, top});
      pictures.push_back(picture);
      // The arena is a world larger than the canvas (it shakes); only what sits on the canvas must fit.
      if (place.inArena) return;
      if (left < -kHalfWidth - kTolerance || right > kHalfWidth + kTolerance ||
          bottom < -kHalfHeight - kTolerance || top > kHalfHeight + kTolerance) {
        problems.push_back(
            {node.Path(), "off-canvas",
             fmt::format("spans x {:.0f} to {:.0f}, y {:.0f} to {:.0f} of a canvas of +-360, +-640", left,
                         right, bottom, top)});
      }
    };
    if (const auto* image = node.GetComponent<engine::Image>()) {
      if (!image->spriteId.empty() && image->color.a > 0) {
        const float w = image->width * std::abs(place.scale.x), h = image->height * std::abs(place.scale.y);
        add(at.x - w / 2, at.y - h / 2, at.x + w / 2, at.y + h / 2, true);
      }
    }
    if (const auto* label = node.GetComponent<engine::Text>()) {
      if (label->text.empty() || label->color.a <= 0) return;
      const TextRequest request = LabelRequest(*label, defaultRole_, place.scale.x, place.scale.y, 1);
      const TextExtent extent = layout_.Measure(request);
      if (request.size < kMinimumTextSize - 0.01f) {
        problems.push_back({node.Path(), "text-small",
                            fmt::format("\"{}\" at {:.1f}, below {:.0f}", Short(label->text), request.size,
                                        kMinimumTextSize)});
      }
      if (extent.ellipsized) {
        problems.push_back({node.Path(), "text-cut",
                            fmt::format("\"{}\" does not fit {} line(s) of {:.0f}", Short(label->text),
                                        request.maxLines, request.width)});
      }
      const float w = extent.width, h = extent.height;
      const float left = request.align < 0 ? at.x : request.align > 0 ? at.x - w : at.x - w / 2;
      add(left, at.y - h / 2, left + w, at.y + h / 2, false);
    }
  });
  CheckLayerOrder(drawn, problems);

  // The controls a finger can reach at their centre. One behind a window's cover is out of play, not
  // overlapped.
  engine::PointerTargets targets;
  targets.Collect(engine);
  const auto& areas = targets.areas();
  std::vector<Control> controls;
  for (const engine::PointerArea& area : areas) {
    const bool control =
        (area.button != nullptr && !area.blocks && area.button->interactable) || area.slider != nullptr;
    if (!control) continue;
    bool behindCover = false;
    for (size_t k = static_cast<size_t>(&area - areas.data()) + 1; k < areas.size() && !behindCover; ++k) {
      const engine::PointerArea& over = areas[k];
      const bool ownCover = area.button != nullptr && over.button == area.button;
      behindCover = (over.blocks || IsWindow(over)) && !ownCover && !Within(*area.node, *over.node) &&
                    over.Contains(area.centreX(), area.centreY());
    }
    if (behindCover) continue;
    size_t index = drawn.size();
    for (size_t i = 0; i < drawn.size(); ++i) {
      if (drawn[i].node == area.node) index = i;
    }
    controls.push_back({&area, index});
  }
  for (size_t i = 0; i < controls.size(); ++i) {
    const engine::PointerArea& a = *controls[i].area;
    for (size_t j = i + 1; j < controls.size(); ++j) {
      const engine::PointerArea& b = *controls[j].area;
      if (!Overlap(a.left, a.bottom, a.right, a.top, b.left, b.bottom, b.right, b.top)) continue;
      // A window that answers taps itself is the cover of its own controls.
      if ((IsWindow(a) && Within(*b.node, *a.node)) || (IsWindow(b) && Within(*a.node, *b.node))) continue;
      problems.push_back({a.node->Path(), "overlap", fmt::format("overlaps the control {}", b.node->Path())});
    }
    // A control laid over a picture or label of its own layer that is none of its own, such as a button
    // over a bar of the HUD or over the version line: it is partly hidden, and a tap meant for it lands
    // on the control.
    // A picture that holds the whole control is its background; one outside the window card the control
    // sits on is behind that window.
    const engine::Node* card = nullptr;
    for (const engine::Node* at = a.node->parent(); at != nullptr && card == nullptr; at = at->parent()) {
      const auto* image = at->GetComponent<engine::Image>();
      if (image != nullptr && image->raycastTarget) card = at;
      for (const auto& child : at->children()) {
        const auto* cover = child->GetComponent<engine::Image>();
        if (card == nullptr && cover != nullptr && cover->raycastTarget && cover->spriteId.empty() &&
            child->activeSelf())
          card = at;  // a window with a modal cover
      }
    }
    for (size_t k = 0; k < controls[i].drawIndex && k < drawn.size(); ++k) {
      const DrawnElement& under = drawn[k];
      if (under.layer != a.layer || Related(*under.node, *a.node)) continue;
      if (card != nullptr && !Within(*under.node, *card)) continue;
      if (under.left <= a.left + kTolerance && under.right >= a.right - kTolerance &&
          under.bottom <= a.bottom + kTolerance && under.top >= a.top - kTolerance)
        continue;
      if (OwningButton(*under.node) != nullptr) continue;  // another control: an overlap, found above
      const auto* image = under.node->GetComponent<engine::Image>();
      if (image != nullptr && image->raycastTarget) continue;  // a window's card, a lock: meant to be under
      if (!Overlap(a.left, a.bottom, a.right, a.top, under.left, under.bottom, under.right, under.top))
        continue;
      problems.push_back(
          {a.node->Path(), "overlap", fmt::format("lies over the picture {}", under.node->Path())});
      break;
    }
    // A picture drawn over the control's centre that lets the pointer through: the player sees
    // something else where the tap lands.
    const float cx = a.centreX(), cy = a.centreY();
    for (size_t k = controls[i].drawIndex + 1; k < drawn.size(); ++k) {
      const DrawnElement& over = drawn[k];
      if (!pictures[k] || Related(*over.node, *a.node)) continue;
      if (cx < over.left || cx > over.right || cy < over.bottom || cy > over.top) continue;
      const auto* image = over.node->GetComponent<engine::Image>();
      if (image != nullptr && image->raycastTarget) continue;  // a cover: the control is out of reach
      if (OwningButton(*over.node) != nullptr) continue;       // another control: an overlap, found above
      problems.push_back({a.node->Path(), "covered", fmt::format("hidden under {}", over.node->Path())});
      break;
    }
  }
  return problems;
}

}  // namespace game

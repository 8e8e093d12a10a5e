#include "engine/ui/draw_order.h"

#include <algorithm>
#include <vector>

#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace engine {

std::string_view LayerName(Layer layer) {
  switch (layer) {
    case Layer::Arena:
      return "arena";
    case Layer::Hud:
      return "hud";
    case Layer::Panel:
      return "panel";
    case Layer::Dialog:
      return "dialog";
    case Layer::Toast:
      return "toast";
  }
  return "hud";
}

namespace {

// A subtree that starts a layer of its own: drawn with its layer, not where it sits in the tree.
struct Segment {
  const Node* node;
  DrawPlace parent;  // where its parent is
  Layer layer;
};

class Walker {
 public:
  explicit Walker(const std::function<void(const Node&, const DrawPlace&)>& visit) : visit_(visit) {}

  void AddRoot(const Node& root) {
    segments_.push_back({&root, DrawPlace{}, Place(root, DrawPlace{}).layer});
  }

  void Run() {
    // Finding a segment while walking another adds it to the list; sorting then draws every layer in
    // turn. Segments of a lower layer found inside a higher one still go down with their layer.
    for (size_t i = 0; i < segments_.size(); ++i) {
      const Segment segment = segments_[i];  // a copy: collecting grows the list
      Collect(*segment.node, segment.parent, true);
    }
    std::vector<Segment> sorted = segments_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Segment& a, const Segment& b) {
      return static_cast<int>(a.layer) < static_cast<int>(b.layer);
    });
    for (const Segment& segment : sorted) Visit(*segment.node, segment.parent, true);
  }

 private:
  static bool Shown(const Node& node) { return node.activeSelf() && !node.destroyed(); }

  static DrawPlace Place(const Node& node, const DrawPlace& parent) {
    DrawPlace place = parent;
    place.position = parent.position + parent.scale.Scale(node.localPosition);
    place.scale = parent.scale.Scale(node.localScale);
    if (const auto* own = node.GetComponent<ScreenLayer>()) place.layer = own->layer;
    // The camera's shake moves the arena only; the HUD stays still. A camera moved right shows the
    // world moved left.
    if (!place.inArena && node.name() == "Arena" && node.parent() != nullptr &&
        node.parent()->parent() == nullptr) {
      place.inArena = true;
      if (node.GetComponent<ScreenLayer>() == nullptr) place.layer = Layer::Arena;
      if (const Node* camera = node.parent()->FindChild("MainCamera"))
        place.shift = place.shift - camera->localPosition;
    }
    return place;
  }

  // Finds the segments below `node` (itself excluded unless it heads the walk).
  void Collect(const Node& node, const DrawPlace& parent, bool head) {
    if (!Shown(node)) return;
    const DrawPlace place = Place(node, parent);
    if (!head && place.layer != parent.layer) {
      segments_.push_back({&node, parent, place.layer});
      return;
    }
    for (const auto& child : node.children()) Collect(*child, place, false);
  }

  void Visit(const Node& node, const DrawPlace& parent, bool head) {
    if (!Shown(node)) return;
    const DrawPlace place = Place(node, parent);
    if (!head && place.layer != parent.layer) return;  // drawn with its own layer
    visit_(node, place);
    for (const auto& child : node.children()) Visit(*child, place, false);
  }

  const std::function<void(const Node&, const DrawPlace&)>& visit_;
  std::vector<Segment> segments_;
};

}  // namespace

void VisitInDrawOrder(Engine& engine, const std::function<void(const Node&, const DrawPlace&)>& visit) {
  Walker walker(visit);
  if (Scene* scene = engine.activeScene()) walker.AddRoot(scene->root());
  walker.AddRoot(engine.persistentRoot());
  walker.Run();
}

}  // namespace engine

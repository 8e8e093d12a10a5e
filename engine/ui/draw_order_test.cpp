#include "engine/ui/draw_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_targets.h"

namespace engine {
namespace {

// The tree in the order builders happened to make it: a toast first, a panel, then HUD buttons, then
// pick-ups of the arena, with a dialog left inside the panel and a spark left inside the dialog. The
// screen shows them layer by layer all the same, and the pointer sees the same covers.
TEST(DrawOrderTest, LayersDrawInTurnWhereverTheirNodesSitInTheTree) {
  Engine engine;
  Button* hudButton = nullptr;
  Button* dialogButton = nullptr;
  engine.RegisterScene(0, "Game", [&](Scene& scene) {
    Node& canvas = scene.root().AddChild("Canvas");
    canvas.AddChild("toast").AddComponent<ScreenLayer>(Layer::Toast);
    Node& panel = canvas.AddChild("panel");
    panel.AddComponent<ScreenLayer>(Layer::Panel);
    auto& card = panel.AddComponent<Image>("hud/panel");
    card.width = card.height = 400;
    card.raycastTarget = true;
    Node& dialog = panel.AddChild("dialog");
    dialog.AddComponent<ScreenLayer>(Layer::Dialog);
    dialog.localPosition = {100, 0, 0};
    Node& answer = dialog.AddChild("answer");
    dialogButton = &answer.AddComponent<Button>();
    Node& spark = dialog.AddChild("spark");
    spark.AddComponent<ScreenLayer>(Layer::Arena);
    panel.AddChild("row");
    Node& gear = canvas.AddChild("gear");
    gear.localPosition = {0, 100, 0};
    hudButton = &gear.AddComponent<Button>();
    Node& coins = canvas.AddChild("coins");
    coins.AddComponent<ScreenLayer>(Layer::Arena);
    Node& hidden = canvas.AddChild("hidden");
    hidden.AddComponent<ScreenLayer>(Layer::Toast);
    hidden.SetActive(false);
    scene.root().AddChild("Arena").AddChild("Player");
  });
  engine.LoadScene(0);

  std::vector<std::string> order;
  std::vector<Layer> layers;
  VisitInDrawOrder(engine, [&](const Node& node, const DrawPlace& place) {
    order.push_back(node.name());
    layers.push_back(place.layer);
    if (node.name() == "answer") {
      EXPECT_FLOAT_EQ(place.position.x, 100);  // places still come down the tree
    }
    if (node.name() == "Player") {
      EXPECT_TRUE(place.inArena);
    }
  });
  // The arena's pieces in the order they were found (the spark only once the panel was walked), the
  // HUD of the scene and of the objects that outlive it, then each window layer.
  const std::vector<std::string> expected = {"coins",  "Arena",  "Player",     "spark", "Game",
                                             "Canvas", "gear",   "Persistent", "panel", "row",
                                             "dialog", "answer", "toast"};
  EXPECT_EQ(order, expected);
  for (size_t i = 1; i < layers.size(); ++i) {
    EXPECT_LE(static_cast<int>(layers[i - 1]), static_cast<int>(layers[i])) << order[i];
  }

  // The HUD button sits after the panel in the tree but under it on screen: the card covers it. The
  // dialog's button, deeper in the tree than the card, is above it.
  PointerTargets targets;
  targets.Collect(engine);
  const PointerArea* cover = nullptr;
  EXPECT_FALSE(ReachesCentre(targets.areas(), hudButton, &cover));
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->node->name(), "panel");
  EXPECT_TRUE(ReachesCentre(targets.areas(), dialogButton, nullptr));
  ASSERT_NE(AreaOf(targets.areas(), dialogButton), nullptr);
  EXPECT_EQ(AreaOf(targets.areas(), dialogButton)->layer, Layer::Dialog);
}

}  // namespace
}  // namespace engine

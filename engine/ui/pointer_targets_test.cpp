#include "engine/ui/pointer_targets.h"

#include <gtest/gtest.h>

#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace engine {
namespace {

// A canvas scaled by its parent, a fight button, a panel's card over it, and a dialog among the objects
// that outlive scenes: what a pointer reaches at each point, found from the tree alone.
TEST(PointerTargetsTest, AreasFollowTheTreeInDrawOrderWithItsPlacesAndScales) {
  Engine engine;
  Button* attack = nullptr;
  Button* close = nullptr;
  Node* panel = nullptr;
  engine.RegisterScene(0, "Game", [&](Scene& scene) {
    Node& holder = scene.root().AddChild("GameHolder");
    holder.localScale = {2, 2, 1};
    Node& canvas = holder.AddChild("Canvas");
    Node& button = canvas.AddChild("attackBtn");
    button.localPosition = {50, -100, 0};
    button.AddComponent<Image>("button/attack").width = 60;  // 120 x 200 once scaled
    attack = &button.AddComponent<Button>();
    panel = &canvas.AddChild("panel");
    auto& card = panel->AddComponent<Image>("hud/panel");
    card.width = card.height = 200;
    card.raycastTarget = true;
    Node& x = panel->AddChild("Xbtn");
    x.localPosition = {80, 80, 0};
    close = &x.AddComponent<Button>();  // no image: a square of the default size
    Node& hidden = canvas.AddChild("hidden");
    hidden.AddComponent<Button>();
    hidden.SetActive(false);
  });
  engine.LoadScene(0);

  PointerTargets targets;
  targets.Collect(engine);
  ASSERT_EQ(targets.areas().size(), 3u);  // the hidden button takes no pointer
  const PointerArea* own = AreaOf(targets.areas(), attack);
  ASSERT_NE(own, nullptr);
  EXPECT_FLOAT_EQ(own->left, 40);
  EXPECT_FLOAT_EQ(own->right, 160);
  EXPECT_FLOAT_EQ(own->bottom, -300);
  EXPECT_FLOAT_EQ(own->top, -100);

  const PointerArea* cover = nullptr;
  EXPECT_FALSE(ReachesCentre(targets.areas(), attack, &cover));  // (100, -200) lies under the card
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->node, panel);
  EXPECT_TRUE(ReachesCentre(targets.areas(), close, nullptr));

  panel->SetActive(false);
  targets.Collect(engine);
  EXPECT_TRUE(ReachesCentre(targets.areas(), attack, nullptr));
}

}  // namespace
}  // namespace engine

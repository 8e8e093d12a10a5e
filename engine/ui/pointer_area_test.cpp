#include "engine/ui/pointer_area.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"

namespace engine {
namespace {

TEST(PointerAreaTest, TheLastDrawnUsableAreaUnderThePointerWins) {
  Button background, covered, disabled;
  disabled.interactable = false;
  Slider slider;
  slider.minValue = 0;
  slider.maxValue = 10;
  // In draw order: a full-screen button, a button over its middle, a disabled one over that, a slider.
  const std::vector<PointerArea> areas = {
      {&background, nullptr, -360, -640, 360, 640},
      {&covered, nullptr, -100, -100, 100, 100},
      {&disabled, nullptr, -50, -50, 50, 50},
      {nullptr, &slider, 200, 300, 300, 320},
  };
  struct Case {
    float x, y;
    const void* expected;
  } cases[] = {
      {0, 0, &covered},       // the disabled button on top lets the tap through
      {90, 90, &covered},     // inside the covering button only
      {100, 100, &covered},   // edges belong to the area
      {150, 0, &background},  // outside the smaller ones
      {250, 310, &slider},    // the slider takes drags
      {400, 0, nullptr},      // in the bars beside the canvas
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
    const PointerArea* hit = TopmostAt(areas, c.x, c.y);
    const void* target = hit == nullptr           ? nullptr
                         : hit->button != nullptr ? static_cast<const void*>(hit->button)
                                                  : static_cast<const void*>(hit->slider);
    EXPECT_EQ(target, c.expected);
  }
  // A disabled slider lets the pointer reach what lies under it.
  slider.interactable = false;
  const PointerArea* under = TopmostAt(areas, 250, 310);
  ASSERT_NE(under, nullptr);
  EXPECT_EQ(under->button, &background);
}

TEST(PointerAreaTest, AnImageThatTakesThePointerCoversWhatLiesUnderIt) {
  Button attack, close, lockedRow;
  Engine engine;
  const Node& panel = engine.CreateNode("panel");
  const Node& lock = engine.CreateNode("lock");
  // In draw order: the attack button, a panel's card over it with its close button, a row's buy button
  // and the lock over that row, which belongs to no button.
  std::vector<PointerArea> areas = {
      {&attack, nullptr, -100, -100, 100, 100},
      {nullptr, nullptr, -300, -300, 300, 300, true, &panel},
      {&close, nullptr, 250, 250, 290, 290},
      {&lockedRow, nullptr, -200, 150, 0, 200},
      {nullptr, nullptr, -250, 140, 50, 210, true, &lock},
  };
  struct Case {
    float x, y;
    const Button* pressed;
    const Node* cover;
  } cases[] = {
      {0, 0, nullptr, &panel},       // the attack button under the open panel
      {270, 270, &close, nullptr},   // the panel's own button
      {-100, 175, nullptr, &lock},   // the locked row
      {400, 400, nullptr, nullptr},  // beside everything
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
    const PointerArea* hit = TopmostAt(areas, c.x, c.y);
    EXPECT_EQ(hit != nullptr && !hit->blocks ? hit->button : nullptr, c.pressed);
    EXPECT_EQ(hit != nullptr && hit->blocks ? hit->node : nullptr, c.cover);
  }
  const PointerArea* cover = nullptr;
  EXPECT_FALSE(ReachesCentre(areas, &attack, &cover));
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->node, &panel);
  EXPECT_TRUE(ReachesCentre(areas, &close, &cover));
  EXPECT_FALSE(ReachesCentre(areas, &lockedRow, &cover));
  EXPECT_EQ(cover->node, &lock);
  // A panel's card that belongs to a button passes the press to it.
  areas[1].button = &close;
  EXPECT_EQ(TopmostAt(areas, 0, 0)->button, &close);
}

TEST(PointerAreaTest, SliderValueFollowsThePointerAcrossTheTrackClamped) {
  Slider slider;
  slider.minValue = -1;
  slider.maxValue = 3;
  const PointerArea track{nullptr, &slider, 100, 0, 300, 20};
  struct Case {
    float x, value;
  } cases[] = {{100, -1}, {200, 1}, {300, 3}, {50, -1}, {1000, 3}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(SliderValueAt(track, c.x), c.value) << c.x;
  const PointerArea flat{nullptr, &slider, 100, 0, 100, 20};
  EXPECT_FLOAT_EQ(SliderValueAt(flat, 100), -1);
}

}  // namespace
}  // namespace engine

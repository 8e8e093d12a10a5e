#include "desktop/render/letterbox.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

// Whatever the window, the whole canvas shows, centred, and the pointer maps back onto what was drawn.
TEST(LetterboxTest, FitsTheWholeCanvasCentredInAnyWindow) {
  struct Case {
    int width, height;
    float scale, left, top;
  } cases[] = {
      {720, 1280, 1.0f, 0, 0},                            // the design size
      {540, 960, 0.75f, 0, 0},                            // the default window, same shape
      {1920, 1080, 0.84375f, 656.25f, 0},                 // landscape: bars left and right
      {720, 2000, 1.0f, 0, 360},                          // a tall phone: bars above and below
      {1440, 2560, 2.0f, 0, 0},                           // high-DPI output of the design window
      {0, -5, 1.0f / 1280, 0.5f - 720.0f / 1280 / 2, 0},  // a collapsed window stays a valid 1 x 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    const Letterbox box(c.width, c.height);
    EXPECT_FLOAT_EQ(box.scale(), c.scale);
    EXPECT_NEAR(box.left(), c.left, 1e-3);
    EXPECT_NEAR(box.top(), c.top, 1e-3);
    const float w = static_cast<float>(std::max(c.width, 1)), h = static_cast<float>(std::max(c.height, 1));
    EXPECT_LE(box.left() + box.width(), w + 1e-3);
    EXPECT_LE(box.top() + box.height(), h + 1e-3);
  }
}

TEST(LetterboxTest, MapsDesignCornersToTheCanvasAndBack) {
  const Letterbox box(1920, 1080);
  const WindowPoint topLeft = box.ToWindow(-360, 640);
  EXPECT_NEAR(topLeft.x, box.left(), 1e-3);
  EXPECT_NEAR(topLeft.y, 0, 1e-3);
  const WindowPoint bottomRight = box.ToWindow(360, -640);
  EXPECT_NEAR(bottomRight.x, box.left() + box.width(), 1e-3);
  EXPECT_NEAR(bottomRight.y, 1080, 1e-3);
  const WindowPoint centre = box.ToWindow(0, 0);
  EXPECT_NEAR(centre.x, 960, 1e-3);
  EXPECT_NEAR(centre.y, 540, 1e-3);

  // y grows upwards in design units and downwards in the window.
  for (const WindowPoint design : {WindowPoint{0, 0}, WindowPoint{-170, -520}, WindowPoint{310, 600}}) {
    const WindowPoint window = box.ToWindow(design.x, design.y);
    const WindowPoint back = box.ToDesign(window.x, window.y);
    EXPECT_NEAR(back.x, design.x, 1e-3);
    EXPECT_NEAR(back.y, design.y, 1e-3);
  }
  // A click in a bar is outside the canvas.
  const WindowPoint bar = box.ToDesign(100, 540);
  EXPECT_FALSE(box.ContainsDesign(bar.x, bar.y));
  EXPECT_TRUE(box.ContainsDesign(0, 0));
}

}  // namespace
}  // namespace desktop

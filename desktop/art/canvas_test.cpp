#include "desktop/art/canvas.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace desktop {
namespace {

using engine::Color;

// Every shape, large enough that its inside is filled tile by tile without distances: the fill must
// still reach every inside pixel, the outline must ring it, and nothing may leak outside.
TEST(CanvasTest, ShapesFillTheirInsideRingTheirOutlineAndStayWithinTheirEdge) {
  const Color red = Color::Bytes(220, 40, 40), ink = Color::Bytes(20, 20, 30);
  const Paint paint = Paint::Solid(red).Outlined(ink, 3);
  const std::array<engine::Vec2, 5> pentagon = {{{60, 10}, {110, 50}, {90, 110}, {30, 110}, {10, 50}}};
  const struct {
    const char* name;
    std::function<void(Canvas&)> draw;
    int insideX, insideY;    // deep inside
    int edgeX, edgeY;        // in the outline, just outside the shape's edge
    int outsideX, outsideY;  // beyond the outline
  } cases[] = {
      {"circle", [&](Canvas& c) { c.Circle(60, 60, 50, paint); }, 60, 60, 60, 8, 60, 5},
      {"ellipse", [&](Canvas& c) { c.Ellipse(60, 60, 50, 30, paint); }, 60, 60, 60, 28, 60, 24},
      {"round rect", [&](Canvas& c) { c.RoundRect(10, 20, 110, 100, 16, paint); }, 60, 60, 8, 60, 4, 60},
      {"capsule", [&](Canvas& c) { c.Capsule(20, 60, 100, 60, 30, paint); }, 60, 60, 60, 28, 60, 24},
      {"polygon", [&](Canvas& c) { c.Polygon(pentagon, paint); }, 60, 70, 60, 111, 60, 116},
      {"ring", [&](Canvas& c) { c.Ring(60, 60, 20, 50, paint); }, 60, 25, 60, 8, 60, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(120, 120);
    c.draw(canvas);
    EXPECT_EQ(canvas.At(c.insideX, c.insideY).a, 1.0f);
    EXPECT_NEAR(canvas.At(c.insideX, c.insideY).r, red.r, 0.01f);
    const Color edge = canvas.At(c.edgeX, c.edgeY);
    EXPECT_GT(edge.a, 0.9f);
    EXPECT_LT(edge.r, 0.3f) << "the outline's ink";
    EXPECT_EQ(canvas.At(c.outsideX, c.outsideY).a, 0.0f);
    // The row through the inside point is painted without a gap from one edge to the other: no tile
    // of it was skipped.
    int first = -1, last = -1, gaps = 0;
    for (int x = 0; x < 120; ++x) {
      if (canvas.At(x, c.insideY).a > 0) last = x, first = first < 0 ? x : first;
    }
    for (int x = first; x <= last; ++x)
      gaps += canvas.At(x, c.insideY).a < 1 && x > first + 4 && x < last - 4;
    EXPECT_EQ(gaps, 0);
  }
}

TEST(CanvasTest, GradientsRunTopToBottomAndBlendingKeepsStraightColours) {
  constexpr float kByte = 1.5f / 255;  // the surface holds 8 bits a channel
  Canvas canvas(4, 101);
  canvas.FillGradient(Color::Bytes(0, 0, 255), Color::Bytes(255, 0, 0));
  EXPECT_NEAR(canvas.At(2, 0).b, 1.0f, kByte);
  EXPECT_NEAR(canvas.At(2, 100).r, 1.0f, kByte);
  EXPECT_NEAR(canvas.At(2, 50).r, 0.5f, kByte);
  // Half-transparent white over the opaque gradient lightens it and stays opaque.
  canvas.RoundRect(0, 0, 4, 101, 0, Paint::Solid(Color{1, 1, 1, 0.5f}));
  EXPECT_NEAR(canvas.At(2, 0).r, 0.5f, kByte);
  EXPECT_NEAR(canvas.At(2, 0).b, 1.0f, kByte);
  EXPECT_EQ(canvas.At(2, 0).a, 1.0f);
  // Bytes for a texture: straight alpha, rounded.
  Canvas glass(1, 1);
  glass.Circle(0.5f, 0.5f, 5, Paint::Solid(Color{1, 0.5f, 0, 0.5f}));
  const std::vector<uint8_t> pixels = glass.Pixels();
  EXPECT_EQ(pixels, (std::vector<uint8_t>{255, 128, 0, 128}));
}

}  // namespace
}  // namespace desktop

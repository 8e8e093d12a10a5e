#pragma once
// A picture being painted on the CPU before it becomes a texture, with Cairo: paths of lines and Bézier
// curves, rounded rectangles, circles, capsules and polygons with gradient fills and outlines, all
// anti-aliased. Painting on the CPU keeps the art identical on every renderer (software, GL, no render
// targets) and gives every shape soft edges, which SDL's own primitives do not.

#include <SDL.h>

#include <functional>
#include <span>
#include <vector>

#include "engine/math/vector.h"
#include "engine/ui/color.h"

struct _cairo;
struct _cairo_surface;

namespace desktop {

// How a shape is filled: a vertical gradient from `top` to `bottom` over the shape's box, and an outline
// of `outlineWidth` pixels outside the shape (none when 0).
struct Paint {
  engine::Color top = engine::Color::White();
  engine::Color bottom = engine::Color::White();
  engine::Color outline = engine::Color::Black();
  float outlineWidth = 0;

  static Paint Solid(engine::Color c) { return {c, c, engine::Color::Clear(), 0}; }
  static Paint Gradient(engine::Color top, engine::Color bottom) {
    return {top, bottom, engine::Color::Clear(), 0};
  }
  Paint Outlined(engine::Color c, float width) const {
    Paint p = *this;
    p.outline = c;
    p.outlineWidth = width;
    return p;
  }
};

class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }

  // Coordinates are pixels, x right and y down, (0, 0) the top-left corner of the top-left pixel.
  void FillGradient(engine::Color top, engine::Color bottom);
  void RoundRect(float x0, float y0, float x1, float y1, float radius, const Paint& paint);
  void Circle(float cx, float cy, float radius, const Paint& paint);
  void Ellipse(float cx, float cy, float rx, float ry, const Paint& paint);
  // A line segment with round ends, `radius` thick on each side.
  void Capsule(float ax, float ay, float bx, float by, float radius, const Paint& paint);
  // A closed polygon of any shape (even-odd rule).
  void Polygon(std::span<const engine::Vec2> points, const Paint& paint);
  // The smooth closed curve the points steer (each point pulls the curve, which passes through the
  // midpoints of the edges): a polygon's shape with every corner rounded.
  void SmoothPolygon(std::span<const engine::Vec2> points, const Paint& paint);
  // The band between the `inner` and `outer` radius of a circle.
  void Ring(float cx, float cy, float inner, float outer, const Paint& paint);

  // Any closed outline: `trace` builds the path (cairo_move_to, cairo_curve_to, cairo_arc, ...) on the
  // context it is handed, and the canvas fills it with `paint` over the path's box, even-odd.
  void Path(const std::function<void(_cairo*)>& trace, const Paint& paint);
  // An open curve stroked `width` pixels wide with round ends, in one colour (creases, hair strands).
  void Stroke(const std::function<void(_cairo*)>& trace, float width, engine::Color color);

  // Paints with `paint` where the surface is opaque (its alpha as the coverage): text from SDL_ttf.
  // The surface's top-left corner goes to (x, y).
  void Mask(SDL_Surface* surface, float x, float y, const Paint& paint);

  // Straight-alpha RGBA bytes, row by row.
  std::vector<uint8_t> Pixels() const;
  // A texture with alpha blending and linear scaling; null (logged) when the renderer refuses.
  SDL_Texture* ToTexture(SDL_Renderer* renderer) const;

  engine::Color At(int x, int y) const;  // straight alpha; for tests and checks

 private:
  // Fills the current path with the outline under it and the gradient over the path's box.
  void FillCurrent(const Paint& paint);
  // Sets a vertical gradient from y0 to y1 as the source.
  void SetGradient(engine::Color top, engine::Color bottom, double y0, double y1);

  int width_, height_;
  _cairo_surface* surface_;
  _cairo* cr_;
};

}  // namespace desktop

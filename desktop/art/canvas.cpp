/*
 * Paints antialiased shapes with Cairo into an image in memory and turns the result into an SDL
 * texture. Most shape methods start a new path, trace their outline and hand it to FillCurrent,
 * which strokes the outline colour, lays a vertical gradient over the shape and leaves the path
 * empty for the next call. Stroke and Mask go their own way, for open lines and for surfaces used
 * as stencils. Cairo stores colours premultiplied by alpha, so At and Pixels divide it out again,
 * and ToTexture uploads what Pixels returns.
 */
#include "desktop/art/canvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/log/log.h"

namespace desktop {
namespace {

// Takes straight colour and alpha; Cairo does the premultiplying.
void SetColor(cairo_t* cr, const engine::Color& c) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

}  // namespace

// Sizes below 1 become 1. The surface is made from width_ and height_ and the context from the
// surface, so the members must stay declared in that order. A new image surface starts fully
// transparent.
Canvas::Canvas(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_)),
      cr_(cairo_create(surface_)) {
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
  // Even-odd filling turns areas covered twice into holes, which also applies to overlapping parts
  // traced through Path.
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

// Sets the source for the next fill or mask, without drawing. Equal colours take the cheaper plain
// source. The gradient is kept at least one unit long, so a flat shape with y0 = y1 = 10 runs from
// 10 to 11; beyond its ends the end colours continue.
void Canvas::SetGradient(engine::Color top, engine::Color bottom, double y0, double y1) {
  if (top.r == bottom.r && top.g == bottom.g && top.b == bottom.b && top.a == bottom.a) {
    SetColor(cr_, top);
    return;
  }
  cairo_pattern_t* pattern = cairo_pattern_create_linear(0, y0, 0, std::max(y1, y0 + 1));
  cairo_pattern_add_color_stop_rgba(pattern, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(pattern, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_set_source(cr_, pattern);
  // The context holds its own reference, so this one can be dropped at once.
  cairo_pattern_destroy(pattern);
}

void Canvas::FillCurrent(const Paint& paint) {
  double x0, y0, x1, y1;
  // Measured while the path still exists. The box leaves the outline out, so the top and bottom
  // colours fall on the shape's own edges.
  cairo_path_extents(cr_, &x0, &y0, &x1, &y1);
  if (paint.outlineWidth > 0 && paint.outline.a > 0) {
    // The outline lies outside the shape: a stroke twice as wide, half of it covered by the fill.
    SetColor(cr_, paint.outline);
    // An outline of 3 is stroked 6 wide, 3 on each side of the edge. The stroke must come before
    // the fill and preserve the path for it.
    cairo_set_line_width(cr_, 2.0 * paint.outlineWidth);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr_);
  }
  SetGradient(paint.top, paint.bottom, y0, y1);
  cairo_fill(cr_);
}

// Adds to the current path without clearing it, relying on earlier drawing calls having ended in a
// fill or stroke, which empties the path.
void Canvas::FillGradient(engine::Color top, engine::Color bottom) {
  cairo_rectangle(cr_, 0, 0, width_, height_);
  // The first and the last row carry the end colours exactly.
  SetGradient(top, bottom, 0.5, height_ - 0.5);
  cairo_fill(cr_);
}

void Canvas::RoundRect(float x0, float y0, float x1, float y1, float radius, const Paint& paint) {
  // The radius is limited to half the shorter side: a 40 by 20 box with radius 50 gets 10 and ends
  // in half circles. The corners must be given with x0 <= x1 and y0 <= y1.
  const double r = std::clamp(static_cast<double>(radius), 0.0, std::min(x1 - x0, y1 - y0) / 2.0);
  constexpr double kQuarter = std::numbers::pi / 2;
  cairo_new_path(cr_);
  if (r <= 0) {
    cairo_rectangle(cr_, x0, y0, x1 - x0, y1 - y0);
  } else {
    // Angles grow clockwise because y points down. The arcs run from the top right corner round to
    // the top left, and Cairo joins them with the straight sides.
    cairo_arc(cr_, x1 - r, y0 + r, r, -kQuarter, 0);
    cairo_arc(cr_, x1 - r, y1 - r, r, 0, kQuarter);
    cairo_arc(cr_, x0 + r, y1 - r, r, kQuarter, 2 * kQuarter);
    cairo_arc(cr_, x0 + r, y0 + r, r, 2 * kQuarter, 3 * kQuarter);
    cairo_close_path(cr_);
  }
  FillCurrent(paint);
}

void Canvas::Circle(float cx, float cy, float radius, const Paint& paint) {
  cairo_new_path(cr_);
  cairo_arc(cr_, cx, cy, std::max(radius, 0.0f), 0, 2 * std::numbers::pi);
  cairo_close_path(cr_);
  FillCurrent(paint);
}

void Canvas::Ellipse(float cx, float cy, float rx, float ry, const Paint& paint) {
  // A zero scale cannot be inverted and would put the Cairo context into an error state, so the
  // radii are kept just above zero.
  rx = std::max(rx, 0.01f);
  ry = std::max(ry, 0.01f);
  cairo_new_path(cr_);
  cairo_save(cr_);
  cairo_translate(cr_, cx, cy);
  cairo_scale(cr_, rx, ry);
  cairo_arc(cr_, 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_close_path(cr_);
  cairo_restore(cr_);  // the path stays in device space; the outline keeps an even width
  FillCurrent(paint);
}

void Canvas::Capsule(float ax, float ay, float bx, float by, float radius, const Paint& paint) {
  // The outline of a thick line: two half circles joined by the segment's sides.
  const double angle = std::atan2(by - ay, bx - ax);
  constexpr double kHalf = std::numbers::pi / 2;
  cairo_new_path(cr_);
  // For a segment running right the angle is 0: the first arc covers -90 to 90 degrees round b,
  // the second 90 to 270 round a. If both ends coincide, atan2 gives 0 and the arcs form a circle.
  cairo_arc(cr_, bx, by, radius, angle - kHalf, angle + kHalf);
  cairo_arc(cr_, ax, ay, radius, angle + kHalf, angle + 3 * kHalf);
  cairo_close_path(cr_);
  FillCurrent(paint);
}

void Canvas::Polygon(std::span<const engine::Vec2> points, const Paint& paint) {
  if (points.size() < 3) return;
  cairo_new_path(cr_);
  cairo_move_to(cr_, points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, points[i].x, points[i].y);
  cairo_close_path(cr_);
  FillCurrent(paint);
}

// The curve passes through the middle of each edge and is only pulled towards the points, so the
// shape is smaller than the polygon. For the square (0,0), (4,0), (4,4), (0,4) it starts at (2,0)
// and bends towards (4,0) on its way to (4,2). Fewer than three points draw nothing.
void Canvas::SmoothPolygon(std::span<const engine::Vec2> points, const Paint& paint) {
  const size_t n = points.size();
  if (n < 3) return;
  auto mid = [&](size_t i) {
    const engine::Vec2 a = points[i % n], b = points[(i + 1) % n];
    return engine::Vec2{(a.x + b.x) / 2, (a.y + b.y) / 2};
  };
  cairo_new_path(cr_);
  const engine::Vec2 start = mid(0);
  cairo_move_to(cr_, start.x, start.y);
  // Runs up to n inclusive: the indices wrap, so the last curve bends round point 0 and ends at
  // the starting midpoint.
  for (size_t i = 1; i <= n; ++i) {
    // A quadratic curve from one midpoint to the next, pulled by the point between, as a cubic.
    const engine::Vec2 from = mid(i - 1), control = points[i % n], to = mid(i);
    cairo_curve_to(cr_, from.x + (control.x - from.x) * 2 / 3, from.y + (control.y - from.y) * 2 / 3,
                   to.x + (control.x - to.x) * 2 / 3, to.y + (control.y - to.y) * 2 / 3, to.x, to.y);
  }
  cairo_close_path(cr_);
  FillCurrent(paint);
}

void Canvas::Ring(float cx, float cy, float inner, float outer, const Paint& paint) {
  cairo_new_path(cr_);
  cairo_arc(cr_, cx, cy, outer, 0, 2 * std::numbers::pi);
  cairo_close_path(cr_);
  // Without a new sub-path Cairo would draw a line from the outer circle to the inner one. An
  // outline follows both edges, outwards and into the hole.
  cairo_new_sub_path(cr_);
  cairo_arc_negative(cr_, cx, cy, inner, 2 * std::numbers::pi, 0);
  cairo_close_path(cr_);
  FillCurrent(paint);
}

// The callback gets the raw context, so a transform it changes and does not restore stays in force
// for later shapes.
void Canvas::Path(const std::function<void(cairo_t*)>& trace, const Paint& paint) {
  cairo_new_path(cr_);
  trace(cr_);
  cairo_close_path(cr_);
  FillCurrent(paint);
}

void Canvas::Stroke(const std::function<void(cairo_t*)>& trace, float width, engine::Color color) {
  cairo_new_path(cr_);
  trace(cr_);
  SetColor(cr_, color);
  cairo_set_line_width(cr_, width);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr_);
}

void Canvas::Mask(SDL_Surface* surface, float x, float y, const Paint& paint) {
  if (surface == nullptr) return;
  // ARGB8888 is Cairo's ARGB32 in memory; only the alpha serves as the mask, so the colours need not be
  // premultiplied.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (argb == nullptr) return;
  // Cairo reads these pixels in place, so the copy stays locked and alive until the mask surface
  // is destroyed.
  SDL_LockSurface(argb);
  // When the row lengths differ, nothing is drawn.
  if (argb->pitch == cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, argb->w)) {
    cairo_surface_t* mask = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(argb->pixels), CAIRO_FORMAT_ARGB32, argb->w, argb->h, argb->pitch);
    // Whole-pixel positions keep the mask's pixels aligned with the canvas, so its edges are not
    // blurred by resampling.
    const double ox = std::lround(x), oy = std::lround(y);
    SetGradient(paint.top, paint.bottom, oy, oy + argb->h);
    cairo_mask_surface(cr_, mask, ox, oy);
    cairo_surface_destroy(mask);
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
}

engine::Color Canvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return engine::Color::Clear();
  // Pending drawing must reach memory before the bytes are read directly.
  cairo_surface_flush(surface_);
  const auto* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
  const uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
  const float a = static_cast<float>(p >> 24) / 255.0f;
  if (a <= 0) return engine::Color::Clear();
  // Alpha 128 with a stored red of 64 gives 0.251 / 0.502 = 0.5. The shifts work on the whole
  // 32-bit value, so byte order does not matter.
  auto channel = [&](int shift) { return static_cast<float>((p >> shift) & 0xff) / 255.0f / a; };
  return {std::min(1.0f, channel(16)), std::min(1.0f, channel(8)), std::min(1.0f, channel(0)), a};
}

// Returns rows packed without padding, width times four bytes each, whatever stride Cairo uses.
std::vector<uint8_t> Canvas::Pixels() const {
  cairo_surface_flush(surface_);
  std::vector<uint8_t> out(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  uint8_t* o = out.data();
  for (int y = 0; y < height_; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    // The output pointer advances in the loop header, so a transparent pixel that is skipped still
    // takes its four zero bytes.
    for (int x = 0; x < width_; ++x, o += 4) {
      const uint32_t p = row[x];
      const uint32_t a = p >> 24;
      if (a == 0) continue;
      // Cairo keeps colours premultiplied; a texture wants them straight, rounded to the nearest.
      auto straight = [a](uint32_t c) {
        // Adding a / 2 rounds: 64 at alpha 128 gives (16320 + 64) / 128 = 128.
        return static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
      };
      o[0] = straight((p >> 16) & 0xff);
      o[1] = straight((p >> 8) & 0xff);
      o[2] = straight(p & 0xff);
      o[3] = static_cast<uint8_t>(a);
    }
  }
  return out;
}

// The caller owns the texture and must destroy it before the renderer. It is a copy, so later
// drawing on the canvas does not reach it.
SDL_Texture* Canvas::ToTexture(SDL_Renderer* renderer) const {
  // RGBA32 names the byte order R, G, B, A in memory on either endianness, the order Pixels() writes.
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width_, height_);
  if (texture == nullptr) {
    engine::Log::Error("art: cannot create a {}x{} texture: {}", width_, height_, SDL_GetError());
    return nullptr;
  }
  const std::vector<uint8_t> pixels = Pixels();
  SDL_UpdateTexture(texture, nullptr, pixels.data(), width_ * 4);
  // Blend mode expects straight alpha, which is why Pixels() undoes the premultiplying.
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

}  // namespace desktop

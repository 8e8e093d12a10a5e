#include "desktop/art/canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/log/log.h"

namespace desktop {
namespace {

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

engine::Color Mix(engine::Color a, engine::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float len2 = dx * dx + dy * dy;
  const float t = len2 > 0 ? Clamp01(((px - ax) * dx + (py - ay) * dy) / len2) : 0;
  const float ex = px - (ax + dx * t), ey = py - (ay + dy * t);
  return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

Canvas::Canvas(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      rgba_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0.0f) {}

void Canvas::Blend(int x, int y, float r, float g, float b, float a) {
  float* p = &rgba_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  const float keep = 1 - a;
  p[0] = r * a + p[0] * keep;
  p[1] = g * a + p[1] * keep;
  p[2] = b * a + p[2] * keep;
  p[3] = a + p[3] * keep;
}

void Canvas::FillGradient(engine::Color top, engine::Color bottom) {
  for (int y = 0; y < height_; ++y) {
    const engine::Color c = Mix(top, bottom, height_ > 1 ? static_cast<float>(y) / (height_ - 1) : 0);
    for (int x = 0; x < width_; ++x) Blend(x, y, c.r, c.g, c.b, c.a);
  }
}

template <typename Distance>
void Canvas::Shape(float x0, float y0, float x1, float y1, const Paint& paint, Distance distance) {
  const float grow = paint.outlineWidth + 1.5f;
  const int ix0 = std::max(0, static_cast<int>(std::floor(x0 - grow)));
  const int iy0 = std::max(0, static_cast<int>(std::floor(y0 - grow)));
  const int ix1 = std::min(width_ - 1, static_cast<int>(std::ceil(x1 + grow)));
  const int iy1 = std::min(height_ - 1, static_cast<int>(std::ceil(y1 + grow)));
  const float span = std::max(1.0f, y1 - y0);
  // In 8 x 8 tiles: a distance changes by at most one per pixel, so a tile whose centre lies farther
  // from the edge than the tile's half diagonal (plus the outline and the soft edge) is all inside or
  // all outside, and its pixels need no distance of their own. Only the tiles along the edges pay.
  constexpr int kTile = 8;
  constexpr float kHalfDiagonal = 5.66f;
  const float margin = kHalfDiagonal + paint.outlineWidth + 1;
  for (int ty = iy0; ty <= iy1; ty += kTile) {
    const int ty1 = std::min(iy1, ty + kTile - 1);
    for (int tx = ix0; tx <= ix1; tx += kTile) {
      const int tx1 = std::min(ix1, tx + kTile - 1);
      const float centre =
          distance(static_cast<float>(tx + tx1 + 1) / 2, static_cast<float>(ty + ty1 + 1) / 2);
      if (centre > margin) continue;
      const bool solid = centre < -margin;
      for (int y = ty; y <= ty1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        const engine::Color fill = Mix(paint.top, paint.bottom, Clamp01((py - y0) / span));
        for (int x = tx; x <= tx1; ++x) {
          if (solid) {
            Blend(x, y, fill.r, fill.g, fill.b, fill.a);
            continue;
          }
          const float d = distance(static_cast<float>(x) + 0.5f, py);
          const float inner = Clamp01(0.5f - d);
          const float outer = paint.outlineWidth > 0 ? Clamp01(0.5f - (d - paint.outlineWidth)) : inner;
          if (outer <= 0) continue;
          // Inside the outline ring the fill takes over smoothly, so thin outlines stay crisp.
          const float t = inner / outer;
          const engine::Color c = paint.outlineWidth > 0 ? Mix(paint.outline, fill, t) : fill;
          Blend(x, y, c.r, c.g, c.b, c.a * outer);
        }
      }
    }
  }
}

void Canvas::RoundRect(float x0, float y0, float x1, float y1, float radius, const Paint& paint) {
  const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  const float hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
  const float r = std::clamp(radius, 0.0f, std::min(hx, hy));
  Shape(x0, y0, x1, y1, paint, [=](float px, float py) {
    const float qx = std::abs(px - cx) - (hx - r), qy = std::abs(py - cy) - (hy - r);
    if (qx <= 0 || qy <= 0) return std::max(qx, qy) - r;  // beside the corners: no square root
    return std::sqrt(qx * qx + qy * qy) - r;
  });
}

void Canvas::Circle(float cx, float cy, float radius, const Paint& paint) {
  Shape(cx - radius, cy - radius, cx + radius, cy + radius, paint, [=](float px, float py) {
    return std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy)) - radius;
  });
}

void Canvas::Ellipse(float cx, float cy, float rx, float ry, const Paint& paint) {
  rx = std::max(rx, 0.01f);
  ry = std::max(ry, 0.01f);
  // Distance in the circle of the smaller radius: exact enough for soft edges of cartoon shapes.
  const float k = std::min(rx, ry);
  Shape(cx - rx, cy - ry, cx + rx, cy + ry, paint, [=](float px, float py) {
    const float nx = (px - cx) / rx, ny = (py - cy) / ry;
    return (std::sqrt(nx * nx + ny * ny) - 1) * k;
  });
}

void Canvas::Capsule(float ax, float ay, float bx, float by, float radius, const Paint& paint) {
  Shape(std::min(ax, bx) - radius, std::min(ay, by) - radius, std::max(ax, bx) + radius,
        std::max(ay, by) + radius, paint,
        [=](float px, float py) { return SegmentDistance(px, py, ax, ay, bx, by) - radius; });
}

void Canvas::Polygon(std::span<const engine::Vec2> points, const Paint& paint) {
  if (points.size() < 3) return;
  float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
  for (const engine::Vec2& p : points) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  // Each edge once: its start, its direction and the inverse of its squared length, so a pixel costs a
  // few multiplications per edge and one square root in all.
  struct Edge {
    float ax, ay, dx, dy, inv;
  };
  std::vector<Edge> edges;
  edges.reserve(points.size());
  for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const float dx = points[j].x - points[i].x, dy = points[j].y - points[i].y;
    const float len2 = dx * dx + dy * dy;
    edges.push_back({points[i].x, points[i].y, dx, dy, len2 > 0 ? 1 / len2 : 0});
  }
  Shape(x0, y0, x1, y1, paint, [&edges](float px, float py) {
    float best = 1e18f;
    bool inside = false;
    for (const Edge& e : edges) {
      const float rx = px - e.ax, ry = py - e.ay;
      const float t = Clamp01((rx * e.dx + ry * e.dy) * e.inv);
      const float ex = rx - e.dx * t, ey = ry - e.dy * t;
      best = std::min(best, ex * ex + ey * ey);
      if ((e.ay > py) != (e.ay + e.dy > py) && rx < e.dx * ry / e.dy) inside = !inside;
    }
    const float d = std::sqrt(best);
    return inside ? -d : d;
  });
}

void Canvas::Ring(float cx, float cy, float inner, float outer, const Paint& paint) {
  const float mid = (inner + outer) / 2, half = (outer - inner) / 2;
  Shape(cx - outer, cy - outer, cx + outer, cy + outer, paint, [=](float px, float py) {
    return std::abs(std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy)) - mid) - half;
  });
}

void Canvas::Mask(SDL_Surface* surface, float x, float y, const Paint& paint) {
  if (surface == nullptr) return;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (rgba == nullptr) return;
  SDL_LockSurface(rgba);
  const int ox = static_cast<int>(std::lround(x)), oy = static_cast<int>(std::lround(y));
  for (int sy = 0; sy < rgba->h; ++sy) {
    const int ty = oy + sy;
    if (ty < 0 || ty >= height_) continue;
    const engine::Color c =
        Mix(paint.top, paint.bottom, rgba->h > 1 ? static_cast<float>(sy) / (rgba->h - 1) : 0);
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + sy * rgba->pitch;
    for (int sx = 0; sx < rgba->w; ++sx) {
      const int tx = ox + sx;
      const float coverage = static_cast<float>(row[sx * 4 + 3]) / 255.0f;
      if (tx < 0 || tx >= width_ || coverage <= 0) continue;
      Blend(tx, ty, c.r, c.g, c.b, c.a * coverage);
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
}

engine::Color Canvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return engine::Color::Clear();
  const float* p =
      &rgba_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  if (p[3] <= 0) return engine::Color::Clear();
  return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

std::vector<uint8_t> Canvas::Pixels() const {
  std::vector<uint8_t> out(rgba_.size(), 0);
  for (size_t i = 0; i < rgba_.size(); i += 4) {
    const float a = rgba_[i + 3];
    if (a <= 0) continue;
    // Rounding by adding a half: lround per channel would cost more than painting the picture.
    const float scale = 255 / a;
    for (size_t k = 0; k < 3; ++k)
      out[i + k] = static_cast<uint8_t>(std::min(255.0f, rgba_[i + k] * scale + 0.5f));
    out[i + 3] = static_cast<uint8_t>(std::min(255.0f, a * 255 + 0.5f));
  }
  return out;
}

SDL_Texture* Canvas::ToTexture(SDL_Renderer* renderer) const {
  // ABGR8888 is R, G, B, A in memory order on little-endian machines, which is the order Pixels() writes;
  // RGBA32 names that order on either endianness.
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width_, height_);
  if (texture == nullptr) {
    engine::Log::Error("art: cannot create a {}x{} texture: {}", width_, height_, SDL_GetError());
    return nullptr;
  }
  const std::vector<uint8_t> pixels = Pixels();
  SDL_UpdateTexture(texture, nullptr, pixels.data(), width_ * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

}  // namespace desktop

/*
 * Turns text requests into SDL textures and keeps the recent ones. Get writes the request into a
 * key and looks it up; a hit moves the entry to the front of the list, a miss drops the last entry
 * if the cache is full and has Render paint a new one with Pango and Cairo. The list and the index
 * must always change together, since the index holds iterators into the list. The cache owns the
 * textures, so a returned reference lasts only until its entry is evicted or Clear runs.
 */
#include "desktop/render/text_cache.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"

namespace desktop {
namespace {

// Rounds to the nearest step after clamping: 0.5 gives 127.5 and so 128, and 1.2 gives 255.
uint8_t Byte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

}  // namespace

// At least one entry, because Get takes the last element of a full list and with a capacity of
// zero an empty list would count as full.
TextCache::TextCache(SDL_Renderer* renderer, game::TextLayout& layout, size_t capacity)
    : renderer_(renderer), layout_(layout), capacity_(std::max<size_t>(capacity, 1)) {}

TextCache::~TextCache() {
  Clear();
}

void TextCache::Clear() {
  for (Entry& entry : entries_) {
    if (entry.text.texture != nullptr) SDL_DestroyTexture(entry.text.texture);
  }
  entries_.clear();
  index_.clear();
}

const RenderedText& TextCache::Get(const game::TextRequest& request, int outline) {
  // Alpha is left out, as Render ignores it. A colour of 1, 0.5, 0 is written as ff8000. The text
  // goes last, so a bar inside it cannot be taken for a separator.
  key_.clear();
  fmt::format_to(std::back_inserter(key_), "{}|{}|{}|{}|{}|{:02x}{:02x}{:02x}|{}|{}|", request.size,
                 request.width, request.maxLines, request.align, request.rich ? 'r' : 'p',
                 Byte(request.color.r), Byte(request.color.g), Byte(request.color.b), outline, request.role);
  key_ += request.text;
  if (auto it = index_.find(key_); it != index_.end()) {
    // Splicing relinks the entry without moving it in memory, so the iterator in the index stays
    // valid.
    entries_.splice(entries_.begin(), entries_, it->second);
    return it->second->text;
  }
  if (entries_.size() >= capacity_) {
    Entry& oldest = entries_.back();
    if (oldest.text.texture != nullptr) SDL_DestroyTexture(oldest.text.texture);
    // The index entry goes first, while the key it is looked up by still exists in the list.
    index_.erase(oldest.key);
    entries_.pop_back();
  }
  // Empty and failed results are stored too, so the same request is not rendered again until its
  // entry is dropped.
  entries_.push_front(Entry{key_, Render(request, outline)});
  index_.emplace(key_, entries_.begin());
  return entries_.front().text;
}

RenderedText TextCache::Render(const game::TextRequest& request, int outline) {
  if (request.text.empty()) return {};
  game::TextRequest opaque = request;
  opaque.color.a = 1;
  const game::PangoLayoutPtr layout = layout_.Lay(opaque);
  const game::TextExtent extent = game::TextLayout::ExtentOf(layout.get());
  const int margin = std::max(outline, 0);
  // Rounded up so no partial pixel is cut: a width of 40.2 with an outline of 2 gives 41 + 4 = 45.
  const int width = static_cast<int>(std::ceil(extent.width)) + 2 * margin;
  const int height = static_cast<int>(std::ceil(extent.height)) + 2 * margin;
  if (extent.width <= 0 || extent.height <= 0) return {};

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  // Moves the extent's corner to the margin: with x at -1.5 and a margin of 2 the shift is 3.5, so
  // the left edge lands on 2.
  cairo_translate(cr, margin - extent.x, margin - extent.y);
  if (margin > 0) {
    // The ring: the glyphs' outlines stroked twice as wide as the margin, under the glyphs themselves.
    pango_cairo_layout_path(cr, layout.get());
    cairo_set_source_rgba(cr, 0x2a / 255.0, 0x1e / 255.0, 0x2e / 255.0, 0.9);
    // A stroke is centred on its path, so only half of it reaches outwards: 6 wide for a margin of
    // 3.
    cairo_set_line_width(cr, 2.0 * margin);
    // Pointed joins could reach past the margin and be cut off at the edge.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  }
  cairo_set_source_rgb(cr, opaque.color.r, opaque.color.g, opaque.color.b);
  pango_cairo_show_layout(cr, layout.get());
  cairo_destroy(cr);
  cairo_surface_flush(surface);

  RenderedText result;
  // ARGB8888 packs a pixel into a 32-bit word just as Cairo's ARGB32 does, so whole words can be
  // converted below.
  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (canvas != nullptr && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    // Cairo keeps colours multiplied by their alpha; SDL blends straight colours.
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    SDL_LockSurface(canvas);
    for (int y = 0; y < height; ++y) {
      const auto* from = reinterpret_cast<const uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * stride);
      auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(canvas->pixels) + y * canvas->pitch);
      for (int x = 0; x < width; ++x) {
        const uint32_t p = from[x];
        const uint32_t a = p >> 24;
        // A clear pixel has no colour to recover, and dividing by its alpha would be a division by
        // zero.
        if (a == 0) {
          to[x] = 0;
          continue;
        }
        // Divides the alpha back out, rounding to nearest: 64 at alpha 128 gives (16320 + 64) /
        // 128 = 128.
        auto straight = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
        to[x] = (a << 24) | (straight((p >> 16) & 0xff) << 16) | (straight((p >> 8) & 0xff) << 8) |
                straight(p & 0xff);
      }
    }
    SDL_UnlockSurface(canvas);
    result.texture = SDL_CreateTextureFromSurface(renderer_, canvas);
    if (result.texture != nullptr) SDL_SetTextureBlendMode(result.texture, SDL_BLENDMODE_BLEND);
    result.width = width;
    result.height = height;
    result.margin = margin;
  }
  if (canvas != nullptr) SDL_FreeSurface(canvas);
  cairo_surface_destroy(surface);
  if (result.texture == nullptr) engine::Log::Warning("[Text] cannot draw a label: {}", SDL_GetError());
  return result;
}

}  // namespace desktop

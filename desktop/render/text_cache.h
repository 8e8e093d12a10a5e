#pragma once
// Labels rendered to textures once and drawn many times: laying a label out and painting it is far too
// slow to do for every label every frame. Entries are keyed by everything the picture depends on, and
// the least recently used go first once the cache is full, so counters that change every frame cannot
// fill memory. The layout itself is game::TextLayout's (Pango over Cairo), the same the layout check
// measures.

#include <SDL.h>

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "driver/layout/text_layout.h"

namespace desktop {

struct RenderedText {
  SDL_Texture* texture = nullptr;  // null for an empty label
  int width = 0, height = 0;       // pixels, the outline's margin included
  int margin = 0;                  // pixels of outline round the label on every side
};

class TextCache {
 public:
  static constexpr size_t kDefaultCapacity = 384;

  TextCache(SDL_Renderer* renderer, game::TextLayout& layout, size_t capacity = kDefaultCapacity);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The label of `request` (sizes in window pixels), in its colours at full opacity (alpha is left to
  // the caller, so a fading label keeps its texture). With `outline` pixels, it comes ringed in dark ink
  // that wide, in the same texture.
  const RenderedText& Get(const game::TextRequest& request, int outline = 0);

  size_t size() const { return entries_.size(); }
  void Clear();

 private:
  struct Entry {
    std::string key;
    RenderedText text;
  };
  RenderedText Render(const game::TextRequest& request, int outline);

  SDL_Renderer* renderer_;
  game::TextLayout& layout_;
  size_t capacity_;
  std::list<Entry> entries_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
  std::string key_;
};

}  // namespace desktop

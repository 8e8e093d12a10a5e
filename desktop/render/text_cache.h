#pragma once
// Labels rendered to textures once and drawn many times: SDL_ttf is far too slow to shape every label
// every frame. Entries are keyed by content, font role, pixel size, colour and richness, and the least
// recently used go first once the cache is full, so counters that change every frame cannot fill memory.

#include <SDL.h>

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/ui/color.h"

namespace desktop {

class FontLibrary;

struct RenderedText {
  SDL_Texture* texture = nullptr;  // null for an empty label
  int width = 0, height = 0;       // pixels, the outline's margin included
  int margin = 0;                  // pixels of outline round the label on every side
};

class TextCache {
 public:
  static constexpr size_t kDefaultCapacity = 384;

  TextCache(SDL_Renderer* renderer, FontLibrary& fonts, size_t capacity = kDefaultCapacity);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The label drawn in white where it has no colour tag and in `color`'s RGB (alpha is left to the
  // caller, so a fading label keeps its texture). Lines break at '\n' and are centred on each other,
  // or aligned left or right by `align` (-1, 0, 1); with `maxWidth` pixels, longer lines wrap. With
  // `outline` pixels, the label comes ringed in dark ink that wide, in the same texture.
  const RenderedText& Get(std::string_view text, std::string_view role, int pixelSize, engine::Color color,
                          bool rich, int align = 0, int maxWidth = 0, int outline = 0);

  size_t size() const { return entries_.size(); }
  void Clear();

 private:
  struct Entry {
    std::string key;
    RenderedText text;
  };
  RenderedText Render(std::string_view text, std::string_view role, int pixelSize, engine::Color color,
                      bool rich, int align, int maxWidth, int outline);

  SDL_Renderer* renderer_;
  FontLibrary& fonts_;
  size_t capacity_;
  std::list<Entry> entries_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
  std::string key_;
};

}  // namespace desktop

/*
 * Turns a label into a single texture and keeps the recently used ones. Get builds a key from
 * everything that affects the pixels; a hit moves its entry to the front of the list, a miss drops
 * the entry at the back if the cache is full and calls Render. Render goes from coloured spans to
 * characters with a face and advance, then to line ranges, then to pieces drawn by SDL_ttf, which
 * it joins on one canvas, rings if asked and uploads. The list owns the textures, and the index
 * only points into it.
 */
#include "desktop/render/text_cache.h"

#include <SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "desktop/render/font_library.h"
#include "desktop/render/rich_text.h"
#include "engine/log/log.h"

namespace desktop {
namespace {

// The label on a surface `r` pixels larger on every side, over a ring of dark ink: the label's alpha
// spread over a disc of radius r. Done once per cached label, so a ring costs one draw, not one per
// direction.
SDL_Surface* Outlined(SDL_Surface* label, int r) {
  // A 10x10 label with r = 2 gives 14x14. The label is not freed here, so on null the caller can
  // go on with the plain one.
  const int w = label->w, h = label->h, W = w + 2 * r, H = h + 2 * r;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
  if (out == nullptr) return nullptr;
  std::vector<int> offsets;  // the disc, as (dy, dx) pairs
  for (int dy = -r; dy <= r; ++dy) {
    for (int dx = -r; dx <= r; ++dx) {
      // The extra r rounds the disc outwards: for r = 1 the limit is 2, so the corners (1, 1)
      // count; for r = 2 it is 6, so (2, 1) is in and (2, 2) is out.
      if (dx * dx + dy * dy <= r * r + r) offsets.insert(offsets.end(), {dy, dx});
    }
  }
  std::vector<uint8_t> alpha(static_cast<size_t>(W) * static_cast<size_t>(H), 0);
  SDL_LockSurface(label);
  for (int y = 0; y < h; ++y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(label->pixels) + y * label->pitch);
    for (int x = 0; x < w; ++x) {
      // Alpha is the top byte only in ARGB8888, the format Render gives its canvas.
      const uint8_t a = static_cast<uint8_t>(row[x] >> 24);
      if (a == 0) continue;
      for (size_t k = 0; k < offsets.size(); k += 2) {
        uint8_t& target =
            alpha[static_cast<size_t>(y + r + offsets[k]) * W + static_cast<size_t>(x + r + offsets[k + 1])];
        // The strongest alpha wins rather than the sum, so overlapping discs do not harden soft
        // edges. The index needs no bounds check: y + r + dy runs from 0 to h - 1 + 2r, which is H
        // - 1, and x likewise.
        target = std::max(target, a);
      }
    }
  }
  SDL_UnlockSurface(label);
  SDL_LockSurface(out);
  for (int y = 0; y < H; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch);
    for (int x = 0; x < W; ++x) {
      // Full coverage of 255 becomes 230, so the ring stays slightly see-through.
      const uint32_t a = alpha[static_cast<size_t>(y) * W + static_cast<size_t>(x)] * 230u / 255u;
      // The ink colour is written even where alpha is 0, so smoothing at the ring's edge cannot
      // mix in another colour.
      row[x] = (a << 24) | (0x2au << 16) | (0x1eu << 8) | 0x2eu;
    }
  }
  SDL_UnlockSurface(out);
  SDL_SetSurfaceBlendMode(label, SDL_BLENDMODE_BLEND);
  SDL_Rect at{r, r, w, h};
  SDL_BlitSurface(label, nullptr, out, &at);
  return out;
}

// The next code point of UTF-8 text and its length; a broken byte reads as U+FFFD and moves on by one.
char32_t NextCodePoint(std::string_view text, size_t at, size_t& length) {
  const auto lead = static_cast<unsigned char>(text[at]);
  // Set before any early return, so bad input still moves the caller on by one byte and its loop
  // ends.
  length = 1;
  size_t extra = 0;
  char32_t cp = lead;
  if (lead < 0x80) return cp;
  if ((lead & 0xe0) == 0xc0) {
    extra = 1;
    cp = lead & 0x1f;
  } else if ((lead & 0xf0) == 0xe0) {
    extra = 2;
    cp = lead & 0x0f;
  } else if ((lead & 0xf8) == 0xf0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    return U'\uFFFD';
  }
  // A sequence cut off by the end of the text: a three-byte lead at index 4 of 6 bytes gives 4 + 2
  // >= 6.
  if (at + extra >= text.size()) return U'\uFFFD';
  for (size_t i = 1; i <= extra; ++i) {
    const auto c = static_cast<unsigned char>(text[at + i]);
    if ((c & 0xc0) != 0x80) return U'\uFFFD';
    // Each following byte adds six bits: C3 A9 starts as 3, then 3 * 64 + 41 = 233, which is
    // U+00E9.
    cp = (cp << 6) | (c & 0x3f);
  }
  length = extra + 1;
  return cp;
}

// Out-of-range channels are clamped and the rest rounded, so 0.5 becomes 128. Alpha is dropped in
// favour of 255.
SDL_Color ToSdl(engine::Color c) {
  auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {byte(c.r), byte(c.g), byte(c.b), 255};
}

// The surface is owned and freed at the end of Render; the face is kept for its ascent when the
// piece is placed.
struct Piece {
  SDL_Surface* surface;
  TTF_Font* face;
};

}  // namespace

// At least one entry, because Get would otherwise take the back of an empty list.
TextCache::TextCache(SDL_Renderer* renderer, FontLibrary& fonts, size_t capacity)
    : renderer_(renderer), fonts_(fonts), capacity_(std::max<size_t>(capacity, 1)) {}

// The renderer must still exist here, as the textures belong to it.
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

// The reference points into a list node, so it survives reordering but not the eviction of its
// entry or Clear.
const RenderedText& TextCache::Get(std::string_view text, std::string_view role, int pixelSize,
                                   engine::Color color, bool rich, int align, int maxWidth, int outline) {
  const SDL_Color c = ToSdl(color);
  key_.clear();
  // The text goes last because it may itself contain '|'. A plain, centred white "Lv.1" at 24
  // pixels in role "title" gives "24|title|ffffff|p0|0|0|Lv.1".
  fmt::format_to(std::back_inserter(key_), "{}|{}|{:02x}{:02x}{:02x}|{}{}|{}|{}|", pixelSize, role, c.r, c.g,
                 c.b, rich ? 'r' : 'p', align, maxWidth, outline);
  key_ += text;
  if (auto it = index_.find(key_); it != index_.end()) {
    // Splicing moves the node without copying it, so the iterator in the index stays valid.
    entries_.splice(entries_.begin(), entries_, it->second);
    return it->second->text;
  }
  if (entries_.size() >= capacity_) {
    Entry& oldest = entries_.back();
    if (oldest.text.texture != nullptr) SDL_DestroyTexture(oldest.text.texture);
    // Erased before the pop, since the key lives in the entry.
    index_.erase(oldest.key);
    entries_.pop_back();
  }
  entries_.push_front(Entry{key_, Render(text, role, pixelSize, color, rich, align, maxWidth, outline)});
  index_.emplace(key_, entries_.begin());
  return entries_.front().text;
}

RenderedText TextCache::Render(std::string_view text, std::string_view role, int pixelSize,
                               engine::Color color, bool rich, int align, int maxWidth, int outline) {
  const std::vector<TTF_Font*>& faces = fonts_.Faces(role, pixelSize);
  if (faces.empty() || text.empty()) return {};
  color.a = 1;
  const std::vector<TextSpan> spans = ParseRichText(text, color, rich);

  // Each character with the first face that has it and its advance, so lines can be broken by width.
  struct Glyph {
    // Points into `spans`, which must not change while the glyphs are in use.
    const TextSpan* span;
    size_t at, length;
    char32_t cp;
    TTF_Font* face;
    int advance;
  };
  std::vector<Glyph> glyphs;
  for (const TextSpan& span : spans) {
    for (size_t at = 0; at < span.text.size();) {
      size_t length = 1;
      const char32_t cp = NextCodePoint(span.text, at, length);
      // Stays the choice when no face has the character.
      TTF_Font* face = faces.front();
      for (TTF_Font* candidate : faces) {
        if (TTF_GlyphIsProvided32(candidate, static_cast<Uint32>(cp))) {
          face = candidate;
          break;
        }
      }
      int advance = 0;
      if (cp != U'\n' && TTF_GlyphMetrics32(face, static_cast<Uint32>(cp), nullptr, nullptr, nullptr, nullptr,
                                            &advance) != 0) {
        advance = 0;
      }
      glyphs.push_back({&span, at, length, cp, face, advance});
      at += length;
    }
  }

  // Lines end at line feeds and, past `maxWidth`, at the last space or between two CJK characters,
  // which may break anywhere.
  std::vector<std::pair<size_t, size_t>> ranges;  // [begin, end) of glyphs
  // `lastBreak` is where the next line would start; equal to `begin`, it means there is no break
  // yet.
  size_t begin = 0, lastBreak = 0;
  int x = 0;
  auto breakable = [](char32_t cp) { return cp >= 0x2e80; };
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const Glyph& g = glyphs[i];
    if (g.cp == U'\n') {
      ranges.emplace_back(begin, i);
      begin = i + 1;
      lastBreak = begin;
      x = 0;
      continue;
    }
    if (g.cp == U' ') lastBreak = i + 1;
    if (breakable(g.cp) && i > begin) lastBreak = std::max(lastBreak, i);
    x += g.advance;
    // `i > begin` keeps at least one character on a line, however narrow the limit. With advances
    // of 10 and a limit of 50, "ab cdef" overflows at 'e' and breaks after the space, giving "ab"
    // and "cdef".
    if (maxWidth > 0 && x > maxWidth && i > begin) {
      const size_t end = lastBreak > begin ? lastBreak : i;
      ranges.emplace_back(begin, end);
      begin = end;
      while (begin < glyphs.size() && glyphs[begin].cp == U' ') ++begin;  // no line starts with a space
      lastBreak = begin;
      x = 0;
      // Characters already passed now belong to the new line, so their widths are counted again:
      // 'c', 'd' and 'e' make 30.
      for (size_t k = begin; k <= i; ++k) x += glyphs[k].advance;
    }
  }
  // Added even when empty, so a label ending in a line feed keeps a blank last line.
  ranges.emplace_back(begin, glyphs.size());

  // Each line is pieces of one colour and one face, on a shared baseline.
  struct Line {
    std::vector<Piece> pieces;
    int width = 0;
  };
  std::vector<Line> lines;
  // Taken over all the role's faces, not just those used, so line height does not depend on the
  // characters.
  int ascent = 0, lineHeight = 0;
  for (TTF_Font* face : faces) {
    ascent = std::max(ascent, TTF_FontAscent(face));
    lineHeight = std::max(lineHeight, TTF_FontLineSkip(face));
  }
  std::string run;
  for (const auto& [first, last] : ranges) {
    Line& line = lines.emplace_back();
    size_t end = last;
    while (end > first && glyphs[end - 1].cp == U' ') --end;  // nor ends with one
    for (size_t i = first; i < end;) {
      const Glyph& head = glyphs[i];
      const SDL_Color runColor = ToSdl(head.span->color);
      run.clear();
      size_t j = i;
      for (; j < end && glyphs[j].face == head.face && glyphs[j].span->color == head.span->color; ++j) {
        const Glyph& g = glyphs[j];
        // The length tells a broken byte from a real U+FFFD, which takes three bytes.
        if (g.cp == U'\uFFFD' && g.length == 1) {
          run += "\xEF\xBF\xBD";  // a broken byte shows as the replacement mark, not as bad text for SDL_ttf
        } else if (g.cp != U'\r') {
          run.append(g.span->text, g.at, g.length);
        }
      }
      i = j;
      // A run of nothing but '\r' ends up empty, and SDL_ttf treats zero-width text as an error.
      if (run.empty()) continue;
      if (SDL_Surface* surface = TTF_RenderUTF8_Blended(head.face, run.c_str(), runColor)) {
        line.pieces.push_back({surface, head.face});
        line.width += surface->w;
      }
    }
  }

  int width = 0;
  for (const Line& line : lines) width = std::max(width, line.width);
  const int height = lineHeight * static_cast<int>(lines.size());
  RenderedText result;
  if (width > 0 && height > 0) {
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (canvas != nullptr) {
      SDL_FillRect(canvas, nullptr, 0);
      for (size_t row = 0; row < lines.size(); ++row) {
        const Line& line = lines[row];
        // For a line of 60 in a width of 100, left is 0, 40 or 20 for left, right or centred.
        int left = align < 0 ? 0 : align > 0 ? width - line.width : (width - line.width) / 2;
        for (const Piece& piece : line.pieces) {
          // Pieces never overlap, so copying (not blending) keeps the glyphs' own alpha.
          SDL_SetSurfaceBlendMode(piece.surface, SDL_BLENDMODE_NONE);
          // A face with a smaller ascent starts lower: 18 against 24 puts it 6 pixels down, on the
          // same baseline.
          SDL_Rect to{left, static_cast<int>(row) * lineHeight + ascent - TTF_FontAscent(piece.face),
                      piece.surface->w, piece.surface->h};
          SDL_BlitSurface(piece.surface, nullptr, canvas, &to);
          left += piece.surface->w;
        }
      }
      if (outline > 0) {
        // If the ring cannot be made, the plain label is kept and the margin stays 0.
        if (SDL_Surface* ringed = Outlined(canvas, outline)) {
          SDL_FreeSurface(canvas);
          canvas = ringed;
          result.margin = outline;
        }
      }
      result.texture = SDL_CreateTextureFromSurface(renderer_, canvas);
      if (result.texture != nullptr) SDL_SetTextureBlendMode(result.texture, SDL_BLENDMODE_BLEND);
      result.width = canvas->w;
      result.height = canvas->h;
      SDL_FreeSurface(canvas);
    }
  }
  for (Line& line : lines) {
    for (Piece& piece : line.pieces) SDL_FreeSurface(piece.surface);
  }
  // A label of spaces alone has width 0 and no texture, which is not a failure.
  if (result.texture == nullptr && width > 0)
    engine::Log::Warning("[Text] cannot draw a label: {}", SDL_GetError());
  return result;
}

}  // namespace desktop

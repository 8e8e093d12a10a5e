/*
 * Turns the engine's behaviour dump into text lines and paints them down a darkened screen. Lines
 * builds plain strings and needs no renderer; Draw asks it for fresh ones on each call while the
 * overlay is visible, has the text cache render them and stacks the results by their heights.
 * Nothing is drawn until Toggle has switched the overlay on.
 */
#include "desktop/debug/debug_overlay.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "desktop/render/text_cache.h"
#include "driver/driver.h"

namespace desktop {
namespace {

// Cuts UTF-8 text to at most `columns` code points, so a cut never splits a character.
void CutTo(std::string& text, size_t columns) {
  size_t points = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character and are not counted: "aéb" cut to 2 ends
    // before the b and keeps both bytes of é.
    if ((static_cast<unsigned char>(text[i]) & 0xc0) == 0x80) continue;
    if (points++ == columns) {
      text.resize(i);
      return;
    }
  }
}

}  // namespace

std::vector<std::string> DebugOverlay::Lines(const engine::Engine& engine, size_t columns) {
  std::vector<std::string> lines;
  for (const auto& manager : game::DumpBehaviours(engine)) {
    const auto& fields = manager["fields"];
    if (fields.empty()) continue;
    std::string line = manager["kind"].get<std::string>() + " (" + manager["node"].get<std::string>() + "):";
    for (const auto& [name, value] : fields.items()) {
      // Strings are shown without JSON quotes; other values are dumped on one line, with invalid
      // UTF-8 replaced instead of throwing.
      std::string shown = value.is_string()
                              ? value.get<std::string>()
                              : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      CutTo(shown, 24);
      line += " " + name + "=" + shown;
    }
    CutTo(line, columns);
    lines.push_back(std::move(line));
  }
  return lines;
}

void DebugOverlay::Draw(const engine::Engine& engine, int outputW, int outputH) {
  if (!visible_) return;
  // An output 1280 pixels high gives 16-pixel type; 720 would give 9 and is raised to 10.
  const int pixels = std::max(10, static_cast<int>(std::lround(static_cast<float>(outputH) / 80.0f)));
  // Each manager's line wraps at the window's edge; only very long ones are cut.
  constexpr size_t kColumns = 600;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 190);
  SDL_RenderFillRect(renderer_, nullptr);
  float y = static_cast<float>(pixels) / 2;
  for (const std::string& line : Lines(engine, kColumns)) {
    if (y > static_cast<float>(outputH)) break;
    game::TextRequest request;
    request.text = line;
    request.size = static_cast<float>(pixels);
    request.color = {0.8f, 1, 0.8f, 1};
    request.align = -1;
    request.width = static_cast<float>(outputW - pixels);
    const RenderedText& text = texts_.Get(request);
    if (text.texture == nullptr) continue;
    // Modulation stays on a texture between draws, so it is set back to neutral first.
    SDL_SetTextureColorMod(text.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(text.texture, 255);
    const SDL_FRect rect{static_cast<float>(pixels) / 2, y, static_cast<float>(text.width),
                         static_cast<float>(text.height)};
    SDL_RenderCopyF(renderer_, text.texture, nullptr, &rect);
    y += static_cast<float>(text.height);
  }
}

}  // namespace desktop

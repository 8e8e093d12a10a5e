/*
 * Draws a warning strip straight from the store's current save problem, keeping no message of its
 * own, so an empty problem text means nothing is drawn.
 */
#include "desktop/app/save_notice.h"

#include <algorithm>
#include <cmath>

#include "desktop/render/text_cache.h"
#include "engine/store/pref_store.h"

namespace desktop {

std::string SaveNotice::Message(const engine::PrefStore* store) {
  if (store == nullptr) return {};
  const std::string problem = store->SaveProblem();
  if (problem.empty()) return {};
  return "Progress is not being saved (" + problem + "). The game keeps trying.";
}

void SaveNotice::Draw(const engine::PrefStore* store, int outputW, int outputH) {
  const std::string message = Message(store);
  if (message.empty()) return;
  // Text size follows the output height with a floor of 12: 960 gives 16, while 600 would give 10
  // and is raised to 12.
  const int pixels = std::max(12, static_cast<int>(std::lround(static_cast<float>(outputH) / 60.0f)));
  game::TextRequest request;
  request.text = message;
  request.size = static_cast<float>(pixels);
  request.align = -1;
  request.width = static_cast<float>(outputW - 2 * pixels);
  const RenderedText& text = texts_.Get(request);
  // Half the text size is left above and below the text, matching the rect's y offset further
  // down.
  const float height = static_cast<float>(text.height) + static_cast<float>(pixels);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, 150, 20, 20, 230);
  const SDL_FRect strip{0, 0, static_cast<float>(outputW), height};
  SDL_RenderFillRectF(renderer_, &strip);
  if (text.texture == nullptr) return;
  // SDL keeps these modulations on the texture between draws, so both are set before each copy.
  SDL_SetTextureColorMod(text.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(text.texture, 255);
  const SDL_FRect rect{static_cast<float>(pixels), static_cast<float>(pixels) / 2,
                       static_cast<float>(text.width), static_cast<float>(text.height)};
  SDL_RenderCopyF(renderer_, text.texture, nullptr, &rect);
}

}  // namespace desktop

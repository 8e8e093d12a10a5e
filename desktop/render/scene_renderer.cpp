#include "desktop/render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "desktop/art/art.h"
#include "desktop/render/text_cache.h"
#include "driver/layout/text_layout.h"
#include "engine/anim/animator.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/draw_order.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace desktop {
namespace {

Uint8 Byte(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

SDL_Color ToSdl(const engine::Color& c) {
  return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, TextCache& texts, Art* art)
    : renderer_(renderer), texts_(texts), art_(art) {}

void SceneRenderer::Draw(engine::Engine& engine, const Letterbox& box) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderClear(renderer_);
  // The arena's ground is larger than the canvas, for the shake: keep it out of the bars.
  const SDL_Rect canvas{static_cast<int>(std::lround(box.left())), static_cast<int>(std::lround(box.top())),
                        static_cast<int>(std::lround(box.width())),
                        static_cast<int>(std::lround(box.height()))};
  SDL_RenderSetClipRect(renderer_, &canvas);
  Walk(engine, box);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

uint64_t SceneRenderer::Fingerprint(engine::Engine& engine, const Letterbox& box) {
  FrameFingerprint fingerprint;
  fingerprint.Add(box.left());
  fingerprint.Add(box.top());
  fingerprint.Add(box.scale());
  fingerprint_ = &fingerprint;
  Walk(engine, box);
  fingerprint_ = nullptr;
  return fingerprint.value();
}

void SceneRenderer::Walk(engine::Engine& engine, const Letterbox& box) {
  box_ = box;
  // Layer by layer (the arena, the HUD, panels, dialogs, toasts), tree order within each: the same walk
  // the pointer's hit test and the layout check make.
  engine::VisitInDrawOrder(engine, [this](const engine::Node& node, const engine::DrawPlace& place) {
    const Place at{place.position, place.scale};
    if (place.inArena && node.GetComponent<engine::Animator>() != nullptr) DrawFighter(node, at, place.shift);
    for (const auto& component : node.components()) {
      if (const auto* picture = dynamic_cast<const engine::Image*>(component.get())) {
        DrawImage(node, *picture, at, place.shift);
      } else if (const auto* text = dynamic_cast<const engine::Text*>(component.get())) {
        DrawText(*text, at, place.shift);
      }
    }
  });
}

void SceneRenderer::FillRect(const SDL_FRect& rect, SDL_Color color) {
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  SDL_RenderFillRectF(renderer_, &rect);
}

void SceneRenderer::Placeholder(const SDL_FRect& rect, SDL_Color color) {
  // A sprite the art does not know: its rectangle, outlined so white shapes stay apart.
  FillRect(rect, color);
  SDL_SetRenderDrawColor(renderer_, 40, 40, 60, static_cast<Uint8>(color.a / 2));
  SDL_RenderDrawRectF(renderer_, &rect);
}

void SceneRenderer::DrawImage(const engine::Node& node, const engine::Image& image, const Place& place,
                              engine::Vec3 shift) {
  if (image.color.a <= 0 || image.spriteId.empty()) return;
  const float w = image.width * std::abs(place.scale.x) * box_.scale();
  const float h = image.height * std::abs(place.scale.y) * box_.scale();
  const WindowPoint centre = box_.ToWindow(place.position.x + shift.x, place.position.y + shift.y);
  const SDL_FRect rect{centre.x - w / 2, centre.y - h / 2, w, h};
  const SDL_Color color = ToSdl(image.color);

  float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
  const auto* slider = node.GetComponent<engine::Slider>();
  if (slider != nullptr && image.fillMethod != engine::FillMethod::None) {
    const float range = slider->maxValue - slider->minValue;
    amount = range > 0 ? std::clamp((slider->value() - slider->minValue) / range, 0.0f, 1.0f) : 0.0f;
  }
  const auto* toggle = node.GetComponent<engine::Toggle>();
  if (fingerprint_ != nullptr) {
    fingerprint_->Add(image.spriteId);
    for (float v : {rect.x, rect.y, rect.w, rect.h, amount}) fingerprint_->Add(v);
    fingerprint_->Add(image.color);
    fingerprint_->Add(static_cast<int>(image.fillMethod));
    if (slider != nullptr) fingerprint_->Add(slider->value());
    if (toggle != nullptr) fingerprint_->Add(toggle->isOn());
    return;
  }

  SDL_Texture* texture = art_ != nullptr ? art_->Sprite(image.spriteId) : nullptr;
  if (texture != nullptr) {
    // A switch's neutral track is green when on and grey when off, so off never looks like on.
    if (toggle != nullptr) {
      const SDL_Color state = toggle->isOn() ? SDL_Color{96, 200, 96, 255} : SDL_Color{150, 148, 158, 255};
      SDL_SetTextureColorMod(texture, static_cast<Uint8>(color.r * state.r / 255),
                             static_cast<Uint8>(color.g * state.g / 255),
                             static_cast<Uint8>(color.b * state.b / 255));
    } else {
      SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    }
    SDL_SetTextureAlphaMod(texture, color.a);
  }
  int texW = 1, texH = 1;
  if (texture != nullptr) SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH);

  switch (image.fillMethod) {
    case engine::FillMethod::None:
      if (texture != nullptr) {
        SDL_RenderCopyF(renderer_, texture, nullptr, &rect);
      } else {
        Placeholder(rect, color);
      }
      break;
    case engine::FillMethod::Horizontal:
    case engine::FillMethod::Vertical: {
      if (amount <= 0) break;
      // Bars fill from the left, gauges from the bottom: the part shown and the part of the picture.
      const bool across = image.fillMethod == engine::FillMethod::Horizontal;
      const int sourceW = across ? static_cast<int>(std::lround(static_cast<float>(texW) * amount)) : texW;
      const int sourceH = across ? texH : static_cast<int>(std::lround(static_cast<float>(texH) * amount));
      const SDL_FRect filled =
          across ? SDL_FRect{rect.x, rect.y, rect.w * amount, rect.h}
                 : SDL_FRect{rect.x, rect.y + rect.h * (1 - amount), rect.w, rect.h * amount};
      const SDL_Rect source{0, texH - sourceH, sourceW, sourceH};
      if (texture != nullptr) {
        SDL_RenderCopyF(renderer_, texture, &source, &filled);
      } else {
        FillRect(filled, color);
      }
      break;
    }
    case engine::FillMethod::Radial360:
      DrawRadial(texture, rect, amount, color);
      break;
  }

  // A slider without a fill is a track with a knob at its value; a toggle shows its state as a switch.
  if (slider != nullptr && image.fillMethod == engine::FillMethod::None) {
    const float range = slider->maxValue - slider->minValue;
    const float t = range > 0 ? std::clamp((slider->value() - slider->minValue) / range, 0.0f, 1.0f) : 0.0f;
    const float knob = std::max(rect.h * 1.2f, 8.0f);
    FillRect({rect.x, rect.y + rect.h * 0.35f, rect.w * t, rect.h * 0.3f}, {120, 200, 255, 255});
    FillCircle(rect.x + rect.w * t, rect.y + rect.h / 2, knob / 2, {70, 70, 90, 255});
    FillCircle(rect.x + rect.w * t, rect.y + rect.h / 2, knob / 2 - std::max(1.0f, knob / 10),
               {245, 245, 245, 255});
  }
  if (toggle != nullptr) {
    // The knob: right and white when on, left and light grey when off, with a dark rim either way.
    const float radius = rect.h * 0.38f;
    const float x = toggle->isOn() ? rect.x + rect.w - rect.h / 2 : rect.x + rect.h / 2;
    FillCircle(x, rect.y + rect.h / 2, radius + std::max(1.0f, rect.h * 0.05f), {42, 30, 46, 255});
    FillCircle(x, rect.y + rect.h / 2, radius,
               toggle->isOn() ? SDL_Color{250, 250, 250, 255} : SDL_Color{215, 215, 222, 255});
  }
}

void SceneRenderer::FillCircle(float x, float y, float radius, SDL_Color color) {
  constexpr int kSteps = 24;
  vertices_.clear();
  indices_.clear();
  vertices_.push_back({{x, y}, color, {0, 0}});
  for (int i = 0; i <= kSteps; ++i) {
    const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSteps;
    vertices_.push_back({{x + radius * std::cos(angle), y + radius * std::sin(angle)}, color, {0, 0}});
    if (i > 0) indices_.insert(indices_.end(), {0, i, i + 1});
  }
  SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                     indices_.data(), static_cast<int>(indices_.size()));
}

void SceneRenderer::DrawRadial(SDL_Texture* texture, const SDL_FRect& rect, float amount, SDL_Color color) {
  // Less than a degree would show as a hairline from the centre, which a real gauge never does.
  if (amount < 1.0f / 360) return;
  // A fan from the centre, clockwise from twelve o'clock; each rim point lies on the rectangle's edge, so
  // the texture maps without distortion.
  constexpr int kSteps = 64;
  const int steps = std::max(1, static_cast<int>(std::ceil(kSteps * amount)));
  vertices_.clear();
  indices_.clear();
  const float cx = rect.x + rect.w / 2, cy = rect.y + rect.h / 2;
  vertices_.push_back({{cx, cy}, color, {0.5f, 0.5f}});
  for (int i = 0; i <= steps; ++i) {
    const float angle =
        2 * std::numbers::pi_v<float> * amount * static_cast<float>(i) / static_cast<float>(steps);
    const float dx = std::sin(angle), dy = -std::cos(angle);
    const float reach = std::min(std::abs(dx) > 1e-6f ? 0.5f / std::abs(dx) : 1e6f,
                                 std::abs(dy) > 1e-6f ? 0.5f / std::abs(dy) : 1e6f);
    const float u = 0.5f + dx * reach, v = 0.5f + dy * reach;
    vertices_.push_back({{rect.x + u * rect.w, rect.y + v * rect.h}, color, {u, v}});
    if (i > 0) indices_.insert(indices_.end(), {0, i, i + 1});
  }
  if (texture != nullptr) SDL_SetTextureColorMod(texture, 255, 255, 255);
  if (texture != nullptr) SDL_SetTextureAlphaMod(texture, 255);
  SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                     indices_.data(), static_cast<int>(indices_.size()));
}

void SceneRenderer::DrawText(const engine::Text& text, const Place& place, engine::Vec3 shift) {
  if (text.text.empty() || text.color.a <= 0) return;
  const game::TextRequest request =
      game::LabelRequest(text, defaultFont_, place.scale.x, place.scale.y, box_.scale());
  if (request.size < 4) return;
  if (fingerprint_ != nullptr) {
    fingerprint_->Add(text.text);
    fingerprint_->Add(request.role);
    fingerprint_->Add(request.size);
    fingerprint_->Add(text.color);
    fingerprint_->Add(request.align);
    fingerprint_->Add(request.rich);
    fingerprint_->Add(request.width);
    fingerprint_->Add(request.maxLines);
    fingerprint_->Add(place.position.x + shift.x);
    fingerprint_->Add(place.position.y + shift.y);
    return;
  }
  // Light labels over the arena, the sky and the bars come ringed in dark ink, which reads on any
  // background (a shadow alone vanishes on a white bar, red on a red shirt); dark ink sits on light cards
  // and needs none.
  const bool ink = std::max({text.color.r, text.color.g, text.color.b}) < 0.5f;
  const int ring =
      ink && !request.rich ? 0 : static_cast<int>(std::lround(std::max(1.0f, 0.07f * request.size)));
  const RenderedText& rendered = texts_.Get(request, ring);
  if (rendered.texture == nullptr) return;
  // The text lies in its box as the layout aligned it: from the anchor for left-aligned labels, up to it
  // for right-aligned ones, centred on it otherwise; lines centred on the anchor's height.
  const WindowPoint anchor = box_.ToWindow(place.position.x + shift.x, place.position.y + shift.y);
  const auto margin = static_cast<float>(rendered.margin);
  const float w = static_cast<float>(rendered.width) - 2 * margin,
              h = static_cast<float>(rendered.height) - 2 * margin;
  const float left = request.align < 0 ? anchor.x : request.align > 0 ? anchor.x - w : anchor.x - w / 2;
  const SDL_FRect rect{left - margin, anchor.y - h / 2 - margin, static_cast<float>(rendered.width),
                       static_cast<float>(rendered.height)};
  SDL_SetTextureColorMod(rendered.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(rendered.texture, Byte(text.color.a));
  SDL_RenderCopyF(renderer_, rendered.texture, nullptr, &rect);
}

void SceneRenderer::DrawFighter(const engine::Node& body, const Place& place, engine::Vec3 shift) {
  const WindowPoint feet = box_.ToWindow(place.position.x + shift.x, place.position.y + shift.y);
  const bool mirrored = body.name() == "Opponent" || body.tag() == "Opponent" || place.scale.x < 0;
  const float scale = box_.scale() * std::abs(place.scale.y);
  if (fingerprint_ != nullptr) {
    for (float v : {feet.x, feet.y, scale}) fingerprint_->Add(v);
    fingerprint_->Add(mirrored);
    if (art_ != nullptr) art_->AddFighter(body, *fingerprint_);
    return;
  }
  if (art_ != nullptr) {
    art_->DrawFighter(body, SDL_FPoint{feet.x, feet.y}, scale, mirrored);
    return;
  }
  // Without art (tools that draw the tree alone): a standing block in each side's colour.
  const float w = 140 * scale, h = 320 * scale;
  FillRect({feet.x - w / 2, feet.y - h, w, h},
           mirrored ? SDL_Color{190, 70, 60, 255} : SDL_Color{60, 110, 200, 255});
}

}  // namespace desktop

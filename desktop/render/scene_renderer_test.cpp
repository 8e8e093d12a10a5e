/*
 * Runs SceneRenderer on a software renderer that paints into a memory surface, so no window is
 * needed and the pixels can be read back directly. The fixture builds one small scene with the
 * objects that draw it, and each test works on that scene through the fixture's component
 * pointers. Two tests compare fingerprints taken around a step or a change, and the third draws
 * for real and measures the bright pixels left on the surface.
 */
#include "desktop/render/scene_renderer.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/render/font_library.h"
#include "desktop/render/text_cache.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/presentation/font_roles.h"

namespace desktop {
namespace {

// A small tree on the software renderer: a picture, a label, a bar and a switch. A frame is presented
// only when its fingerprint changes, so every visible change must change it and nothing else may.
class SceneRendererTest : public testing::Test {
 protected:
  // Builds from the bottom up, because the text cache needs the renderer and the layout, and the
  // scene renderer needs the cache. A failed ASSERT leaves the later members null, and TearDown
  // still runs.
  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr);
    ASSERT_EQ(TTF_Init(), 0);
    std::string error;
    const auto roles = game::FontRoles::Load(error);
    ASSERT_TRUE(roles) << error;
    fonts_ = FontLibrary::Open(*roles, error);
    ASSERT_NE(fonts_, nullptr) << error;
    layout_ = std::make_unique<game::TextLayout>(*roles);
    texts_ = std::make_unique<TextCache>(renderer_, *layout_);
    scene_ = std::make_unique<SceneRenderer>(renderer_, *texts_, nullptr);

    picture_ = &engine_.CreateNode("picture").AddComponent<engine::Image>("hud/panel");
    label_ = &engine_.CreateNode("label").AddComponent<engine::Text>("Lv.1");
    engine::Node& bar = engine_.CreateNode("bar");
    bar.AddComponent<engine::Image>("hud/hp_fill").fillMethod = engine::FillMethod::Horizontal;
    slider_ = &bar.AddComponent<engine::Slider>();
    engine::Node& toggle = engine_.CreateNode("toggle");
    toggle.AddComponent<engine::Image>("hud/toggle");
    toggle_ = &toggle.AddComponent<engine::Toggle>();
  }
  // Takes things down in reverse: the text cache destroys its textures while their renderer still
  // exists, the fonts go before TTF_Quit, and the surface goes last because the renderer draws
  // into it.
  void TearDown() override {
    scene_.reset();
    texts_.reset();
    layout_.reset();
    fonts_.reset();
    TTF_Quit();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  // The box stays the same on every call, so a different result can only come from the scene.
  uint64_t Fingerprint() { return scene_->Fingerprint(engine_, Letterbox(720, 1280)); }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<FontLibrary> fonts_;
  std::unique_ptr<game::TextLayout> layout_;
  std::unique_ptr<TextCache> texts_;
  std::unique_ptr<SceneRenderer> scene_;
  engine::Engine engine_;
  engine::Image* picture_ = nullptr;
  engine::Text* label_ = nullptr;
  engine::Slider* slider_ = nullptr;
  engine::Toggle* toggle_ = nullptr;
};

TEST_F(SceneRendererTest, AFrameThatLooksTheSameHasTheSameFingerprintAndDrawsNothing) {
  // A copy of every byte of the surface, pitch times height, taken before the first walk.
  const std::vector<uint8_t> blank(
      static_cast<const uint8_t*>(surface_->pixels),
      static_cast<const uint8_t*>(surface_->pixels) + surface_->pitch * surface_->h);
  const uint64_t first = Fingerprint();
  EXPECT_EQ(Fingerprint(), first);
  engine_.Step();  // time passes, nothing moves
  EXPECT_EQ(Fingerprint(), first);
  EXPECT_EQ(std::memcmp(blank.data(), surface_->pixels, blank.size()), 0) << "the fingerprint drew";
}

TEST_F(SceneRendererTest, EveryVisibleChangeChangesTheFingerprint) {
  // The changes pile up on one scene, so their order matters: hiding the picture comes last, since
  // its tint, sprite and place could no longer show after that.
  const struct {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"a label's text", [&] { label_->text = "Lv.2"; }},
      {"a label's colour", [&] { label_->color = engine::Color::Bytes(70, 45, 30); }},
      {"a picture's tint", [&] { picture_->color.a = 0.5f; }},
      {"a picture's sprite", [&] { picture_->spriteId = "hud/dialog"; }},
      {"a picture's place", [&] { picture_->node().localPosition.y += 1; }},
      {"a bar's value", [&] { slider_->SetValue(0.5f); }},
      {"a switch's state", [&] { toggle_->Flip(); }},
      {"a node hidden", [&] { picture_->node().SetActive(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const uint64_t before = Fingerprint();
    c.change();
    EXPECT_NE(Fingerprint(), before);
  }
  // A different window size letterboxes differently.
  EXPECT_NE(scene_->Fingerprint(engine_, Letterbox(800, 1400)), Fingerprint());
}

// A label with a width of its own never runs past it: a long name in a long language is drawn smaller.
TEST_F(SceneRendererTest, ALabelWithAWidthShrinksToFitIt) {
  // Only the label may leave bright pixels, or the measured width would include its neighbours.
  picture_->node().SetActive(false);
  slider_->node().SetActive(false);
  toggle_->node().SetActive(false);
  label_->text = "Деревенский гладиатор высшей лиги";
  label_->fontSize = 40;
  // Returns the distance between the leftmost and rightmost columns holding a pixel whose red
  // byte, the first of four in RGBA32, is above 128. If nothing is that bright the result is -1 -
  // 720 + 1 = -720, which fails the lower bounds below.
  auto drawnWidth = [this] {
    scene_->Draw(engine_, Letterbox(720, 1280));
    // SDL may queue draw commands, so they must be carried out before the surface is read.
    SDL_RenderFlush(renderer_);
    int left = surface_->w, right = -1;
    for (int y = 0; y < surface_->h; ++y) {
      const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
      for (int x = 0; x < surface_->w; ++x) {
        if (row[x * 4] > 128) left = std::min(left, x), right = std::max(right, x);
      }
    }
    // Both end columns count: 100 to 399 is 300 pixels.
    return right - left + 1;
  };
  const int free = drawnWidth();
  label_->maxWidth = 300;
  const int fitted = drawnWidth();
  EXPECT_GT(free, 400) << "the label is long enough to need fitting";
  EXPECT_LE(fitted, 300);
  EXPECT_GT(fitted, 200) << "as large as fits, not smaller";
}

}  // namespace
}  // namespace desktop

/*
 * Checks the sprites and the fighters by drawing them into memory and by walking a running game
 * for the ids it uses. The collectors gather those ids as annotated strings, from the node trees
 * and from the managers' fields, and the first test strips the note and asks Art::Sprite for each.
 * The other tests cover the art's own list, empty and unknown ids, and the pixels DrawFighter
 * leaves around the feet. Each test makes its Art as a local, so its textures go before the
 * fixture's target destroys the renderer they belong to.
 */
#include "desktop/art/art.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "desktop/app/art_content.h"
#include "engine/anim/animator.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "game/ads/shop_manager.h"
#include "game/combat/fever_manager.h"
#include "game/combat/opponent_manager.h"
#include "game/combat/player_data.h"
#include "game/effects/bg_manager.h"
#include "game/effects/object_pooling_manager.h"
#include "game/presentation/panel_on_off_manager.h"
#include "game/presentation/title_manager.h"
#include "game/presentation/ui_manager.h"
#include "game/progression/gacha_button.h"
#include "game/progression/gacha_manager.h"
#include "game/progression/item_manager.h"
#include "game/progression/item_page_tabs.h"
#include "game/progression/upgrade_manager.h"
#include "game/testing/scenario.h"

namespace desktop {
namespace {

// A renderer that draws into memory, so the art runs without a display.
class SoftwareTarget {
 public:
  // The fighter test's rectangles are laid out for this default size; a smaller surface would clip
  // them and lower the counts.
  SoftwareTarget(int width = 360, int height = 640) {
    // RGBA32 puts the bytes in memory as R, G, B, A on either byte order, which Painted relies on.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = surface_ != nullptr ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
  }
  ~SoftwareTarget() {
    // The renderer draws into the surface, so it has to go first.
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
  }
  SDL_Renderer* renderer() const { return renderer_; }
  // Black is the ground that Painted counts against, so call this before each drawing to be
  // measured.
  void Clear() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
  }
  // Pixels that something was drawn on, inside the rectangle.
  int Painted(SDL_Rect area) const {
    // The rectangle is clipped to the surface and its far edges are left out: x 120 with width 120
    // covers columns 120 to 239.
    int count = 0;
    const auto* pixels = static_cast<const uint8_t*>(surface_->pixels);
    for (int y = std::max(0, area.y); y < std::min(surface_->h, area.y + area.h); ++y) {
      for (int x = std::max(0, area.x); x < std::min(surface_->w, area.x + area.w); ++x) {
        // The pitch is the row's length in bytes and may be more than width x 4, so rows are
        // stepped by it.
        const uint8_t* p = pixels + y * surface_->pitch + x * 4;
        // Alpha is not looked at, and a pixel drawn pure black counts as untouched.
        if (p[0] != 0 || p[1] != 0 || p[2] != 0) ++count;
      }
    }
    return count;
  }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

// The node's path makes the entry unique to that node, so an id used in two places is checked
// twice and a failure names the place. The two spaces and the bracket are the mark the first test
// cuts at; all the collectors must write it the same way.
void CollectImages(const engine::Node& node, std::set<std::string>& ids) {
  if (const auto* image = node.GetComponent<engine::Image>(); image != nullptr && !image->spriteId.empty()) {
    ids.insert(image->spriteId + "  (" + node.Path() + ")");
  }
  for (const auto& child : node.children()) CollectImages(*child, ids);
}

void CollectScene(engine::Engine& engine, std::set<std::string>& ids) {
  CollectImages(engine.persistentRoot(), ids);
  if (engine.activeScene() != nullptr) CollectImages(engine.activeScene()->root(), ids);
}

// The sprite ids the managers swap in while playing, which the freshly built tree does not show yet.
void CollectManagerSprites(std::set<std::string>& ids) {
  // Empty ids are left out because Sprite answers them with nullptr, which the first test would
  // take for a missing picture.
  auto add = [&ids](const std::string& id, const char* from) {
    if (!id.empty()) ids.insert(id + "  (" + from + ")");
  };
  // Here and below, a manager whose pointer is null is passed over and adds no ids.
  if (auto* m = game::PlayerData::Instance) {
    for (const auto& id : m->BloodSprite) add(id, "PlayerData::BloodSprite");
  }
  if (auto* m = game::OpponentManager::instance) {
    for (const auto& id : m->OpponentSprite) add(id, "OpponentManager::OpponentSprite");
    for (const auto& id : m->BloodSprite) add(id, "OpponentManager::BloodSprite");
    add(m->selectedTab, "OpponentManager::selectedTab");
    add(m->unselectedTab, "OpponentManager::unselectedTab");
  }
  if (auto* m = game::UIManager::instance) {
    add(m->FightSprite, "UIManager::FightSprite");
    add(m->GiveUpSprite, "UIManager::GiveUpSprite");
    for (const std::string* id :
         {&m->BtnYellow, &m->BtnWhite, &m->availableBtn, &m->unavailableBtn, &m->maxBtn, &m->selectedBtn}) {
      add(*id, "UIManager's shared buttons");
    }
  }
  if (auto* m = game::ItemManager::Instance) {
    add(m->pressedTab, "ItemManager::pressedTab");
    add(m->unpressedTab, "ItemManager::unpressedTab");
    for (const game::ItemPageTabs* pages : {m->weaponPages, m->costumePages}) {
      if (pages == nullptr) continue;
      add(pages->selectedSprite, "ItemPageTabs::selectedSprite");
      add(pages->unselectedSprite, "ItemPageTabs::unselectedSprite");
    }
  }
  if (auto* m = game::GachaManager::Instance) {
    for (const game::GachaButton* button : m->gachaButtons) {
      add(button->imageOn, "GachaButton::imageOn");
      add(button->imageOnRv, "GachaButton::imageOnRv");
      add(button->imageOff, "GachaButton::imageOff");
    }
  }
  if (auto* m = game::ShopManager::Instance) {
    add(m->tabSelected, "ShopManager::tabSelected");
    add(m->tabUnselected, "ShopManager::tabUnselected");
  }
  if (auto* m = game::PanelOnOffManager::instance) {
    add(m->bottomBtnSprite, "PanelOnOffManager::bottomBtnSprite");
    add(m->bottomBtnSelectSprite, "PanelOnOffManager::bottomBtnSelectSprite");
  }
  if (auto* m = game::FeverManager::instance) {
    for (const auto& id : m->effectSprites) add(id, "FeverManager::effectSprites");
  }
  if (auto* m = game::BgManager::instance) {
    for (const auto& id : m->TrainingBG) add(id, "BgManager::TrainingBG");
    for (const auto& id : m->FightBG) add(id, "BgManager::FightBG");
  }
  if (auto* m = game::UpgradeManager::instance) {
    add(m->btnBlue, "UpgradeManager::btnBlue");
    add(m->btnGrey, "UpgradeManager::btnGrey");
    add(m->btnYellow, "UpgradeManager::btnYellow");
  }
  if (auto* m = game::ObjectPoolingManager::instance) {
    // Sparks and gacha bursts are made on demand: each template's picture counts too.
    std::vector<const game::ObjectPoolingManager::Template*> kinds = {
        &m->GachaParticle_Big, &m->GachaParticle_Medium, &m->GachaParticle_Small, &m->Gem};
    for (const auto& spark : m->HitParticle) kinds.push_back(&spark);
    for (const auto* kind : kinds) {
      // The template's picture is found by building it into a throwaway node and reading the Image
      // that results.
      engine::Node& probe = m->node().AddChild("probe");
      probe.SetActive(false);
      kind->build(probe);
      if (const auto* image = probe.GetComponent<engine::Image>()) add(image->spriteId, kind->name.c_str());
      // The set holds its own copy of the id by now, so the probe can go.
      probe.Destroy();
    }
  }
  if (auto* m = game::ItemManager::Instance) {
    for (int i = 0; i <= m->WeaponMaxId(); ++i) add(m->GetWeaponSettingByID(i).icon, "weapon icons");
    for (int i = 0; i <= m->CostumeMaxId(); ++i) add(m->GetCostumeSettingByID(i).icon, "costume icons");
    // The relic bound is itself left out, unlike the weapon and costume bounds: a RelicMaxId of 10
    // reads relics 0 to 9.
    for (int i = 0; i < m->RelicMaxId(); ++i) add(m->GetRelicSettingByID(i).icon, "relic icons");
  }
}

// GoogleTest makes a new fixture for each test, so none sees pixels or textures left by another.
class ArtTest : public ::testing::Test {
 protected:
  // fontconfig's own configuration, loaded when a logo looks up its font, goes with the test.
  void TearDown() override { FcFini(); }

  SoftwareTarget target;
};

TEST_F(ArtTest, EverySpriteTheScenesUseResolves) {
  ASSERT_NE(target.renderer(), nullptr) << SDL_GetError();
  Art art(target.renderer(), LoadArtContent());
  std::set<std::string> uses;
  game::testing::Scenario game;
  game.StartInTitle();
  // The title's ids are gathered before the game scene is loaded; the set keeps them as strings,
  // so they outlast the title's nodes.
  CollectScene(game.engine(), uses);
  if (auto* title = game::TitleManager::instance) {
    for (const std::string* id : {&title->TitleText_KR, &title->TitleText_EN, &title->TitleText_JP}) {
      uses.insert(*id + "  (TitleManager)");
    }
  }
  game.app().LoadGameScene();
  game.Frames(2);
  CollectScene(game.engine(), uses);
  CollectManagerSprites(uses);
  // Without this an empty set would pass, as the loop below would have nothing to check. It counts
  // annotated uses, not distinct ids.
  ASSERT_GT(uses.size(), 50u) << "the scenes were not built";

  for (const std::string& use : uses) {
    // Cuts the note off again: in "hud/bar_fill  (HUD/Bar)" the mark is found at 12, which leaves
    // "hud/bar_fill".
    const std::string id = use.substr(0, use.find("  ("));
    EXPECT_NE(art.Sprite(id), nullptr) << use;
  }
}

// Pictures no scene shows yet (sparks, chests) and those painted only when first asked for (grounds,
// portraits, logos with their fonts) all paint, at a size worth drawing.
TEST_F(ArtTest, EverySpriteItListsPaints) {
  // Capturing starts before the Art is made, so warnings from the pictures painted in its
  // constructor are caught too.
  engine::LogCapture log;
  Art art(target.renderer(), LoadArtContent());
  // A copy of the list, which matters because Sprite moves entries from the waiting painters to
  // the finished textures while the loop runs.
  const std::vector<std::string> ids = art.SpriteIds();
  // The loop below sees only what is listed, so a family missing from the list has to be caught
  // here by name.
  for (const char* family : {"bg/training/7", "bg/fight/0", "opponent/portrait/59", "icon/relic/9",
                             "fight/spark/3", "icon/chest", "title/logo_jp"}) {
    EXPECT_NE(std::find(ids.begin(), ids.end(), family), ids.end()) << family;
  }
  for (const std::string& id : ids) {
    // For a picture not painted yet, this call is what paints it.
    SDL_Texture* texture = art.Sprite(id);
    ASSERT_NE(texture, nullptr) << id;
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    EXPECT_GE(std::min(w, h), 16) << id;
  }
  EXPECT_FALSE(log.Contains("art:")) << "a picture could not be painted";
}

TEST_F(ArtTest, EmptyAndUnknownIdsHaveNoTextureAndUnknownOnesAreLoggedOnce) {
  engine::LogCapture log;
  Art art(target.renderer(), LoadArtContent());
  EXPECT_EQ(art.Sprite(""), nullptr);
  // Weapon ranks run from 0 to 29, so 30 is the first id past the end.
  EXPECT_EQ(art.Sprite("icon/weapon/30"), nullptr);
  EXPECT_EQ(art.Sprite("icon/weapon/30"), nullptr);
  EXPECT_EQ(art.Sprite("no/such"), nullptr);
  int warnings = 0;
  for (const auto& line : log.Lines()) {
    if (line.text.find("icon/weapon/30") != std::string::npos) ++warnings;
  }
  // The first request logs and remembers the id; the second finds it remembered and stays silent.
  EXPECT_EQ(warnings, 1);
  // The last rank resolves, so the nullptr for 30 marks the end of the range and not an absent
  // family.
  EXPECT_NE(art.Sprite("icon/weapon/29"), nullptr);
}

// The fighters draw from their animator's pose in every kind of motion, facing either way, around the
// feet they are given.
TEST_F(ArtTest, FightersDrawAroundTheirFeetInEveryMotion) {
  Art art(target.renderer(), LoadArtContent());
  game::testing::Scenario game;
  game.StartInGame();
  game.Frames(2);
  engine::Node* player = game.engine().Find("Player");
  engine::Node* opponent = game.engine().Find("Opponent");
  ASSERT_NE(player, nullptr);
  ASSERT_NE(opponent, nullptr);
  auto* animator = player->GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);

  const struct {
    const char* state;
    bool mirrored;
  } cases[] = {{"Idle", false},        {"Attack1", false},   {"Attack3", true},
               {"DefenseHold", false}, {"StunAvoid2", true}, {"Rest", false}};
  // At half scale a fighter of 320 units is 160 px tall, which fits the 170 px box above the feet;
  // feet at y 500 leave 140 px of surface below.
  const float scale = 0.5f;
  const SDL_FPoint feet{180, 500};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    animator->Play(engine::Animator::StringToHash(c.state));
    // Moves only the animator's clock, so the pose sampled is one from inside the motion and the
    // game itself does not run on.
    animator->Advance(0.15f);
    target.Clear();
    art.DrawFighter(*player, feet, scale, c.mirrored);
    // The fighter stands about 320 design units tall on its feet.
    const int body =
        target.Painted({static_cast<int>(feet.x) - 60, static_cast<int>(feet.y) - 170, 120, 170});
    // The box holds 120 x 170 = 20400 pixels, so about a tenth of it must be painted; a body
    // without an animator would draw nothing and fail here.
    EXPECT_GT(body, 2000);
    // The 20 px gap leaves room for the shadow, which is 30 units tall and centred on the ground
    // line, so it reaches 7.5 px below the feet.
    EXPECT_EQ(target.Painted({0, static_cast<int>(feet.y) + 20, 360, 120}), 0) << "drawn below the feet";
  }
  // Facing left, the weapon reaches out to the left of the body, not the right.
  animator->Play(engine::Animator::StringToHash("Attack3"));
  animator->Advance(0.28f);
  target.Clear();
  art.DrawFighter(*player, feet, scale, true);
  // The two areas are equal in size and lie 60 px either side of the feet at x 180, so the counts
  // compare directly.
  const int left = target.Painted({0, 300, 120, 200});
  const int right = target.Painted({240, 300, 120, 200});
  EXPECT_GT(left, right);

  target.Clear();
  // The opponent is drawn in whatever pose its own animator holds after the two frames, as only
  // the player's was moved by hand.
  art.DrawFighter(*opponent, feet, scale, true);
  EXPECT_GT(target.Painted({static_cast<int>(feet.x) - 60, static_cast<int>(feet.y) - 170, 120, 170}), 2000);
}

}  // namespace
}  // namespace desktop

#include "desktop/input/input_router.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"

namespace desktop {
namespace {

// Two buttons side by side on the 720 x 1280 canvas, shown in a window of the same size, and what each
// heard once the engine ran the frame that delivers the queued input.
class InputRouterTest : public testing::Test {
 protected:
  struct Heard {
    int press = 0, release = 0, click = 0;
  };

  InputRouterTest() {
    Add("attackBtn", attack_, attackHeard_);
    Add("parryBtn", parry_, parryHeard_);
    areas_ = {{attack_, nullptr, 100, -100, 300, 100}, {parry_, nullptr, -300, -100, -100, 100}};
    router_.SetView(Letterbox(720, 1280), 1, 1, 720, 1280);
    subscriptions_.push_back(engine_.OnBackKey().Subscribe([this] { ++backKeys_; }));
  }

  void Add(const char* name, engine::Button*& button, Heard& heard) {
    button = &engine_.CreateNode(name).AddComponent<engine::Button>();
    subscriptions_.push_back(button->OnPress().Subscribe([&heard] { ++heard.press; }));
    subscriptions_.push_back(button->OnRelease().Subscribe([&heard] { ++heard.release; }));
    subscriptions_.push_back(button->OnClick().Subscribe([&heard] { ++heard.click; }));
  }

  void Send(const SDL_Event& event) {
    router_.Handle(event, engine_, areas_);
    engine_.Step();
  }
  // Design (x, y) is window (360 + x, 640 - y) here.
  static SDL_Event Mouse(Uint32 type, float x, float y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.which = which;
    event.button.x = static_cast<Sint32>(360 + x);
    event.button.y = static_cast<Sint32>(640 - y);
    return event;
  }
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = (360 + x) / 720;
    event.tfinger.y = (640 - y) / 1280;
    return event;
  }
  static SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.repeat = repeat;
    return event;
  }
  static void Expect(const Heard& heard, int press, int release, int click) {
    EXPECT_EQ(heard.press, press);
    EXPECT_EQ(heard.release, release);
    EXPECT_EQ(heard.click, click);
  }

  engine::Engine engine_;
  engine::Button* attack_ = nullptr;
  engine::Button* parry_ = nullptr;
  Heard attackHeard_, parryHeard_;
  int backKeys_ = 0;
  std::vector<engine::PointerArea> areas_;
  std::vector<engine::Subscription> subscriptions_;
  InputRouter router_;
};

TEST_F(InputRouterTest, AClickNeedsTheReleaseOnTheSameButton) {
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 200, 0));
  Expect(attackHeard_, 1, 0, 0);
  Send(Mouse(SDL_MOUSEBUTTONUP, 200, 50));
  Expect(attackHeard_, 1, 1, 1);

  // Dragged off before letting go: released, not clicked; the other button hears nothing.
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 200, 0));
  Send(Mouse(SDL_MOUSEBUTTONUP, -200, 0));
  Expect(attackHeard_, 2, 2, 1);
  Expect(parryHeard_, 0, 0, 0);

  // Outside every button nothing is pressed, and the later release has nothing to release.
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 0, 400));
  Send(Mouse(SDL_MOUSEBUTTONUP, 200, 0));
  Expect(attackHeard_, 2, 2, 1);
}

TEST_F(InputRouterTest, TouchesCountOnceAndEachFingerHoldsItsOwnButton) {
  // SDL repeats every touch as a mouse click; only the finger events count.
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 200, 0, SDL_TOUCH_MOUSEID));
  Send(Mouse(SDL_MOUSEBUTTONUP, 200, 0, SDL_TOUCH_MOUSEID));
  Expect(attackHeard_, 0, 0, 0);

  Send(Finger(SDL_FINGERDOWN, 1, -200, 0));  // one thumb holds the parry
  Send(Finger(SDL_FINGERDOWN, 2, 200, 0));   // the other attacks
  Send(Finger(SDL_FINGERUP, 2, 200, 0));
  Expect(attackHeard_, 1, 1, 1);
  Expect(parryHeard_, 1, 0, 0);
  Send(Finger(SDL_FINGERUP, 1, -200, 0));
  Expect(parryHeard_, 1, 1, 1);
}

TEST_F(InputRouterTest, KeysStandInForTheFightButtonsAndTheBackKey) {
  Send(Key(SDL_KEYDOWN, SDLK_SPACE));
  Send(Key(SDL_KEYDOWN, SDLK_SPACE, 1));  // a held key's repeats are no new attacks
  Send(Key(SDL_KEYDOWN, SDLK_j));
  Expect(attackHeard_, 2, 2, 2);

  // K and Shift hold one parry together: it ends when the last of them comes up.
  Send(Key(SDL_KEYDOWN, SDLK_k));
  Send(Key(SDL_KEYDOWN, SDLK_LSHIFT));
  Send(Key(SDL_KEYDOWN, SDLK_k, 1));
  Send(Key(SDL_KEYUP, SDLK_k));
  Expect(parryHeard_, 1, 0, 0);
  Send(Key(SDL_KEYUP, SDLK_LSHIFT));
  Expect(parryHeard_, 1, 1, 1);

  Send(Key(SDL_KEYDOWN, SDLK_ESCAPE));
  EXPECT_EQ(backKeys_, 1);
}

TEST_F(InputRouterTest, APanelOverTheFightButtonsTakesPointerAndKeysAlike) {
  // An open panel's card over both fight buttons.
  const engine::Node& card = engine_.CreateNode("panelCard");
  areas_.push_back({nullptr, nullptr, -360, -200, 360, 200, true, &card});
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 200, 0));
  Send(Mouse(SDL_MOUSEBUTTONUP, 200, 0));
  Send(Finger(SDL_FINGERDOWN, 1, -200, 0));
  Send(Finger(SDL_FINGERUP, 1, -200, 0));
  Send(Key(SDL_KEYDOWN, SDLK_SPACE));
  Send(Key(SDL_KEYDOWN, SDLK_k));
  Send(Key(SDL_KEYUP, SDLK_k));
  Expect(attackHeard_, 0, 0, 0);
  Expect(parryHeard_, 0, 0, 0);
  // Closed again, the keys reach the buttons.
  areas_.pop_back();
  Send(Key(SDL_KEYDOWN, SDLK_j));
  Expect(attackHeard_, 1, 1, 1);
}

// A focused field takes the typed text and the keys: a 'j' in a token attacks nobody.
TEST_F(InputRouterTest, AFocusedFieldTakesTheTextInputAndTheKeys) {
  auto& field = engine_.CreateNode("tokenField").AddComponent<engine::InputField>();
  field.Focus();
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof(text.text.text), "%s", "jk\xC3\xA9");
  Send(text);
  Send(Key(SDL_KEYDOWN, SDLK_j));
  Send(Key(SDL_KEYDOWN, SDLK_BACKSPACE));
  EXPECT_EQ(field.text(), "jk");
  Expect(attackHeard_, 0, 0, 0);
  field.node().SetActive(false);  // off screen, the keys are the game's again
  Send(Key(SDL_KEYDOWN, SDLK_j));
  Expect(attackHeard_, 1, 1, 1);
}

TEST_F(InputRouterTest, AHeldButtonDestroyedBeforeTheReleaseIsLeftAlone) {
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 200, 0));
  attack_->node().Destroy();
  engine_.Step();  // freed at the end of the frame
  areas_.erase(areas_.begin());
  Send(Mouse(SDL_MOUSEBUTTONUP, 200, 0));  // would touch freed memory if it were delivered
  Expect(attackHeard_, 1, 0, 0);
}

}  // namespace
}  // namespace desktop

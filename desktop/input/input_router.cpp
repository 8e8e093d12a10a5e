/*
 * Sorts SDL events by type and turns the ones it uses into calls queued on the engine. A pointer
 * gesture runs through Down, Move and Up, and held_ remembers between them what each pointer
 * pressed; the parry keys share one slot of their own there. A held component can vanish between
 * two events, so it is looked up in the node trees before the gesture goes on. A focused text
 * field gets the keyboard before the fight buttons do. SetView has to be called again whenever the
 * window or canvas changes, since pointer positions are mapped with its values.
 */
#include "desktop/input/input_router.h"

#include <string>

#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"

namespace desktop {
namespace {

// The field the system's text input goes to, while it is on screen.
engine::InputField* FocusedField() {
  engine::InputField* field = engine::InputField::Focused();
  return field != nullptr && field->interactable && field->node().activeInHierarchy() ? field : nullptr;
}

// Compares addresses only and never dereferences wanted, which may point to a component already
// freed. A destroyed node hides its whole subtree, even while its components still exist.
bool TreeHolds(const engine::Node& node, const engine::Component* wanted) {
  if (node.destroyed()) return false;
  for (const auto& component : node.components()) {
    if (component.get() == wanted) return true;
  }
  for (const auto& child : node.children()) {
    if (TreeHolds(*child, wanted)) return true;
  }
  return false;
}

// A held button or slider may have been destroyed since its press (a scene load); only a live one hears
// the rest of the gesture.
bool Alive(engine::Engine& engine, const engine::Component* wanted) {
  if (engine.activeScene() != nullptr && TreeHolds(engine.activeScene()->root(), wanted)) return true;
  return TreeHolds(engine.persistentRoot(), wanted);
}

// The named button, when a pointer at its centre would reach it.
engine::Button* ReachableButton(engine::Engine& engine, const char* name,
                                std::span<const engine::PointerArea> areas) {
  engine::Node* node = engine.Find(name);
  if (node == nullptr || !node->activeInHierarchy()) return nullptr;
  engine::Button* button = node->GetComponent<engine::Button>();
  return engine::ReachesCentre(areas, button, nullptr) ? button : nullptr;
}

bool IsParryKey(SDL_Keycode key) {
  return key == SDLK_k || key == SDLK_LSHIFT || key == SDLK_RSHIFT;
}

}  // namespace

void InputRouter::SetView(const Letterbox& box, float pixelsPerPointX, float pixelsPerPointY, int outputW,
                          int outputH) {
  // Mouse positions are scaled by pixels per point, finger fractions by the output size. Both end
  // up in output pixels, the unit box_ converts from: at a scale of 2, mouse x 100 becomes pixel
  // 200.
  box_ = box;
  pixelsPerPointX_ = pixelsPerPointX;
  pixelsPerPointY_ = pixelsPerPointY;
  outputW_ = outputW;
  outputH_ = outputH;
}

bool InputRouter::Handle(const SDL_Event& event, engine::Engine& engine,
                         std::span<const engine::PointerArea> areas) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL also reports every touch as a mouse click; the finger events below already carried it.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return true;
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        Down(kMouse, static_cast<float>(event.button.x) * pixelsPerPointX_,
             static_cast<float>(event.button.y) * pixelsPerPointY_, engine, areas);
      } else {
        Up(kMouse, static_cast<float>(event.button.x) * pixelsPerPointX_,
           static_cast<float>(event.button.y) * pixelsPerPointY_, engine, areas);
      }
      return true;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
      Move(kMouse, static_cast<float>(event.motion.x) * pixelsPerPointX_,
           static_cast<float>(event.motion.y) * pixelsPerPointY_, engine);
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // Finger positions come as fractions of the window.
      const float px = event.tfinger.x * static_cast<float>(outputW_);
      const float py = event.tfinger.y * static_cast<float>(outputH_);
      const auto id = static_cast<int64_t>(event.tfinger.fingerId);
      // Keep finger ids clear of the mouse's and the keys' slots.
      const int64_t pointer = id < 0 ? id - 16 : id;
      if (event.type == SDL_FINGERDOWN) Down(pointer, px, py, engine, areas);
      if (event.type == SDL_FINGERUP) Up(pointer, px, py, engine, areas);
      if (event.type == SDL_FINGERMOTION) Move(pointer, px, py, engine);
      return true;
    }
    case SDL_TEXTINPUT:
      if (engine::InputField* field = FocusedField()) {
        // The text is copied into the closure because the event belongs to the caller and the
        // queue runs later.
        engine.QueueInput([field, typed = std::string(event.text.text)] { field->Append(typed); });
        return true;
      }
      return false;
    case SDL_KEYDOWN: {
      // While a field has the focus the keys are its own: a 'j' typed into a token is no attack.
      if (engine::InputField* field = FocusedField();
          field != nullptr && event.key.keysym.sym != SDLK_ESCAPE) {
        // This comes before the repeat check, so holding Backspace keeps deleting. Other keys are
        // swallowed, except Escape, which goes on to the back key below.
        if (event.key.keysym.sym == SDLK_BACKSPACE) engine.QueueInput([field] { field->Backspace(); });
        return true;
      }
      // Repeats must stop before parryKeys_ is counted: one key counted twice would still hold the
      // parry after its single key-up.
      if (event.key.repeat != 0)
        return IsParryKey(event.key.keysym.sym) || event.key.keysym.sym == SDLK_SPACE;
      const SDL_Keycode key = event.key.keysym.sym;
      if (key == SDLK_SPACE || key == SDLK_j) {
        TapNamed(engine, "attackBtn", areas);
        return true;
      }
      if (IsParryKey(key)) {
        // Only the step from 0 to 1 presses. K down, Shift down, K up, Shift up counts 1, 2, 1, 0,
        // giving one press and one release. The count rises even when the button is covered, so a
        // second key doesn't press it later.
        if (parryKeys_++ == 0) {
          if (engine::Button* parry = ReachableButton(engine, "parryBtn", areas)) {
            engine.QueueInput([parry] { parry->Press(); });
            held_[kParryKey] = Held{parry, nullptr, {}};
          }
        }
        return true;
      }
      if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
        engine.QueueBackKey();
        return true;
      }
      return false;
    }
    case SDL_KEYUP:
      if (IsParryKey(event.key.keysym.sym)) {
        // A key-up can arrive uncounted, for instance when its key-down went to a focused field.
        // Without the check for > 0 the count would go negative and the next key-down would not
        // press.
        if (parryKeys_ > 0 && --parryKeys_ == 0) {
          const auto it = held_.find(kParryKey);
          if (it != held_.end()) {
            engine::Button* parry = it->second.button;
            held_.erase(it);
            // A key has no position to drag away, so its release counts as over the button.
            if (Alive(engine, parry)) engine.QueueInput([parry] { parry->Release(true); });
          }
        }
        return true;
      }
      return false;
    default:
      return false;
  }
}

void InputRouter::TapNamed(engine::Engine& engine, const char* name,
                           std::span<const engine::PointerArea> areas) {
  if (engine::Button* button = ReachableButton(engine, name, areas)) {
    engine.QueueInput([button] { button->Tap(); });
  }
}

void InputRouter::Down(int64_t pointer, float px, float py, engine::Engine& engine,
                       std::span<const engine::PointerArea> areas) {
  const WindowPoint point = box_.ToDesign(px, py);
  const engine::PointerArea* area = engine::TopmostAt(areas, point.x, point.y);
  // Nothing is stored in held_ for a miss, so this pointer's later Move and Up do nothing.
  if (area == nullptr) return;
  // A cover that belongs to no usable button takes the press itself: nothing under it hears it.
  if (engine::Button* button = area->button; button != nullptr && button->interactable) {
    engine.QueueInput([button] { button->Press(); });
    // The area is copied, since the span is only the caller's list for this event.
    held_[pointer] = Held{button, nullptr, *area};
  } else if (engine::Slider* slider = area->slider) {
    const float value = engine::SliderValueAt(*area, point.x);
    engine.QueueInput([slider, value] { slider->SetValue(value); });
    held_[pointer] = Held{nullptr, slider, *area};
  }
}

void InputRouter::Move(int64_t pointer, float px, float py, engine::Engine& engine) {
  const auto it = held_.find(pointer);
  if (it == held_.end() || it->second.slider == nullptr) return;
  if (!Alive(engine, it->second.slider)) {
    held_.erase(it);
    return;
  }
  // Uses the area saved at the press, so the drag goes on when the pointer leaves the slider or
  // something else covers it.
  const float value = engine::SliderValueAt(it->second.area, box_.ToDesign(px, py).x);
  engine::Slider* slider = it->second.slider;
  engine.QueueInput([slider, value] { slider->SetValue(value); });
}

void InputRouter::Up(int64_t pointer, float px, float py, engine::Engine& engine,
                     std::span<const engine::PointerArea> areas) {
  const auto it = held_.find(pointer);
  if (it == held_.end()) return;
  // Copied before the erase, which invalidates the iterator. The slot is freed whatever follows,
  // and a held slider needs nothing more: it keeps its last value.
  const Held held = it->second;
  held_.erase(it);
  if (held.button == nullptr || !Alive(engine, held.button)) return;
  const WindowPoint point = box_.ToDesign(px, py);
  const engine::PointerArea* area = engine::TopmostAt(areas, point.x, point.y);
  // Tested against what is topmost now: if the pointer has moved off, or a panel has opened over
  // the button since the press, it is released without a click.
  const bool over = area != nullptr && area->button == held.button;
  engine::Button* button = held.button;
  engine.QueueInput([button, over] { button->Release(over); });
}

}  // namespace desktop

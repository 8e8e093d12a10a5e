#pragma once
// The options panel's logic that lives for the whole run: the language choice and the notification
// every font switcher follows. A later copy destroys itself.

#include "engine/event/event.h"
#include "engine/scene/behaviour.h"

namespace game {

class OptionManager : public engine::Behaviour {
 public:
  static inline OptionManager* instance = nullptr;
  static inline engine::Event<> OnLanguageChanged;

  ~OptionManager() override;
  void Awake() override;

  // The player picked language `num` (0 to 9): saved, the texts rebuilt, the fonts switched.
  void SelectLanguage(int num);
};

}  // namespace game

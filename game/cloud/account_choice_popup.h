#pragma once
// The pop-up that asks a player who links on a device while the cloud already holds progress which
// progress to keep: it previews the cloud's level, gems and gold, and offers load (the cloud's),
// overwrite (this device's) and close (do not link).

#include <vector>

#include "engine/event/event.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class AccountChoicePopup : public engine::Behaviour {
 public:
  // Scene references.
  engine::Text* playerLevelText = nullptr;
  engine::Text* gemsText = nullptr;
  engine::Text* goldText = nullptr;
  engine::Button* loadButton = nullptr;
  engine::Button* overwriteButton = nullptr;
  engine::Button* closeButton = nullptr;

  void Inspect(engine::Inspector& inspector) const override;

  // Closes the options panel when it is open, fills the three lines and shows the pop-up with its
  // buttons bound to the account linking manager.
  void Open(int playerLevelData, int gemsData, double goldData);
  // Removes the three button handlers and hides the pop-up.
  void Close();
  bool isOpen() const;

 private:
  std::vector<engine::Subscription> buttonSubscriptions_;
};

}  // namespace game

#pragma once
// The game screen's full-screen panels: one open at a time from the bottom menu (a second tap on its
// button closes it), all closed before another window shows, and the device back key: close the quit
// panel, else the open panels, else ask whether to quit.

#include <string>
#include <vector>

#include "engine/scene/behaviour.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

namespace game {

class PanelOnOffManager : public engine::Behaviour {
 public:
  static inline PanelOnOffManager* instance = nullptr;

  PanelOnOffManager();
  ~PanelOnOffManager() override;

  // Scene references: panels by number (a missing number has none), the two further item panels, the
  // bottom menu's images (button i opens panel i), the close button and the quit confirmation.
  std::vector<engine::Node*> Panel;
  std::vector<engine::Node*> ItemPanel;
  std::vector<engine::Image*> BottomBtn;
  std::string bottomBtnSprite = "hud/bottom_button", bottomBtnSelectSprite = "hud/bottom_button_selected";
  engine::Node* Xbtn = nullptr;
  engine::Node* ExitGamePanel = nullptr;

  bool isStart = true;
  bool isAchievePanelOn = false;

  void Awake() override;
  // The first close-all, silent, leaves the screen with no panel open.
  void Start() override { AllPanelOff(); }
  void Inspect(engine::Inspector& inspector) const override;

  void PanelOnOff(int num);
  // Open the shop (panel 5) on a view; a second call while it is open closes it, as its button would.
  void OpenShopAtStore();
  void OpenShopAtRandomBoxes();
  void AllPanelOff();
  bool IsAnyPanelOpen() const;
  void QuitGame();
  // Shows or hides the quit question; the opponent holds still while it asks, as under a panel.
  void ShowQuitQuestion(bool show);
  void OnBackKey();
};

}  // namespace game

#pragma once
// The QA console, a hidden tool for the maker's testers: before the SDK starts it asks for the
// tester's API token, fetches every remote variable of the app with it, lets the tester enable the
// variables the run shall use (or the live configuration), and then starts the SDK; a floating menu
// stays on screen to come back to the choice and to share the log. The remote configuration then takes
// the enabled variables as its answer. It starts only where the QA companion app is installed.

#include <memory>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/scene/behaviour.h"
#include "halvex/qa/hx_qa_manual_config_controller.h"
#include "halvex/qa/hx_qa_mode_web_client.h"

namespace engine {
class Node;
class Text;
class Button;
class InputField;
class Toggle;
class Image;
}  // namespace engine

namespace halvex {

class HXQAModeConsole : public engine::Behaviour {
 public:
  static constexpr const char* kCompanionApp = "com.halvex.qa";
  static constexpr float kMenuMargin = 40;
  static constexpr float kCanvasWidth = 720, kCanvasHeight = 1280;
  static constexpr float kMenuWidth = 240, kHandleHeight = 70, kHandleSpacing = 10, kMenuPadding = 10;
  static constexpr float kMenuAnimationSeconds = 0.2f;
  static inline HXQAModeConsole* instance = nullptr;

  static bool ShouldStartQAMode();
  // ShouldStartQAMode and a mode was chosen.
  static bool IsInQAMode();
  // The enabled-variables file ("[]" when absent): the answer the remote configuration takes.
  static std::string GetRCVariablesSetting();
  // One axis of the floating menu's anchored position, put back inside its parent with the margin:
  // between margin - parent + menu and -margin. A menu too large for its parent sits at -margin rather
  // than on an inverted range.
  static float ClampAxis(float position, float parentSize, float menuSize, float margin = kMenuMargin);

  ~HXQAModeConsole() override;
  void Awake() override;
  void Start() override;
  void Update(float dt) override;
  void Inspect(engine::Inspector& inspector) const override;

  // A drag of the floating menu by (dx, dy) design units; it stays inside the canvas.
  void DragMenu(float dx, float dy);
  static float CollapsedHeight();
  static float ExpandedHeight();
  float MenuHeight() const { return menuHeight_; }
  float MenuAnchoredX() const { return menuAnchored_.x; }
  float MenuAnchoredY() const { return menuAnchored_.y; }

  // The passkey screen.
  void VerifyToken();
  // The choice screen.
  void OpenChoiceScreen();
  void Submit();
  void ReturnToHomeScreen();
  // Writes the log window's content to hx_logs.txt (0600) and says where.
  std::string ShareLogs();

  const HXQAManualConfigController& controller() const { return controller_; }

 private:
  void BuildView();
  void ShowScreen(engine::Node* screen);
  void ShowLoading(bool visible, const std::string& message = {});
  void OnPasskeyVerifySucceeded();
  void OnModeConfigCompleted();
  void OnModeConfigCancelled();
  void RefreshChoice();
  void UpdateSubmitButton();
  void PlaceMenu();
  void ToggleLogWindow();

  HXQAModeWebClient webClient_;
  HXQAManualConfigController controller_;
  engine::LogCapture logWindow_;
  engine::Node* passkeyScreen_ = nullptr;
  engine::Node* manualConfigScreen_ = nullptr;
  engine::Node* loadingPopup_ = nullptr;
  engine::Node* floatingMenu_ = nullptr;
  engine::Node* restartNotice_ = nullptr;
  engine::Node* variablesList_ = nullptr;
  engine::Node* cancelButton_ = nullptr;
  engine::InputField* tokenField_ = nullptr;
  engine::Text* tokenShown_ = nullptr;
  engine::Text* errorText_ = nullptr;
  engine::Text* loadingText_ = nullptr;
  engine::Text* countText_ = nullptr;
  engine::Button* submitTokenButton_ = nullptr;
  std::vector<engine::Subscription> rowSubscriptions_;
  bool sdkStarted_ = false;
  struct {
    float x = -kMenuMargin, y = -kMenuMargin;
  } menuAnchored_;
  float menuHeight_ = 0;
  bool expanded_ = false;
  engine::Image* menuImage_ = nullptr;
  std::vector<engine::Node*> menuHandles_;
  engine::Node* logWindowNode_ = nullptr;
  engine::Text* logWindowText_ = nullptr;
};

}  // namespace halvex

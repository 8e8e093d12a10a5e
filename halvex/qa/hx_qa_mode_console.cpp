/*
 * Builds the tester's screens in code and carries a run from API token to SDK start. Awake calls
 * BuildView, which fills the node pointers that the other methods use, so it has to come first.
 * The steps hand data on through HXQAModePersistenceClient: VerifyToken stores the token and the
 * answer, OpenChoiceScreen loads that answer into controller_, and Submit stores the choice. While
 * a choice is edited it lives in controller_, and RefreshChoice redraws the rows from there.
 * OnModeConfigCompleted starts the SDK, guarded by sdkStarted_. Changes to the floating menu's
 * size or place go through PlaceMenu.
 */
#include "halvex/qa/hx_qa_mode_console.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "halvex/core/hx_core.h"
#include "halvex/core/hx_module_settings.h"
#include "halvex/qa/hx_qa_mode_persistence_client.h"
#include "halvex/remote_config/hx_remote_config_answer.h"
#include "halvex/utils/hx_app_checker.h"
#include "platform/game_services/private_file.h"

namespace halvex {
namespace {

engine::Text& Label(engine::Node& parent, const char* name, float y, float size, std::string text = {}) {
  engine::Node& node = parent.AddChild(name);
  node.localPosition = {0, y, 0};
  auto& label = node.AddComponent<engine::Text>(std::move(text));
  label.fontSize = size;
  return label;
}

engine::Button& ButtonNode(engine::Node& parent, const std::string& name, float x, float y,
                           std::string caption) {
  engine::Node& node = parent.AddChild(name);
  node.localPosition = {x, y, 0};
  auto& image = node.AddComponent<engine::Image>("button/blue");
  image.width = 220;
  // Equal to kHandleHeight, by which PlaceMenu spaces the menu's buttons; change the two together.
  image.height = 70;
  node.AddChild("label").AddComponent<engine::Text>(std::move(caption)).fontSize = 26;
  return node.AddComponent<engine::Button>();
}

}  // namespace

bool HXQAModeConsole::ShouldStartQAMode() {
  // An installed companion app decides at once, without loading the settings. Otherwise missing
  // settings or a missing key mean no QA mode.
  if (HXAppChecker::IsAppInstalled(kCompanionApp)) return true;
  const auto settings = HXModuleSettings::Load("HXMainSettings");
  if (settings == nullptr) return false;
  const auto it = settings->json.find("QaModeInEditor");
  // The type is tested first because get<bool>() throws on another JSON type; the string "true"
  // therefore counts as off.
  return it != settings->json.end() && it->is_boolean() && it->get<bool>();
}

bool HXQAModeConsole::IsInQAMode() {
  return ShouldStartQAMode() && HXQAModePersistenceClient::GetQAMode() != HXQAMode::unknown;
}

std::string HXQAModeConsole::GetRCVariablesSetting() {
  return HXQAModePersistenceClient::GetEnabledVariables();
}

float HXQAModeConsole::ClampAxis(float position, float parentSize, float menuSize, float margin) {
  // Positions are offsets from the top-right corner, so they are negative. With a parent of 1280,
  // a menu of 400 and a margin of 40 the range is -840 to -40. With a parent of 300 and a menu of
  // 600 the low end would be 340, so it is lowered to -40.
  const float high = -margin;
  // std::clamp with an inverted range is undefined: a menu larger than its parent keeps to the edge.
  const float low = std::min(margin - parentSize + menuSize, high);
  return std::clamp(position, low, high);
}

HXQAModeConsole::~HXQAModeConsole() {
  // A duplicate that Awake turned away is destroyed too, and must not clear the pointer to the
  // console that stays.
  if (instance == this) instance = nullptr;
}

void HXQAModeConsole::Awake() {
  if (instance != nullptr && instance != this) {
    // The first console wins. A duplicate leaves before BuildView, so its node pointers stay null.
    node().Destroy();
    return;
  }
  instance = this;
  BuildView();
}

void HXQAModeConsole::BuildView() {
  engine::Node& root = node();
  passkeyScreen_ = &root.AddChild("qaPasskeyScreen");
  passkeyScreen_->AddComponent<engine::Image>("hud/panel").width = 660;
  Label(*passkeyScreen_, "qaTitle", 300, 40, "QA mode: API token");
  engine::Node& field = passkeyScreen_->AddChild("qaTokenField");
  field.localPosition = {0, 100, 0};
  field.AddComponent<engine::Image>("hud/slider").width = 520;
  tokenField_ = &field.AddComponent<engine::InputField>();
  tokenField_->hidden = true;
  tokenShown_ = &field.AddComponent<engine::Text>();
  // A click gives the field the window's text input.
  Listen(field.AddComponent<engine::Button>().OnClick().Subscribe([this] { tokenField_->Focus(); }));
  // The handler reads errorText_ and submitTokenButton_ when it runs, so it may be subscribed
  // before they are set below. Editing the token also clears the last error.
  Listen(tokenField_->OnValueChanged().Subscribe([this](const std::string&) {
    tokenShown_->text = tokenField_->Shown();
    errorText_->text.clear();
    UpdateSubmitButton();
  }));
  errorText_ = &Label(*passkeyScreen_, "qaErrorText", 20, 24);
  errorText_->color = engine::Color::Bytes(220, 60, 60);
  submitTokenButton_ = &ButtonNode(*passkeyScreen_, "qaSubmitTokenBtn", 0, -80, "Submit");
  Listen(submitTokenButton_->OnClick().Subscribe([this] { VerifyToken(); }));

  manualConfigScreen_ = &root.AddChild("qaManualConfigScreen");
  manualConfigScreen_->AddComponent<engine::Image>("hud/panel").width = 660;
  countText_ = &Label(*manualConfigScreen_, "qaCountText", 520, 28);
  variablesList_ = &manualConfigScreen_->AddChild("qaVariables");
  // Buttons are 220 wide, so centres at -230, 0 and 230 leave gaps of 10 between the three.
  Listen(ButtonNode(*manualConfigScreen_, "qaLiveBtn", -230, -500, "Live").OnClick().Subscribe([this] {
    controller_.Live();
    RefreshChoice();
  }));
  Listen(ButtonNode(*manualConfigScreen_, "qaClearAllBtn", 0, -500, "Clear").OnClick().Subscribe([this] {
    controller_.ClearAll();
    RefreshChoice();
  }));
  Listen(ButtonNode(*manualConfigScreen_, "qaSubmitBtn", 230, -500, "Submit").OnClick().Subscribe([this] {
    Submit();
  }));
  engine::Button& cancel = ButtonNode(*manualConfigScreen_, "qaCancelBtn", 0, -590, "Cancel");
  // Kept as a node because OpenChoiceScreen shows or hides the whole button, not just its click.
  cancelButton_ = &cancel.node();
  Listen(cancel.OnClick().Subscribe([this] { OnModeConfigCancelled(); }));
  restartNotice_ = &Label(*manualConfigScreen_, "qaRestartNotice", -420, 26,
                          "The new choice takes effect at the next start.")
                        .node();
  restartNotice_->SetActive(false);

  loadingPopup_ = &root.AddChild("qaLoadingPopup");
  loadingText_ = &Label(*loadingPopup_, "qaLoadingText", 0, 30);
  loadingPopup_->SetActive(false);

  floatingMenu_ = &root.AddChild("qaFloatingMenu");
  floatingMenu_->AddComponent<engine::Image>("hud/panel").width = kMenuWidth;
  menuImage_ = floatingMenu_->GetComponent<engine::Image>();
  Listen(ButtonNode(*floatingMenu_, "qaExpandBtn", 0, 0, "QA").OnClick().Subscribe([this] {
    expanded_ = !expanded_;
  }));
  // The order matters: the subscriptions below pick the handles by index, and PlaceMenu stacks
  // them downwards in the same order.
  const char* const handles[] = {"qaLogsBtn", "qaShareLogsBtn", "qaHomeBtn"};
  const char* const captions[] = {"Logs", "Share", "Home"};
  for (int i = 0; i < 3; ++i) {
    engine::Button& handle = ButtonNode(*floatingMenu_, handles[i], 0, 0, captions[i]);
    menuHandles_.push_back(&handle.node());
    handle.node().SetActive(false);
  }
  Listen(menuHandles_[0]->GetComponent<engine::Button>()->OnClick().Subscribe([this] { ToggleLogWindow(); }));
  Listen(menuHandles_[1]->GetComponent<engine::Button>()->OnClick().Subscribe([this] { ShareLogs(); }));
  Listen(
      menuHandles_[2]->GetComponent<engine::Button>()->OnClick().Subscribe([this] { ReturnToHomeScreen(); }));
  logWindowNode_ = &root.AddChild("qaLogWindow");
  logWindowNode_->AddComponent<engine::Image>("hud/panel").width = 680;
  logWindowText_ = &Label(*logWindowNode_, "qaLogText", 0, 18);
  logWindowNode_->SetActive(false);
  // PlaceMenu needs the height, menuImage_, the expand button and the handles, so it is called
  // after all of them exist.
  menuHeight_ = CollapsedHeight();
  PlaceMenu();
  floatingMenu_->SetActive(false);

  ShowScreen(passkeyScreen_);
  // Setting the text without a notification skips the handler above, so the shown text and the
  // button's state are brought up to date by hand.
  tokenField_->SetTextWithoutNotify(HXQAModePersistenceClient::GetApiToken());
  tokenShown_->text = tokenField_->Shown();
  UpdateSubmitButton();
}

void HXQAModeConsole::Start() {
  // A token kept from an earlier run is verified at once.
  if (!tokenField_->text().empty()) VerifyToken();
}

float HXQAModeConsole::CollapsedHeight() {
  // 70 + 2 * 10 = 90 units, just the expand button and its padding.
  return kHandleHeight + 2 * kMenuPadding;
}
float HXQAModeConsole::ExpandedHeight() {
  // 5 * 70 + 4 * 10 + 2 * 10 = 410 units.
  return 5 * kHandleHeight + 4 * kHandleSpacing + 2 * kMenuPadding;
}

void HXQAModeConsole::Update(float dt) {
  if (!floatingMenu_->activeSelf()) return;
  // The height follows the expand handle linearly over kMenuAnimationSeconds.
  const float target = expanded_ ? ExpandedHeight() : CollapsedHeight();
  // The full travel is 410 - 90 = 320 units in 0.2 seconds, or 1600 a second; a frame of 0.016
  // seconds moves 25.6.
  const float step = (ExpandedHeight() - CollapsedHeight()) * dt / kMenuAnimationSeconds;
  if (menuHeight_ == target) return;
  // The min and max stop a long frame from overshooting and land exactly on the target, which the
  // equality test above relies on. A click halfway reverses from the current height.
  menuHeight_ =
      menuHeight_ < target ? std::min(target, menuHeight_ + step) : std::max(target, menuHeight_ - step);
  PlaceMenu();
}

// The menu hangs from the canvas's top-right corner; its anchored position is that corner's offset,
// kept inside the canvas with the margin whatever the menu's current size.
void HXQAModeConsole::PlaceMenu() {
  // The clamped values are stored, so dragging beyond the edge does not build up an offset to be
  // undone first. For x the range is -440 to -40.
  menuAnchored_.x = ClampAxis(menuAnchored_.x, kCanvasWidth, kMenuWidth);
  // The range depends on the height: down to -1150 collapsed, but -830 expanded. A menu near the
  // bottom is pushed up as it opens, and keeps that place when it closes.
  menuAnchored_.y = ClampAxis(menuAnchored_.y, kCanvasHeight, menuHeight_);
  // Turns the corner's offset into the menu's centre, measured from the canvas's centre. At the
  // starting offset of (-40, -40) a collapsed menu lands at (200, 555).
  floatingMenu_->localPosition = {kCanvasWidth / 2 + menuAnchored_.x - kMenuWidth / 2,
                                  kCanvasHeight / 2 + menuAnchored_.y - menuHeight_ / 2, 0};
  menuImage_->height = menuHeight_;
  const float top = menuHeight_ / 2 - kMenuPadding - kHandleHeight / 2;
  floatingMenu_->Find("qaExpandBtn")->localPosition = {0, top, 0};
  for (size_t i = 0; i < menuHandles_.size(); ++i) {
    // The handles follow the expand button in steps of 80. They fit, and so appear, from menu
    // heights of 170, 250 and 330; the small tolerance below absorbs float rounding at those
    // limits.
    const float y = top - static_cast<float>(i + 1) * (kHandleHeight + kHandleSpacing);
    menuHandles_[i]->localPosition = {0, y, 0};
    // A handle shows once the menu has grown past it.
    menuHandles_[i]->SetActive(y - kHandleHeight / 2 >= -menuHeight_ / 2 + kMenuPadding - 1e-3f);
  }
}

void HXQAModeConsole::DragMenu(float dx, float dy) {
  menuAnchored_.x += dx;
  menuAnchored_.y += dy;
  PlaceMenu();
}

void HXQAModeConsole::ToggleLogWindow() {
  const bool show = !logWindowNode_->activeSelf();
  logWindowNode_->SetActive(show);
  if (!show) return;
  // The text is a snapshot taken on opening; later lines show when the window is opened again.
  const auto lines = logWindow_.Lines();
  std::string text;
  // Starts at the last 20 lines, so 25 lines begin at index 5. The size is compared first because
  // the unsigned subtraction would wrap with fewer than 20.
  for (size_t i = lines.size() > 20 ? lines.size() - 20 : 0; i < lines.size(); ++i) {
    text += Printable(lines[i].text, 120) + "\n";
  }
  logWindowText_->text = text;
}

void HXQAModeConsole::UpdateSubmitButton() {
  submitTokenButton_->interactable = !tokenField_->text().empty();
}

void HXQAModeConsole::ShowScreen(engine::Node* screen) {
  // A null screen matches neither pointer, so it hides both.
  passkeyScreen_->SetActive(screen == passkeyScreen_);
  manualConfigScreen_->SetActive(screen == manualConfigScreen_);
}

void HXQAModeConsole::ShowLoading(bool visible, const std::string& message) {
  loadingPopup_->SetActive(visible);
  loadingText_->text = message;
}

void HXQAModeConsole::VerifyToken() {
  const std::string token = tokenField_->text();
  if (token.empty()) return;
  // Registered before the request, so that the masker knows the token while the request is under
  // way.
  engine::Log::AddSecret(token);
  ShowLoading(true, "Verifying api token...");
  // The token is captured by value: the field can be edited while the request runs, and the token
  // to store is the one that was verified. Nothing is stored on failure.
  webClient_.FetchRemoteVariables(token, [this, token](bool success, const std::string& text) {
    ShowLoading(false);
    if (!success) {
      errorText_->text = Printable(text, 200);
      return;
    }
    HXQAModePersistenceClient::SaveApiToken(token);
    // Has to precede the call below, since OpenChoiceScreen reads the answer back from this store.
    HXQAModePersistenceClient::SaveAllVariables(text);
    OnPasskeyVerifySucceeded();
  });
}

void HXQAModeConsole::OnPasskeyVerifySucceeded() {
  // A choice from an earlier run skips the choice screen and goes straight to the SDK's start.
  if (HXQAModePersistenceClient::GetQAMode() != HXQAMode::unknown) {
    OnModeConfigCompleted();
    return;
  }
  OpenChoiceScreen();
}

void HXQAModeConsole::OpenChoiceScreen() {
  // Loads from the store each time, so edits that were not submitted are dropped.
  controller_.Load(HXQAModePersistenceClient::GetAllVariables(),
                   HXQAModePersistenceClient::GetEnabledVariables(), HXQAModePersistenceClient::GetQAMode());
  restartNotice_->SetActive(false);
  // Cancelling does not start the SDK, so it is offered just when a mode is already stored.
  cancelButton_->SetActive(HXQAModePersistenceClient::GetQAMode() != HXQAMode::unknown);
  floatingMenu_->SetActive(false);
  ShowScreen(manualConfigScreen_);
  RefreshChoice();
}

// One row per variable: the A/B tests' cohorts first, then the configuration groups.
void HXQAModeConsole::RefreshChoice() {
  // The old handlers refer to the toggles about to be destroyed, so they go first.
  rowSubscriptions_.clear();
  for (const auto& child : variablesList_->children()) child->Destroy();
  float y = 440;
  int index = 0;
  auto row = [&](const HXQAManualConfigController::Json& variable, bool cohort) {
    const std::string id = HXQAManualConfigController::IdOf(variable);
    engine::Node& line = variablesList_->AddChild(fmt::format("qaVariable{}", index++));
    line.localPosition = {0, y, 0};
    y -= 60;
    std::string title = HXRemoteConfigAnswer::MemberText(variable, "cohort_name");
    if (title.empty()) title = HXRemoteConfigAnswer::MemberText(variable, "name");
    const std::string device = HXRemoteConfigAnswer::MemberText(variable, "device_id");
    if (!device.empty()) title += " / Device ID: " + device;
    line.AddComponent<engine::Text>(Printable(title, 120)).fontSize = 22;
    auto& toggle = line.AddComponent<engine::Toggle>();
    // Shows the controller's state without raising a change event.
    toggle.SetIsOnWithoutNotify(controller_.enabledVariableIds.contains(id));
    rowSubscriptions_.push_back(
        line.AddComponent<engine::Button>().OnClick().Subscribe([this, id, cohort, &toggle] {
          // The click asks the controller for the opposite state and leaves this toggle alone.
          // Switching on one cohort can switch off another, so all rows are redrawn.
          const bool on = !toggle.isOn();
          if (cohort) {
            controller_.ToggleCohort(id, on);
          } else {
            controller_.ToggleConfig(id, on);
          }
          // Rebuilt after this frame's input: the row being clicked must outlive its own handler.
          Invoke("qaRefresh", 0, [this] { RefreshChoice(); });
        }));
  };
  // The lookups throw on an unknown id, so each id listed in a group must have its entry there.
  for (const auto& [name, ids] : controller_.ABTests) {
    for (const std::string& id : ids) row(controller_.cohortsLookup.at(id), true);
  }
  for (const auto& [build, ids] : controller_.GroupedConfigs) {
    for (const std::string& id : ids) row(controller_.configsLookup.at(id), false);
  }
  countText_->text = controller_.CountText();
}

void HXQAModeConsole::Submit() {
  // The comparison is with what is stored now. An unchanged choice closes the screen and goes on
  // to the SDK; a changed one is saved and the screen stays open with the notice.
  const auto submission = controller_.Submit(HXQAModePersistenceClient::GetQAMode(),
                                             HXQAModePersistenceClient::GetEnabledVariables());
  if (submission.unchanged) {
    OnModeConfigCompleted();
    return;
  }
  // Saved before the mode, since a stored mode is what marks a choice as made. A first run that
  // stops between the two saves still has no mode and asks again.
  HXQAModePersistenceClient::SaveEnabledVariables(submission.enabledText);
  HXQAModePersistenceClient::SaveQAMode(submission.mode);
  restartNotice_->SetActive(true);
  engine::Log::Info("[HX QA] The QA choice is saved ({}); it takes effect at the next start",
                    ToText(submission.mode));
}

void HXQAModeConsole::OnModeConfigCompleted() {
  ShowScreen(nullptr);
  floatingMenu_->SetActive(true);
  // The exchange sets the flag and gives its old value, so returning here after another visit to
  // the choice screen does not initialize the core twice.
  if (std::exchange(sdkStarted_, true)) return;
  if (HXCore* core = HXCore::Instance()) core->Initialize();
}

void HXQAModeConsole::OnModeConfigCancelled() {
  ShowScreen(nullptr);
  floatingMenu_->SetActive(true);
}

void HXQAModeConsole::ReturnToHomeScreen() {
  floatingMenu_->SetActive(false);
  OpenChoiceScreen();
}

std::string HXQAModeConsole::ShareLogs() {
  const std::filesystem::path file =
      HXQAModePersistenceClient::DataFile(HXQAModePersistenceClient::kLogsFile);
  // Without a data folder there is no file to write. An empty result stands for this and for a
  // failed write.
  if (file.empty()) return {};
  std::string content;
  const std::string token = tokenField_->text();
  // An empty token skips the replacement: it would match at every position, and each pass would
  // add three characters and move on by three, without end. After a real match the search resumes
  // behind the inserted "***".
  for (const auto& line : logWindow_.Lines()) {
    std::string text = line.text;
    // The masker saw every line; a token typed before it was registered is taken out here too.
    for (size_t at = token.empty() ? std::string::npos : text.find(token); at != std::string::npos;
         at = text.find(token, at + 3)) {
      text.replace(at, token.size(), "***");
    }
    content += std::string(engine::ToString(line.level)) + " " + text + "\n";
  }
  std::string error;
  if (!platform::WritePrivateFileAtomically(file, content, error)) {
    engine::Log::Warning("[HX QA] The log could not be shared: {}", error);
    return {};
  }
  engine::Log::Info("[HX QA] Log shared as {}", file.string());
  return file.string();
}

void HXQAModeConsole::Inspect(engine::Inspector& inspector) const {
  // Shows the stored mode beside the controller's unsaved edits, so the two can differ while the
  // choice screen is open.
  inspector.Field("mode", std::string(ToText(HXQAModePersistenceClient::GetQAMode())));
  inspector.Field("liveMode", controller_.isLiveMode);
  inspector.Field("enabled", controller_.enabledVariableIds.size());
  inspector.Field("sdkStarted", sdkStarted_);
  inspector.Field("verifying", webClient_.InFlight());
}

}  // namespace halvex

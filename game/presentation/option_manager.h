#pragma once
// The options panel, kept for the whole run: music and effects volumes, the language, the quit
// question, the review, tutorial and privacy buttons, the handedness and effects switches. Refused
// during a challenge. A later copy destroys itself.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/event/event.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Node;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class OptionManager : public engine::Behaviour {
 public:
  static inline OptionManager* Instance = nullptr;
  static inline engine::Event<> OnLanguageChanged;

  ~OptionManager() override;

  // Scene references; any may be missing.
  engine::Node* optionPanel = nullptr;
  engine::Node* menuButton = nullptr;
  engine::Slider* bgmSlider = nullptr;
  engine::Slider* efxSlider = nullptr;
  engine::Text* versionText = nullptr;
  engine::Text* languageText = nullptr;
  std::vector<std::string> languageName;  // by language index
  engine::Node* exitPanel = nullptr;
  engine::Toggle* rightHandedToggle = nullptr;
  engine::Toggle* efxToggle = nullptr;
  engine::Node* importPanel = nullptr;  // the import question
  engine::Text* importQuestion = nullptr;

  void Awake() override;
  void Start() override;

  void OptionPanelOnOff();
  void UpdateMusicVolume();
  void UpdateSoundsVolume();
  // The player picked language `num` (0 to 9): saved, the texts rebuilt, the fonts switched.
  void SelectLanguage(int num);
  void UpdateLanguageButtonText();
  void MenuButtonOnOff(bool show);
  void ExitPanelBtn();
  void CancelExit();
  void OnExitBtnClick();
  void OnReviewBtnClick();
  void StartTutorialBtn();
  void PrivacyPolicyBtn();
  // The player's own copy of the save: written to, or read back from, SaveDocument::kPanelFileName in
  // the data folder; the toast names the file or says why nothing changed. An import first reads and
  // checks the file, then asks (naming the level, gold and gems of this save and of the file) before
  // anything is replaced; the answer imports exactly the copy the question named.
  void ExportSaveBtn();
  void ImportSaveBtn();
  void ConfirmImport();
  void CancelImport();
  // The file both buttons use; empty when this run keeps nothing on disk.
  static std::filesystem::path SaveCopyFile();

 private:
  std::string pendingImport_;  // the checked document the import question names
};

}  // namespace game

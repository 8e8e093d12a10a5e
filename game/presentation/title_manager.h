#pragma once
// The title screen: the game's name (a picture for Korean, English and Japanese, text otherwise), the
// touch prompt, the version and the data notice, the title music, and the game scene one second after
// the first tap. It has its own two audio channels: the game's audio manager does not exist yet. The back
// key here asks before quitting, as it does in the game.

#include <string>

#include "engine/scene/behaviour.h"

namespace engine {
class AudioSource;
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

class TitleManager : public engine::Behaviour {
 public:
  static inline TitleManager* instance = nullptr;
  static constexpr double kStartDelaySeconds = 1;

  TitleManager();
  ~TitleManager() override;

  // Scene references.
  engine::Text* TitleText = nullptr;
  engine::Image* TitleTextImage = nullptr;
  std::string TitleText_KR = "title/logo_kr", TitleText_EN = "title/logo_en", TitleText_JP = "title/logo_jp";
  engine::Text* TouchText = nullptr;
  engine::Text* VersionText = nullptr;
  engine::Text* WarningText = nullptr;
  engine::AudioSource* AudioMusic = nullptr;
  engine::AudioSource* AudioEfx = nullptr;
  engine::Node* ExitGamePanel = nullptr;  // the quit question
  std::string TitleBGM = "TitleBGM", StartEfx = "StartEfx";

  // Localization keys.
  std::string ArenholdID = "the_arenhold", touchScreenID = "touch_the_screen", dataCautionID = "data_caution",
              LoadingID = "now_loading";

  void Awake() override;
  void Start() override;
  void UpdateText();
  void ScreenClick();
  // The back key: closes the options if they are open, else the quit question if it shows, else asks it.
  void OnBackKey();
  void QuitGame();
  void PlayMusic(const std::string& clip);
  void PlayEfx(const std::string& clip);
  void Inspect(engine::Inspector& inspector) const override;

 private:
  bool loading_ = false;  // the first tap was taken; the game scene follows
};

}  // namespace game

#pragma once
// One buy button of a random box: a pack of 1, 11 or 55 draws paid with gems, or the free single draw
// paid for by a rewarded video. It shows its pack and price, is usable only when the purchase can be
// made, and tells the gacha manager when it is clicked; the manager does the buying.

#include <string>
#include <string_view>

#include "engine/event/event.h"
#include "engine/scene/behaviour.h"
#include "game/progression/gacha_type.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

class GachaButton : public engine::Behaviour {
 public:
  static constexpr std::string_view freeID = "free";
  static constexpr std::string_view openx1 = "open_x_1";
  static constexpr std::string_view openx11 = "open_x_11";
  static constexpr std::string_view openx55 = "open_x_55";

  // Set by the scene.
  int amount = 1;
  bool isRv = false;
  GachaType gachaType = GachaType::Weapon;
  engine::Text* infoText = nullptr;
  engine::Text* btnText = nullptr;
  engine::Node* rvIcon = nullptr;
  engine::Button* button = nullptr;
  engine::Image* image = nullptr;
  std::string imageOn = "button/blue", imageOnRv = "button/yellow", imageOff = "button/grey";

  // The type, amount, whether it is the video button, and the gem price.
  engine::Event<GachaType, int, bool, int> OnGachaButtonClicked;

  bool IsRv() const { return isRv; }
  int Amount() const { return amount; }
  GachaType GetGachaType() const { return gachaType; }
  // The gem price of this pack; the video button's is that of a single draw.
  int GemCost() const { return GetCost(); }
  void SetGemCost(int cost) { _cost = cost; }
  int GetCost() const { return Price(gachaType, amount); }

  // 1 draw 10 gems (relics 50), 11 draws 100 (500), 55 draws 500 (2,500); any other count is priced
  // like a single draw.
  static int Price(GachaType type, int amount);

  void Start() override;
  void Inspect(engine::Inspector& inspector) const override;

  // The pack's label ("open_x_11") and price ("x100"); the video button reads "free" and shows no price.
  void SetButtonTexts();
  // Usable when the purchase can be made now: gems for the price, or for the video button a finished
  // cool-down and a video to show. Every button stays unusable while the manager holds purchases back
  // (results on screen, a video playing).
  void UpdateButtonUI();
  void SetInteractable(bool interactable);
  void SetInfoText(const std::string& text);

  // "m:ss" of a cool-down: 4:05 for 245 seconds.
  static std::string CoolDownText(int seconds);

 private:
  int _cost = 0;
};

}  // namespace game

#include "game/presentation/option_manager.h"

#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "game/core/data_ctrl.h"
#include "game/presentation/localization_manager.h"

namespace game {

OptionManager::~OptionManager() {
  if (instance == this) instance = nullptr;
}

void OptionManager::Awake() {
  if (instance != nullptr && instance != this) {
    node().Destroy();
    return;
  }
  instance = this;
  engine().DontDestroyOnLoad(node());
}

void OptionManager::SelectLanguage(int num) {
  DataCtrl::LanguageId = num;
  if (LocalizationManager::Instance != nullptr) LocalizationManager::Instance->LanguageChanged(num);
  OnLanguageChanged.Raise();
}

}  // namespace game

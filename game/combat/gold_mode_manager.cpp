/*
 * Runs gold mode around one gauge in DataCtrl. AddGoldModeCount fills it while the mode is off;
 * GoldModeBtn accepts only a full gauge, then moves the fighters, shows the carriage and starts
 * DrainRoutine, which lowers the gauge and calls EndGoldMode at zero to put the scene back.
 * isGoldMode is the switch that filling, draining, the carriage's return and the display all test.
 * Start must run before the first use, because it records the positions that EndGoldMode restores.
 */
#include "game/combat/gold_mode_manager.h"

#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/combat/arena_unit.h"
#include "game/combat/fever_manager.h"
#include "game/combat/opponent_data.h"
#include "game/combat/player_data.h"
#include "game/core/data_ctrl.h"
#include "game/core/game_manager.h"
#include "game/effects/object_pooling_manager.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/message_manager.h"
#include "game/rewards/daily_mission_manager.h"
#include "halvex/analytics/hx_analytics.h"

namespace game {
namespace {

// Scene references may be null, so visibility changes go through here and skip a missing node.
void Show(engine::Node* node, bool on) {
  if (node != nullptr) node->SetActive(on);
}

// Called after isGoldMode has flipped, at both the start and the end of the mode, so the player's
// numbers are recalculated under the new state.
void Recompute() {
  if (PlayerData::Instance != nullptr) PlayerData::Instance->UpdateAllPlayerDatas();
}

}  // namespace

GoldModeManager::GoldModeManager() {
  instance = this;
}

GoldModeManager::~GoldModeManager() {
  // Clears the pointer only if it still refers to this object; a newer manager that has already
  // registered itself stays reachable.
  if (instance == this) instance = nullptr;
}

void GoldModeManager::Start() {
  goldModMaxCount = 300;
  isGoldMode = false;
  if (GoldModeTimeSlider != nullptr) GoldModeTimeSlider->maxValue = static_cast<float>(goldModMaxCount);
  if (PlayerObj != nullptr) {
    // The resting place is read before anything moves. The gold-mode place keeps its height and
    // changes only x and z.
    PlayerOriginalPos = PlayerObj->localPosition;
    PlayerGoldModePos = {-0.5f * kArenaUnit, PlayerOriginalPos.y, 0};
  }
  if (OpponentObj != nullptr) {
    OpponentOriginalPos = OpponentObj->localPosition;
    OpponentGoldModePos = {5 * kArenaUnit, OpponentOriginalPos.y, 0};
  }
  Show(GoldenCarriage, false);
}

void GoldModeManager::AddGoldModeCount() {
  // Blows landed during gold mode add nothing, so they cannot prolong the drain.
  if (isGoldMode || DataCtrl::GoldModeCount >= static_cast<float>(goldModMaxCount)) return;
  DataCtrl::GoldModeCount = DataCtrl::GoldModeCount + 1;
  // The gauge can hold a fraction, so it is clamped: 299.5 becomes 300.5 and is cut to 300. The
  // message appears once per filling, because later calls return at the check above. In a
  // challenge it is held back, as the button refuses to work there.
  if (DataCtrl::GoldModeCount >= static_cast<float>(goldModMaxCount)) {
    DataCtrl::GoldModeCount = static_cast<float>(goldModMaxCount);
    if (!GameManager::InChallenge()) MessageManager::Show(45);  // "gold_carriage_ready"
  }
}

void GoldModeManager::GoldModeBtn() {
  if (GameManager::InChallenge()) {
    MessageManager::Show(15);  // "cant_use_during_challenge"
    return;
  }
  // A second press during the mode ends here, so two drain routines never run side by side.
  if (isGoldMode) return;
  if (DataCtrl::GoldModeCount < static_cast<float>(goldModMaxCount)) {
    MessageManager::Show(44);  // "gold_carriage_not_ready"
    return;
  }
  DataCtrl::GoldModeCount = static_cast<float>(goldModMaxCount);
  // Must be set before the routine starts, since DrainRoutine loops only while it is true.
  isGoldMode = true;
  Show(GoldenCarriage, true);
  if (PlayerObj != nullptr) PlayerObj->localPosition = PlayerGoldModePos;
  if (OpponentObj != nullptr) OpponentObj->localPosition = OpponentGoldModePos;
  // The carriage is as tough as the next challenge opponent.
  const OpponentData* roster = OpponentData::instance;
  const int entry = DataCtrl::ChallengeLv;
  // A challenge level outside the roster, or a missing roster, gives the carriage 0 hit points
  // instead of reading past the vector.
  goldenCarriageMaxHp =
      roster != nullptr && entry >= 0 && static_cast<size_t>(entry) < roster->opponentMaxHp.size()
          ? roster->opponentMaxHp[static_cast<size_t>(entry)]
          : 0;
  goldenCarriageHp = goldenCarriageMaxHp;
  Show(OpponentHpSliderObj, false);
  Recompute();
  StartCoroutine(DrainRoutine());
  halvex::HXAnalytics::NewDesignEvent("Start_GoldMode", 0);
  // While fever is on, its music is left alone; EndGoldMode applies the same test.
  if (!FeverManager::IsFever() && AudioManager::instance != nullptr)
    AudioManager::instance->PlayMusic("GoldModeBGM");
}

engine::Routine GoldModeManager::DrainRoutine() {
  while (isGoldMode) {
    co_await engine::WaitForSeconds(kDrainStep);
    // Each step takes about 0.75 (300 * 0.05 * 0.05), so a full gauge lasts 300 / 0.75 = 400 steps
    // of 0.05 seconds, or twenty seconds. The 300 is written out here, so changing goldModMaxCount
    // alone changes how long the mode lasts.
    const float drained = DataCtrl::GoldModeCount - 300.0f * 0.05f * 0.05f;
    if (drained <= 0) {
      // The gauge is emptied before EndGoldMode, so the recalculation there already sees it at
      // zero.
      DataCtrl::GoldModeCount = 0.0f;
      EndGoldMode();
      co_return;
    }
    DataCtrl::GoldModeCount = drained;
  }
}

void GoldModeManager::EndGoldMode() {
  isGoldMode = false;
  Show(GoldenCarriage, false);
  if (PlayerObj != nullptr) PlayerObj->localPosition = PlayerOriginalPos;
  if (OpponentObj != nullptr) OpponentObj->localPosition = OpponentOriginalPos;
  Show(OpponentHpSliderObj, true);
  Recompute();
  if (!FeverManager::IsFever() && AudioManager::instance != nullptr)
    AudioManager::instance->PlayMusic("MainBGM");
}

void GoldModeManager::GoldenCarriageDestoryFun() {
  Show(GoldenCarriage, false);
  if (ObjectPoolingManager::instance != nullptr) ObjectPoolingManager::instance->GetGoldModeReward(1);
  // The carriage comes back while gold mode runs.
  Invoke("CarriageReturn", kCarriageReturnSeconds, [this] {
    // The mode may have ended during the half-second wait; the carriage then stays hidden.
    if (!isGoldMode) return;
    // The same maximum is reused, so each carriage of one run is equally tough even if the
    // challenge level changes meanwhile.
    goldenCarriageHp = goldenCarriageMaxHp;
    Show(GoldenCarriage, true);
  });
  DailyMissionManager::Report("D_Carriage_Win", 1);
}

void GoldModeManager::MenuButtonOnOff(bool show) {
  Show(menuButton, show);
}

void GoldModeManager::Update(float /*dt*/) {
  // The button stays bright for the whole run although the gauge is falling, while its fill
  // shrinks from 1 towards 0.
  const bool ready = isGoldMode || DataCtrl::GoldModeCount >= static_cast<float>(goldModMaxCount);
  if (GoldModeBtnImage != nullptr) {
    GoldModeBtnImage->color =
        ready ? engine::Color::White() : engine::Color{0.6666667f, 0.6666667f, 0.6666667f, 1};
    GoldModeBtnImage->fillAmount = DataCtrl::GoldModeCount / static_cast<float>(goldModMaxCount);
  }
  Show(GoldModeTimeSliderObj, isGoldMode);
  Show(GoldModeHpSliderObj, isGoldMode);
  if (GoldModeTimeSlider != nullptr) GoldModeTimeSlider->SetValueWithoutNotify(DataCtrl::GoldModeCount);
}

void GoldModeManager::Inspect(engine::Inspector& inspector) const {
  inspector.Field("isGoldMode", isGoldMode);
  inspector.Field("goldModeCount", DataCtrl::GoldModeCount.Get());
  inspector.Field("goldenCarriageHp", goldenCarriageHp);
  if (GoldModeTimeSlider != nullptr) inspector.Field("timeBar", GoldModeTimeSlider->value());
}

}  // namespace game

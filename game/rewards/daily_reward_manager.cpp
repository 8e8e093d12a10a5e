/*
 * Runs the attendance calendar from the settings text to the gems paid. Start turns that text into
 * the amounts and draws the rows, and a day change reopens the claim through OpenClaim.
 * GetRewardBtn then pays the current row, moves the calendar on, redraws and closes the panel. The
 * position and the claimed flags live in DataCtrl rather than in this object, so code that changes
 * them must call UpdateDailyRewardPanelText afterwards for the rows, tint and red dot to follow.
 */
#include "game/rewards/daily_reward_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/combat/opponent_manager.h"
#include "game/core/data_ctrl.h"
#include "game/core/events_manager.h"
#include "game/core/game_config.h"
#include "game/core/game_manager.h"
#include "game/core/timer_manager.h"
#include "game/core/u_time_fun.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/localization_manager.h"
#include "game/presentation/message_manager.h"
#include "game/presentation/panel_on_off_manager.h"
#include "halvex/analytics/hx_analytics.h"

namespace game {
namespace {

// Stored play time at most this many seconds, with the tutorial not begun: a first launch.
constexpr int kFirstLaunchPlayTime = 4;

// Keeps a bad entry as -1 instead of dropping it, so later entries stay at their own index: "1__3"
// gives 1, -1, 3. Empty text gives a single -1.
std::vector<int> Split(std::string_view text, bool* complete) {
  std::vector<int> values;
  *complete = true;
  size_t start = 0;
  while (start <= text.size()) {
    // Without a further separator, find answers npos and min turns it into the text's end; start
    // then becomes size + 1, which ends the loop.
    const size_t end = std::min(text.find('_', start), text.size());
    const std::string_view part = text.substr(start, end - start);
    int value = 0;
    auto [stop, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // from_chars stops quietly at the first character it can't use, so "7x" is caught only by
    // comparing stop with the end. A leading space and a number too large for int are refused
    // through ec.
    if (ec != std::errc() || stop != part.data() + part.size() || part.empty() || value < 0) {
      *complete = false;
      value = -1;  // taken from the default below
    }
    values.push_back(value);
    start = end + 1;
  }
  return values;
}

void SetIdleOnly(bool idleOnly) {
  if (OpponentManager::instance != nullptr) OpponentManager::instance->SetIdleOnly(idleOnly);
}

const engine::Culture& PlayerCulture() {
  const engine::Engine* engine = engine::Engine::Current();
  return engine != nullptr ? engine->culture() : engine::Culture::Invariant();
}

}  // namespace

DailyRewardManager::DailyRewardManager() {
  instance = this;
}

DailyRewardManager::~DailyRewardManager() {
  // A newer manager may already have registered itself; its pointer must survive the destruction
  // of an older one.
  if (instance == this) instance = nullptr;
}

std::vector<int> DailyRewardManager::ParseAmounts(std::string_view text) {
  bool complete = true;
  // The flag from this call doesn't matter: the next Split sets it afresh, so the warning below
  // judges only the given text.
  const std::vector<int> defaults = Split(kDefaultAmounts, &complete);
  const std::vector<int> given = Split(text, &complete);
  // Needs at least kAmountCount entries in kDefaultAmounts, or this range would run past the end.
  std::vector<int> amounts(defaults.begin(), defaults.begin() + kAmountCount);
  for (size_t i = 0; i < amounts.size() && i < given.size(); ++i) {
    if (given[i] >= 0) amounts[i] = given[i];
  }
  // A short text such as "1_2" has no unreadable entry, so its length is checked separately.
  if (!complete || given.size() < amounts.size()) {
    engine::Log::Warning("[DailyReward] \"{}\" is not {} amounts: the missing ones are the defaults", text,
                         kAmountCount);
  }
  return amounts;
}

// The amounts must be set before the panel text is written, because the rows read them.
void DailyRewardManager::Start() {
  RewardSetting();
  UpdateDailyRewardPanelText();
  if (DataCtrl::PlayTime <= kFirstLaunchPlayTime && DataCtrl::CurrentTutorialStep == 0 &&
      UTimeFun::uTimeFun != nullptr) {
    UTimeFun::uTimeFun->DailyRewardPanelOnOff();
  }
  Listen(TimerManager::OnDayPassed.Subscribe([this] { OpenClaim(); }));
  // A day change flagged before this point would not reach the subscription just made, so the flag
  // is read as well.
  if (TimerManager::Instance != nullptr && TimerManager::Instance->dayPassedOnStart) OpenClaim();
}

// AttendanceDay is left alone: days without a claim neither skip a row nor restart the calendar.
void DailyRewardManager::OpenClaim() {
  DataCtrl::RewardReceived = false;
  DataCtrl::AdsRewardReceived = false;
  UpdateDailyRewardPanelText();
}

void DailyRewardManager::RewardSetting() {
  const std::string amounts = GameConfig::Instance != nullptr ? GameConfig::Instance->dailyRewardAmount
                                                              : std::string(kDefaultAmounts);
  dailyReward = ParseAmounts(amounts);
}

bool DailyRewardManager::PanelOpen() const {
  return DailyRewardPanel != nullptr && DailyRewardPanel->activeSelf();
}

void DailyRewardManager::ClosePanel() {
  if (DailyRewardPanel != nullptr) DailyRewardPanel->SetActive(false);
}

void DailyRewardManager::DailyRewardPanelOnOff() {
  if (TimerManager::Instance == nullptr || !TimerManager::Instance->HasInitialized()) {
    engine::Log::Warning("==Timer not initialized");
    return;
  }
  // Closing is tested before the challenge check, so an open panel can still be closed during a
  // challenge.
  if (PanelOpen()) {
    ClosePanel();
    SetIdleOnly(false);
    if (AudioManager::instance != nullptr) AudioManager::instance->PanelEfx("PanelOnEfx");
    return;
  }
  if (GameManager::InChallenge()) {
    MessageManager::Show(15);  // "cant_use_during_challenge"
    return;
  }
  UpdateDailyRewardPanelText();
  halvex::HXAnalytics::NewDesignEvent("OpenPanel:DailyReward", 0);
  // Must come before SetActive(true), since closing the other panels hides this one too.
  if (PanelOnOffManager::instance != nullptr) PanelOnOffManager::instance->AllPanelOff();
  if (DailyRewardPanel != nullptr) DailyRewardPanel->SetActive(true);
  SetIdleOnly(true);
}

void DailyRewardManager::UpdateDailyRewardPanelText() {
  if (NameText != nullptr) NameText->text = LocalizationManager::Text(attendanceID);
  // Division truncates toward zero, so positions 0 to 10 number the rows from 1, while 11 would
  // number them from 11.
  const int attendanceDay = DataCtrl::AttendanceDay;
  // The rows' numbers of the current run of ten days (1 to the number of rows in the first).
  const int firstDay = (attendanceDay - 1) / 10 * 10 + 1;
  for (size_t i = 0; i < dailyRewardFrames.size(); ++i) {
    const struct DailyRewardFrame& frame = dailyRewardFrames[i];
    const int row = static_cast<int>(i);
    if (frame.rewardText != nullptr) {
      const int amount = i < dailyReward.size() ? dailyReward[i] : 0;
      frame.rewardText->text =
          fmt::format("x{}", engine::FormatNumber(static_cast<double>(amount),
                                                  engine::NumberPattern::GroupedWholeNumber, PlayerCulture())
                                 .ToString());
    }
    if (frame.dayText != nullptr) {
      frame.dayText->text = fmt::format("{}{}", row + firstDay, LocalizationManager::Text(dayID));
    }
    // The position counts the rows paid in this round: at 3, rows 0 to 2 are ticked, and at 0 none
    // are.
    if (frame.checkImgObj != nullptr) frame.checkImgObj->SetActive(row < attendanceDay);
    if (frame.background != nullptr) {
      frame.background->color = row == TodayRow() ? kTodayTint : engine::Color::White();
    }
  }
  // The claim button stays where the player looks for it; once today's reward is taken it greys and
  // answers with the refusal, so a second tap is told why nothing happens.
  const bool open = !DataCtrl::RewardReceived;
  if (claimBtn != nullptr) {
    claimBtn->SetActive(true);
    if (auto* image = claimBtn->GetComponent<engine::Image>()) {
      image->spriteId = open ? "button/yellow" : "button/grey";
    }
  }
  if (claimAdsBtn != nullptr) claimAdsBtn->SetActive(false);
  if (callIcon != nullptr) callIcon->SetActive(open);
}

int DailyRewardManager::TodayRow() const {
  const int attendanceDay = DataCtrl::AttendanceDay;
  // While the claim is open the position is itself the row to pay. A claim moves it on by one, so
  // position 3 then means row 2, and 0 means the seventh row, index 6.
  if (!DataCtrl::RewardReceived) return attendanceDay;
  return attendanceDay > 0 ? attendanceDay - 1 : kCycleDays - 1;
}

int DailyRewardManager::UpdateDailyObtained() {
  // The row paid is within the amounts, whatever the save holds (a damaged one can hold anything).
  const int last = std::max(0, static_cast<int>(dailyReward.size()) - 1);
  // A saved -5 pays row 0 and a saved 99 pays row 9; with no amounts at all, row 0 pays 0 gems.
  const int row = std::clamp(DataCtrl::AttendanceDay.Get(), 0, last);
  DataCtrl::DailyRewardGem = dailyReward.empty() ? 0 : dailyReward[static_cast<size_t>(row)];
  DataCtrl::RewardReceived = true;
  DataCtrl::AdsRewardReceived = true;
  int next = (row + 1) % (kAmountCount + 1);
  if (next <= 1) next = 1;
  DataCtrl::AttendanceDay = next;
  return row + 1;
}

void DailyRewardManager::GetRewardBtn() {
  if (DataCtrl::RewardReceived) {
    MessageManager::Show(20);  // "try_again_after_12pm"
    return;
  }
  // Comes first because it sets the DailyRewardGem that the next line pays out.
  const int claimedDay = UpdateDailyObtained();
  EventsManager::GemValueChanged(DataCtrl::DailyRewardGem, "daily_reward");
  // Wraps before the redraw, so the seventh claim clears the ticks at once.
  if (DataCtrl::AttendanceDay == kCycleDays) DataCtrl::AttendanceDay = 0;
  UpdateDailyRewardPanelText();
  // This is a toggle: it closes the panel because the claim is made while the panel is open.
  DailyRewardPanelOnOff();
  // The day just claimed, not the calendar's position after it (0 once the seventh is paid).
  MessageManager::ShowDayReward(claimedDay);
}

void DailyRewardManager::MenuButtonOnOff(bool show) {
  if (menuButton != nullptr) menuButton->SetActive(show);
}

void DailyRewardManager::Inspect(engine::Inspector& inspector) const {
  inspector.Field("panelOpen", PanelOpen());
  inspector.Field("attendanceDay", DataCtrl::AttendanceDay.Get());
  inspector.Field("rewardReceived", DataCtrl::RewardReceived.Get());
  // Joined in the form of the settings text: the separator is left out only while the string is
  // empty, so 1 and 2 read "1_2".
  std::string amounts;
  for (int amount : dailyReward)
    fmt::format_to(std::back_inserter(amounts), "{}{}", amounts.empty() ? "" : "_", amount);
  inspector.Field("dailyReward", amounts);
}

}  // namespace game

/*
 * Turns a message number into a toast: a lookup in a constant table gives the text, colour and
 * sound, which go to the shared label and the audio manager, and a named timer hides the toast
 * again. The amounts some texts need are set on the instance just before the lookup and cleared
 * after it, so they serve one message. A free text takes a shorter path that skips the table and
 * the sound but restarts the same timer.
 */
#include "game/presentation/message_manager.h"

#include <fmt/format.h>

#include <iterator>

#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "game/core/data_ctrl.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/localization_manager.h"

namespace game {
namespace {

// MessageOn tells only Effects from the rest; a None row stays silent because its sound is null.
enum class Channel { Message, Effects, None };

struct Kind {
  int number;
  const char* key;  // the localized text, for the messages that are one key
  engine::Color color;
  const char* sound;
  Channel channel;
};

constexpr engine::Color kWhite{1, 1, 1, 1};
// A row with a null key must have its own case in WriteTextOf, as 4, 8 and 19 do; the default case
// passes the key straight to the localization. Rows are matched by number, not position, so gaps
// are fine.
constexpr Kind kKinds[] = {
    {1, "not_enough_gold", kWhite, "BtnNo01Efx", Channel::Message},
    {2, "not_enough_gems", kWhite, "BtnNo01Efx", Channel::Message},
    {3, "wait_the_waiting_time", kWhite, "BtnNo01Efx", Channel::Message},
    {4, nullptr, kWhite, "PurchaseItem", Channel::Message},
    {5, "5min_auto_touch_obtained", kWhite, "BuffApply", Channel::Effects},
    {6, "x2_ability_5minutes", kWhite, "BuffApply", Channel::Effects},
    {7, "5min_exp_gold_x_2_obtained", kWhite, "BuffApply", Channel::Effects},
    {8, nullptr, {0.29411766f, 0.6745098f, 0.99215686f, 1}, "LevelUp", Channel::Message},
    {14, "receive_achievement_reward", kWhite, "PurchaseItem", Channel::Message},
    {15, "cant_use_during_challenge", kWhite, "BtnNo01Efx", Channel::Message},
    {18, "check_internet_connection", kWhite, "BtnNo01Efx", Channel::Message},
    {19, nullptr, kWhite, "PurchaseItem", Channel::Message},
    {20, "try_again_after_12pm", kWhite, "BtnNo01Efx", Channel::Message},
    {25, "successful_refining", {0, 1, 0, 1}, "RefineSuccess", Channel::Effects},
    {26, "failed_refining", {1, 0, 0, 1}, "RefineFail", Channel::Effects},
    {28, "this_is_max_level", kWhite, "BtnNo01Efx", Channel::Message},
    {31, "update_soon", kWhite, "BtnNo01Efx", Channel::Message},
    {32, "available_after_gold_carriage", kWhite, "BtnNo01Efx", Channel::Message},
    {42, "not_enough_stamina", kWhite, "BtnNo01Efx", Channel::Message},
    {44, "gold_carriage_not_ready", kWhite, "BtnNo01Efx", Channel::Message},
    {45, "gold_carriage_ready", kWhite, "Message", Channel::Message},
    {51, "account_linked", kWhite, nullptr, Channel::None},
};

// Written into the toast's own text, which keeps its storage: once it has held the longest message,
// showing one never allocates.
void WriteTextOf(const Kind& kind, std::string& out, int rewardDay, int gemAmount) {
  out.clear();
  switch (kind.number) {
    case 4:
      // "Gems 73 Obtained!": the amount stands where a count word would ("counter_3" counts enemies).
      fmt::format_to(std::back_inserter(out), "{} {} {}!", LocalizationManager::Text("gem"), gemAmount,
                     LocalizationManager::Text("obtain"));
      break;
    case 8:
      fmt::format_to(std::back_inserter(out), "{} Lv.{} {}", LocalizationManager::Text("level_up"),
                     DataCtrl::PlayerLvl.Get(), LocalizationManager::Text("achieved"));
      break;
    case 19:
      // A claimed day wins over the stored one: with 7 passed in and 0 stored, the text starts
      // with 7.
      fmt::format_to(std::back_inserter(out), "{}{}",
                     rewardDay > 0 ? rewardDay : DataCtrl::AttendanceDay.Get(),
                     LocalizationManager::Text("day_reward_received"));
      break;
    default:
      out.assign(LocalizationManager::Text(kind.key));
  }
}

}  // namespace

MessageManager::MessageManager() {
  instance = this;
}

MessageManager::~MessageManager() {
  // A newer manager may already have taken the pointer, and its registration must survive this
  // one's end.
  if (instance == this) instance = nullptr;
}

void MessageManager::Start() {
  if (Message != nullptr) Message->SetActive(false);
}

void MessageManager::MessageOn(int messageKind) {
  lastMessage_ = messageKind;
  ++requestCount_;
  // White first, so a number without a row does not keep the last message's colour.
  if (MessageText != nullptr) MessageText->color = kWhite;
  for (const Kind& kind : kKinds) {
    if (kind.number != messageKind) continue;
    if (MessageText != nullptr) {
      WriteTextOf(kind, MessageText->text, rewardDay_, gemAmount_);
      MessageText->color = kind.color;
    }
    if (AudioManager* audio = AudioManager::instance; audio != nullptr && kind.sound != nullptr) {
      kind.channel == Channel::Effects ? audio->PlayEfx(kind.sound) : audio->PlayMessageEfx(kind.sound);
    }
    break;
  }
  // Cleared even when no row matched, so a later plain 19 falls back to the stored day.
  rewardDay_ = 0;
  gemAmount_ = 0;
  // The toast shows again from the start, whatever it showed before.
  if (Message != nullptr) {
    Message->SetActive(true);
    // A hide left from an earlier toast must not cut this one short: for a message 1.0 s after the
    // last, it would come after 0.6 s.
    CancelInvoke("Hide");
    Invoke("Hide", kShowSeconds, [this] { Message->SetActive(false); });
  }
}

void MessageManager::ShowText(std::string_view text) {
  if (instance == nullptr) return;
  // Counted as a request, but the last message number stays, as this text has none.
  ++instance->requestCount_;
  if (instance->MessageText != nullptr) {
    instance->MessageText->text = std::string(text);
    instance->MessageText->color = kWhite;
  }
  if (engine::Node* toast = instance->Message) {
    toast->SetActive(true);
    instance->CancelInvoke("Hide");
    instance->Invoke("Hide", kShowSeconds, [toast] { toast->SetActive(false); });
  }
}

void MessageManager::Inspect(engine::Inspector& inspector) const {
  inspector.Field("lastMessage", lastMessage_);
  inspector.Field("requestCount", requestCount_);
}

}  // namespace game

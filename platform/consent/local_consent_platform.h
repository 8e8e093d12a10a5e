#pragma once
// The local stand-in of the consent-management platform: it says whether consent is required, loads and
// shows its form (an overlay over the game with "accept all" and "refuse all") and writes the answer
// with the standard "IABTCF_" keys to its private preferences. Its status, purpose consents and failures
// can be set by the settings, so tests meet every answer the real platforms give.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event/event.h"
#include "engine/settings/settings.h"
#include "platform/consent/consent_preferences.h"

namespace engine {
class Engine;
class Node;
}  // namespace engine

namespace platform {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

std::string_view ToString(ConsentStatus status);

struct ConsentError {
  int code = 0;
  std::string message;
};

using ConsentAnswer = std::function<void(std::optional<ConsentError>)>;

class LocalConsentPlatform {
 public:
  static constexpr const char* kFormNodeName = "ConsentPlatformForm";
  static constexpr const char* kPurposesKey = "IABTCF_PurposeConsents";
  static constexpr const char* kTcStringKey = "IABTCF_TCString";

  LocalConsentPlatform(const engine::Settings& settings, ConsentPreferences& preferences);
  ~LocalConsentPlatform();
  LocalConsentPlatform(const LocalConsentPlatform&) = delete;
  LocalConsentPlatform& operator=(const LocalConsentPlatform&) = delete;

  // Each answers through its callback, at once (the stand-in has nothing to wait for).
  void RequestInfoUpdate(std::string_view testDeviceHash, bool underAgeOfConsent, const ConsentAnswer& done);
  ConsentStatus Status() const { return status_; }
  bool IsFormAvailable() const { return formAvailable_; }
  void LoadForm(const ConsentAnswer& done);
  // Opens the overlay on the engine's persistent root; `done` is called once the player has chosen.
  void ShowForm(engine::Engine& engine, ConsentAnswer done);
  bool FormOpen() const { return *form_ != nullptr; }

  // The answer of "accept all" (true) or "refuse all": the keys written, the status Obtained.
  bool Answer(bool acceptAll, std::string& error);

 private:
  std::optional<ConsentError> Failure(std::string_view step) const;
  void CloseForm();

  const engine::Settings& settings_;
  ConsentPreferences& preferences_;
  ConsentStatus status_ = ConsentStatus::Unknown;
  bool formAvailable_ = false;
  bool formLoaded_ = false;
  std::shared_ptr<engine::Node*> form_ = std::make_shared<engine::Node*>(nullptr);
  ConsentAnswer onFormClosed_;
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace platform

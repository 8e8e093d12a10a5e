#include "platform/consent/local_consent_platform.h"

#include <fmt/format.h>

#include <map>
#include <utility>

#include "engine/device/device.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/text/date_time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "platform/consent/tc_string.h"

namespace platform {
namespace {

// Purposes 1 to 11 of the framework.
constexpr int kPurposeCount = 11;

// Matches the exact lower-case names. Anything else, the empty text included, gives nullopt, which
// sends RequestInfoUpdate to the stored preferences; "unknown" is a real status and does not.
std::optional<ConsentStatus> StatusFromName(std::string_view name) {
  if (name == "unknown") return ConsentStatus::Unknown;
  if (name == "not_required") return ConsentStatus::NotRequired;
  if (name == "required") return ConsentStatus::Required;
  if (name == "obtained") return ConsentStatus::Obtained;
  return std::nullopt;
}

// Empty text is refused, so a status forced to obtained without purpose bits leaves the stored
// keys as they are. The length is not checked.
bool IsConsentBits(std::string_view bits) {
  if (bits.empty()) return false;
  for (char c : bits)
    if (c != '0' && c != '1') return false;
  return true;
}

// What this stand-in registers as in the framework: its own CMP id and version, its vendor list (the
// ad network, the attribution and the analytics services) and the screen its form is.
constexpr int kCmpId = 300;
constexpr int kCmpVersion = 1;
constexpr int kConsentScreen = 1;
constexpr int kVendorListVersion = 1;
constexpr int kVendors[] = {2, 8, 25};
// Purposes 3 to 6 (and 1) may not rest on legitimate interest under TCF v2.2.
bool MayUseLegitimateInterest(int purpose) {
  return purpose == 2 || purpose >= 7;
}

int64_t NowInDeciseconds() {
  const engine::Engine* engine = engine::Engine::Current();
  if (engine == nullptr || engine->device() == nullptr) return 0;
  const engine::TimeSpan sinceEpoch =
      engine->device()->UtcNow() - engine::DateTime(1970, 1, 1, engine::DateTimeKind::Utc);
  // The framework asks for the day only: the time of day would single the player out.
  const int64_t days = sinceEpoch.Ticks() / engine::TimeSpan::kTicksPerDay;
  return days < 0 ? 0 : days * 24 * 60 * 60 * 10;
}

// Every IABTCF_ value for an answer: the purposes consented bit by bit as `purposes` says, the
// vendors and the special features with the storage purpose (1), legitimate interests where allowed
// and not objected to ("refuse all" objects to all).
std::map<std::string, std::string> ConsentKeys(std::string_view purposes) {
  TcConsent consent;
  consent.createdDeciseconds = consent.updatedDeciseconds = NowInDeciseconds();
  consent.cmpId = kCmpId;
  consent.cmpVersion = kCmpVersion;
  consent.consentScreen = kConsentScreen;
  consent.vendorListVersion = kVendorListVersion;
  const bool any = purposes.find('1') != std::string_view::npos;
  for (size_t i = 0; i < purposes.size() && i < 24; ++i) {
    const bool on = purposes[i] == '1';
    const int purpose = static_cast<int>(i) + 1;
    consent.purposeConsents.push_back(on);
    consent.purposeLegitimateInterests.push_back(any && MayUseLegitimateInterest(purpose));
    consent.publisherConsents.push_back(on);
    consent.publisherLegitimateInterests.push_back(any && MayUseLegitimateInterest(purpose));
  }
  const bool storage = !purposes.empty() && purposes.front() == '1';
  consent.specialFeatureOptIns = {storage, storage};
  for (int vendor : kVendors) {
    if (storage) consent.vendorConsents.push_back(vendor);
    if (any) consent.vendorLegitimateInterests.push_back(vendor);
  }
  return TcString::Keys(consent);
}

// Forgets the form's node when the engine frees it first.
struct NodeLifetime : engine::Component {
  // The slot is shared with the platform, so it is still there to be cleared when the node
  // outlives the platform. Once it is null, FormOpen turns false and CloseForm has no node to
  // touch.
  explicit NodeLifetime(std::shared_ptr<engine::Node*> slot) : slot_(std::move(slot)) {}
  ~NodeLifetime() override { *slot_ = nullptr; }
  std::shared_ptr<engine::Node*> slot_;
};

}  // namespace

std::string_view ToString(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown:
      return "Unknown";
    case ConsentStatus::NotRequired:
      return "NotRequired";
    case ConsentStatus::Required:
      return "Required";
    case ConsentStatus::Obtained:
      return "Obtained";
  }
  // Reached by a value outside the enum, such as one cast from an integer.
  return "Unknown";
}

LocalConsentPlatform::LocalConsentPlatform(const engine::Settings& settings, ConsentPreferences& preferences)
    : settings_(settings), preferences_(preferences) {}

LocalConsentPlatform::~LocalConsentPlatform() {
  CloseForm();
}

// The settings can name one step to fail: "update", "load" or "show". Each step asks with its own
// name, and any other text lets them all pass.
std::optional<ConsentError> LocalConsentPlatform::Failure(std::string_view step) const {
  if (settings_.consentError != step) return std::nullopt;
  return ConsentError{3, fmt::format("The consent {} failed (set by the settings)", step)};
}

void LocalConsentPlatform::RequestInfoUpdate(std::string_view /*testDeviceHash*/, bool /*underAgeOfConsent*/,
                                             const ConsentAnswer& done) {
  if (auto error = Failure("update")) {
    if (done) done(error);
    return;
  }
  formAvailable_ = settings_.consentForm != "none";
  const std::string& forced = settings_.consentStatus;
  if (auto status = StatusFromName(forced)) {
    status_ = *status;
    // An obtained answer set by the settings is written as the form would have written it.
    if (status_ == ConsentStatus::Obtained && IsConsentBits(settings_.consentPurposes)) {
      std::string error;
      if (!preferences_.SetStrings(ConsentKeys(settings_.consentPurposes), error)) {
        if (done) done(ConsentError{4, error});
        return;
      }
    }
  } else {
    if (!forced.empty()) engine::Log::Warning("[Consent] consent_status \"{}\" is not a status", forced);
    status_ = preferences_.HasKey(kTcStringKey) ? ConsentStatus::Obtained : ConsentStatus::Required;
  }
  if (done) done(std::nullopt);
}

void LocalConsentPlatform::LoadForm(const ConsentAnswer& done) {
  if (auto error = Failure("load")) {
    if (done) done(error);
    return;
  }
  if (!formAvailable_) {
    if (done) done(ConsentError{1, "No consent form is available"});
    return;
  }
  formLoaded_ = true;
  if (done) done(std::nullopt);
}

// The load is checked first, then the forced failure, then a form already open. An error is
// reported at once, while a shown form keeps `done` until a button is tapped.
void LocalConsentPlatform::ShowForm(engine::Engine& engine, ConsentAnswer done) {
  if (!formLoaded_) {
    if (done) done(ConsentError{2, "The consent form is not loaded"});
    return;
  }
  // The load is not used up here, so a second try meets this same error rather than code 2.
  if (auto error = Failure("show")) {
    if (done) done(error);
    return;
  }
  if (FormOpen()) {
    // One form at a time: the newer caller hears the answer.
    onFormClosed_ = std::move(done);
    return;
  }
  formLoaded_ = false;  // a shown form is used up; the next show loads again
  onFormClosed_ = std::move(done);
  engine::Node& form = engine.persistentRoot().AddChild(kFormNodeName);
  *form_ = &form;
  form.AddComponent<NodeLifetime>(form_);
  auto& shade = form.AddComponent<engine::Image>("hud/shade");
  shade.width = 720;
  shade.height = 1280;
  shade.color = engine::Color{0, 0, 0, 0.6f};
  form.AddComponent<engine::Button>();  // the game underneath takes no tap while the form is open
  engine::Node& card = form.AddChild("cmpCard");
  auto& cardImage = card.AddComponent<engine::Image>("hud/dialog");
  cardImage.width = 600;
  cardImage.height = 420;
  engine::Node& text = card.AddChild("cmpText");
  text.localPosition = {0, 80, 0};
  auto& words = text.AddComponent<engine::Text>(
      "We and our partners use your data for ads and measurement. You can accept or refuse all "
      "purposes.");
  words.fontSize = 26;
  words.maxWidth = 540;
  words.color = engine::Color::Bytes(70, 45, 30);
  // Builds one button of the card. `card` is captured by reference for use during this call; the
  // click handler, which lives on, takes `accept` by value and reaches the platform through
  // `this`.
  auto button = [this, &card](const char* name, float x, const char* sprite, const char* label, bool accept) {
    engine::Node& node = card.AddChild(name);
    node.localPosition = {x, -110, 0};
    auto& picture = node.AddComponent<engine::Image>(sprite);
    picture.width = 240;
    picture.height = 84;
    node.AddChild("label").AddComponent<engine::Text>(label).fontSize = 26;
    // The subscription is held by the platform, so CloseForm, which the destructor also calls,
    // ends it before a tap could reach a destroyed object.
    subscriptions_.push_back(node.AddComponent<engine::Button>().OnClick().Subscribe([this, accept] {
      std::string error;
      std::optional<ConsentError> failure;
      // A failed write still closes the form; the caller learns of it as code 4 and the status
      // stays as it was.
      if (!Answer(accept, error)) failure = ConsentError{4, error};
      CloseForm();
      // The callback runs after the form is closed and is moved out first, so it finds FormOpen
      // false and may itself load and show another form.
      if (auto closed = std::move(onFormClosed_)) closed(failure);
    }));
  };
  button("cmpAcceptAllBtn", -140, "button/yellow", "Accept all", true);
  button("cmpRefuseAllBtn", 140, "button/grey", "Refuse all", false);
}

bool LocalConsentPlatform::Answer(bool acceptAll, std::string& error) {
  const std::string bits(kPurposeCount, acceptAll ? '1' : '0');
  if (!preferences_.SetStrings(ConsentKeys(bits), error)) {
    return false;
  }
  status_ = ConsentStatus::Obtained;
  return true;
}

// Does nothing when no form is open. The slot is emptied before the node is destroyed, so FormOpen
// is already false by then. A waiting callback is not called from here.
void LocalConsentPlatform::CloseForm() {
  subscriptions_.clear();
  engine::Node* node = std::exchange(*form_, nullptr);
  if (node != nullptr && !node->destroyed()) node->Destroy();
}

}  // namespace platform

/*
 * Plays the consent flow through in steps that share one status and two flags. RequestInfoUpdate
 * settles the status and whether a form exists, LoadForm readies the form, and ShowForm builds the
 * overlay and uses that load up. A tap on one of its buttons goes through Answer, which writes the
 * preferences, then closes the overlay and reports to the caller. Error codes tell the causes
 * apart: 1 no form available, 2 form not loaded, 3 failure asked for by the settings, 4
 * preferences not written.
 */
#include "platform/consent/local_consent_platform.h"

#include <fmt/format.h>

#include <map>
#include <utility>

#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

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

// A consent string of this stand-in: it names the stand-in and carries the purpose bits, which is all
// the game reads from it. Not a real encoded string, and nothing outside this build decodes it.
std::string LocalTcString(std::string_view purposes) {
  return fmt::format("LOCAL.TCF2.{}", purposes);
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
  // A forced failure returns before anything is changed, so the status and the form flag keep
  // their earlier values.
  if (auto error = Failure("update")) {
    if (done) done(error);
    return;
  }
  // Any setting other than "none" leaves the form available, even when the status says that no
  // consent is required.
  formAvailable_ = settings_.consentForm != "none";
  const std::string& forced = settings_.consentStatus;
  if (auto status = StatusFromName(forced)) {
    status_ = *status;
    // An obtained answer set by the settings is written as the form would have written it.
    if (status_ == ConsentStatus::Obtained && IsConsentBits(settings_.consentPurposes)) {
      std::string error;
      const std::string& bits = settings_.consentPurposes;
      if (!preferences_.SetStrings({{kTcStringKey, LocalTcString(bits)},
                                    {kPurposesKey, bits},
                                    {"IABTCF_PurposeLegitimateInterests", bits},
                                    {"IABTCF_VendorConsents", bits},
                                    {"IABTCF_VendorLegitimateInterests", bits},
                                    {"IABTCF_PublisherConsent", bits},
                                    {"IABTCF_PublisherLegitimateInterests", bits}},
                                   error)) {
        if (done) done(ConsentError{4, error});
        return;
      }
    }
  } else {
    // A misspelt status is logged and then treated like an unset one.
    if (!forced.empty()) engine::Log::Warning("[Consent] consent_status \"{}\" is not a status", forced);
    // The presence of the key decides, not its content: a stored "refuse all" counts as obtained
    // just like an acceptance, and the player is not asked again.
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

// Works without an open form and closes none. The status changes after the write has succeeded, so
// Obtained is not reported for an answer that was never stored.
bool LocalConsentPlatform::Answer(bool acceptAll, std::string& error) {
  // Parentheses matter: they repeat the character, giving "11111111111" or eleven zeros, while
  // braces would make a string of two characters.
  const std::string bits(kPurposeCount, acceptAll ? '1' : '0');
  if (!preferences_.SetStrings({{kTcStringKey, LocalTcString(bits)},
                                {kPurposesKey, bits},
                                {"IABTCF_PurposeLegitimateInterests", bits},
                                {"IABTCF_VendorConsents", acceptAll ? "1" : "0"},
                                {"IABTCF_VendorLegitimateInterests", acceptAll ? "1" : "0"},
                                {"IABTCF_PublisherConsent", bits},
                                {"IABTCF_PublisherLegitimateInterests", bits}},
                               error)) {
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

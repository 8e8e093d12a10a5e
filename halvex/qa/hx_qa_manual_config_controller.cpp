/*
 * Turns the service's variable list into cohorts and configurations, tracks which ids are enabled
 * and produces the list to store. Load must come first, because the toggles and Submit work on the
 * nodes it collected. The toggles and ClearAll switch to manual mode, while Live returns to the
 * automatic one. Submit changes nothing and can be called repeatedly.
 */
#include "halvex/qa/hx_qa_manual_config_controller.h"

#include <fmt/format.h>

#include "halvex/remote_config/hx_remote_config_answer.h"

namespace halvex {
namespace {

// Text that cannot be parsed and JSON of another kind both give an empty array, so Load can loop
// over the result without a check. The parse error is dropped.
nlohmann::ordered_json ArrayOrEmpty(const std::string& text) {
  std::string error;
  auto json = HXRemoteConfigAnswer::ParseCapped(text, error);
  if (!json || !json->is_array()) return nlohmann::ordered_json::array();
  return std::move(*json);
}

}  // namespace

std::string HXQAManualConfigController::IdOf(const Json& node) {
  return HXRemoteConfigAnswer::MemberText(node, "id");
}

// Starts from a fresh object, so nothing from an earlier answer remains. A node without an id or
// of another type is skipped. If an id occurs twice, the lists keep both nodes and the lookup
// keeps the last.
void HXQAManualConfigController::Load(const std::string& allVariables, const std::string& enabledVariables,
                                      HXQAMode storedMode) {
  *this = HXQAManualConfigController();
  isLiveMode = storedMode == HXQAMode::auto_;
  for (const Json& node : ArrayOrEmpty(allVariables)) {
    const std::string id = IdOf(node);
    if (id.empty()) continue;
    const std::string type = HXRemoteConfigAnswer::MemberText(node, "type");
    if (type == "ABTEST") {
      allCohorts.push_back(node);
      cohortsLookup[id] = node;
      ABTests[HXRemoteConfigAnswer::MemberText(node, "name")].push_back(id);
    } else if (type == "CONFIG") {
      allConfigs.push_back(node);
      configsLookup[id] = node;
      std::string build = HXRemoteConfigAnswer::MemberText(node, "build");
      // Configurations without a build share the "Global" group. In the map's descending order it
      // comes before builds that start with a digit, since 'G' sorts above the digits.
      GroupedConfigs[build.empty() ? "Global" : build].push_back(id);
    }
  }
  // Must run after the loop above, which fills the lookups. Only the ids are taken from the stored
  // list, so a variable that has left the answer is dropped.
  for (const Json& node : ArrayOrEmpty(enabledVariables)) {
    const std::string id = IdOf(node);
    if (cohortsLookup.contains(id) || configsLookup.contains(id)) enabledVariableIds.insert(id);
  }
}

// Clears the whole test first, in both directions. With b enabled, switching on a leaves only a;
// switching off leaves no cohort of that test. An unknown id changes only the mode.
void HXQAManualConfigController::ToggleCohort(const std::string& id, bool on) {
  isLiveMode = false;
  const auto cohort = cohortsLookup.find(id);
  if (cohort == cohortsLookup.end()) return;
  // At most one cohort of an A/B test is enabled.
  for (const std::string& sibling : ABTests[HXRemoteConfigAnswer::MemberText(cohort->second, "name")]) {
    enabledVariableIds.erase(sibling);
  }
  if (on) enabledVariableIds.insert(id);
}

// Configurations do not exclude each other, so several of one build can be enabled together.
void HXQAManualConfigController::ToggleConfig(const std::string& id, bool on) {
  isLiveMode = false;
  if (!configsLookup.contains(id)) return;
  if (on) {
    enabledVariableIds.insert(id);
  } else {
    enabledVariableIds.erase(id);
  }
}

void HXQAManualConfigController::ClearAll() {
  isLiveMode = false;
  enabledVariableIds.clear();
}

// Replaces the enabled configurations with the approved ones that have no device_id member. The
// first loop is needed to drop hand-picked ones that do not qualify. Enabled cohorts stay as they
// are.
void HXQAManualConfigController::Live() {
  isLiveMode = true;
  for (const Json& config : allConfigs) enabledVariableIds.erase(IdOf(config));
  for (const Json& config : allConfigs) {
    if (!config.contains("device_id") && HXRemoteConfigAnswer::MemberText(config, "status") == "APPROVED") {
      enabledVariableIds.insert(IdOf(config));
    }
  }
}

// Walks the answer's lists rather than the id set, so the same choice gives the same text whatever
// the order of the toggles.
HXQAManualConfigController::Submission HXQAManualConfigController::Submit(
    HXQAMode storedMode, const std::string& storedEnabled) const {
  Json list = Json::array();
  for (const Json& cohort : allCohorts) {
    if (enabledVariableIds.contains(IdOf(cohort))) list.push_back(cohort);
  }
  for (const Json& config : allConfigs) {
    if (enabledVariableIds.contains(IdOf(config))) list.push_back(config);
  }
  Submission submission;
  // Written without line breaks. Bytes that are not valid UTF-8 are replaced, where the default
  // handler would throw.
  submission.enabledText = list.dump(-1, ' ', false, Json::error_handler_t::replace);
  submission.mode = isLiveMode ? HXQAMode::auto_ : HXQAMode::manual;
  // The lists are compared as text, so a stored list with the same content but other spacing
  // counts as changed. With nothing enabled the text is "[]".
  submission.unchanged = storedMode == submission.mode && storedEnabled == submission.enabledText;
  return submission;
}

std::string HXQAManualConfigController::CountText() const {
  return fmt::format("{} selected", enabledVariableIds.size());
}

}  // namespace halvex

#pragma once
// The logic of the QA console's choice screen: the service's variables grouped into A/B tests (their
// cohorts) and configuration groups by build, the set of enabled ids, and the rules of the toggles, the
// live button and submit. Only a JSON array is an answer; anything else lists nothing.

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "halvex/qa/hx_qa_mode.h"

namespace halvex {

class HXQAManualConfigController {
 public:
  using Json = nlohmann::ordered_json;
  // Descending ordinal order of build names.
  struct Descending {
    bool operator()(const std::string& a, const std::string& b) const { return a > b; }
  };

  // Parses the stored answer and rebuilds the enabled set from the enabled-variables text, keeping only
  // ids that exist in the answer. The screen opens on the stored mode: a live choice stays live until
  // a toggle changes it, so submitting it unchanged is the same choice.
  void Load(const std::string& allVariables, const std::string& enabledVariables,
            HXQAMode storedMode = HXQAMode::unknown);

  void ToggleCohort(const std::string& id, bool on);
  void ToggleConfig(const std::string& id, bool on);
  void ClearAll();
  void Live();

  struct Submission {
    std::string enabledText;  // the enabled cohorts, then the enabled configurations, in answer order
    HXQAMode mode = HXQAMode::unknown;
    bool unchanged = false;  // the same mode and list as stored: the choice is complete at once
  };
  Submission Submit(HXQAMode storedMode, const std::string& storedEnabled) const;

  std::vector<Json> allCohorts, allConfigs;
  std::map<std::string, Json> cohortsLookup, configsLookup;
  std::map<std::string, std::vector<std::string>> ABTests;                     // test name -> cohort ids
  std::map<std::string, std::vector<std::string>, Descending> GroupedConfigs;  // build -> config ids
  std::set<std::string> enabledVariableIds;
  bool isLiveMode = false;

  // "{0} selected".
  std::string CountText() const;
  static std::string IdOf(const Json& node);
};

}  // namespace halvex

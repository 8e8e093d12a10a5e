#include "halvex/qa/hx_qa_mode_console.h"

#include "halvex/core/hx_module_settings.h"
#include "halvex/qa/hx_qa_mode_persistence_client.h"
#include "halvex/utils/hx_app_checker.h"

namespace halvex {

bool HXQAModeConsole::ShouldStartQAMode() {
  if (HXAppChecker::IsAppInstalled(kCompanionApp)) return true;
  const auto settings = HXModuleSettings::Load("HXMainSettings");
  if (settings == nullptr) return false;
  const auto it = settings->json.find("QaModeInEditor");
  return it != settings->json.end() && it->is_boolean() && it->get<bool>();
}

bool HXQAModeConsole::IsInQAMode() {
  return ShouldStartQAMode() && HXQAModePersistenceClient::GetQAMode() != HXQAMode::unknown;
}

std::string HXQAModeConsole::GetRCVariablesSetting() {
  return HXQAModePersistenceClient::GetEnabledVariables();
}

}  // namespace halvex

#include "halvex/core/hx_guard.h"

#include <exception>
#include <string>

#include "engine/log/log.h"
#include "halvex/core/hx_module.h"

namespace halvex {

void HXGuardLog::Critical(std::string_view message) const {
  if (module_ != nullptr) {
    module_->LogCritical(message);
  } else {
    engine::Log::Critical("{}{}", tag_, message);
  }
}

void HXLogCaughtException(const HXGuardLog& log, const HXGuardText& text) {
  std::string line(text.lead);
  if (!text.name.empty()) {
    line += text.name;
    line += " :";
  }
  try {
    throw;
  } catch (const std::exception& e) {
    line += e.what();
  } catch (...) {
    line += "(not a standard exception)";
  }
  line += text.tail;
  // Writing the line must not throw out of the handler that caught the first fault.
  try {
    log.Critical(line);
  } catch (...) {
  }
}

}  // namespace halvex

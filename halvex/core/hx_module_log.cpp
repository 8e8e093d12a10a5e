#include "halvex/core/hx_module_log.h"

#include <fmt/format.h>

#include "engine/log/log.h"
#include "halvex/remote_config/hx_remote_config_manager.h"

namespace halvex {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

constexpr uint32_t kRed = 0xFF0000;

}  // namespace

std::string HXModuleLog::Prefixed(std::string_view message) const {
  const std::string prefix = fmt::format("[HX {}] ", Trim(eventName_));
  std::string out;
  size_t start = 0;
  while (true) {
    const size_t end = message.find('\n', start);
    out += prefix;
    out += message.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (end == std::string_view::npos) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

bool HXModuleLog::Enabled() const {
  if (const auto* manager = HXRemoteConfigManager::Existing()) {
    if (manager->NumberOr("HXLogLevel", 0) != 0) return true;
  }
  const bool own = settings_ == nullptr || settings_->logEnabled;
  return own && HXMainSettings::Get().logLevel != LogLevel::None;
}

void HXModuleLog::Log(std::string_view message) const {
  if (!Enabled()) return;
  const uint32_t color = settings_ ? settings_->logColor : 0xFFFFFF;
  engine::Log::Info("{}", Prefixed(fmt::format("<color=#{:06X}>{}</color>", color, message)));
}

void HXModuleLog::LogError(std::string_view message) const {
  if (!Enabled()) return;
  engine::Log::Error("{}", Prefixed(fmt::format("<color=#{:06X}>{}</color>", kRed, message)));
}

void HXModuleLog::LogWarning(std::string_view message) const {
  if (!Enabled()) return;
  engine::Log::Warning("{}", Prefixed(message));
}

void HXModuleLog::LogCritical(std::string_view message) const {
  engine::Log::Critical("{}", Prefixed(message));
}

}  // namespace halvex

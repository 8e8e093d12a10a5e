/*
 * Turns a module's messages into engine log lines. Normal, error and warning messages ask Enabled
 * first, while critical ones skip that check; normal and error ones are then wrapped in a colour
 * tag by WriteColored. All of them end in Write, which adds the prefix and hands the text to the
 * engine's log.
 */
#include "halvex/core/hx_module_log.h"

#include <fmt/format.h>

#include <iterator>

#include "engine/log/log.h"
#include "engine/text/scratch_text.h"
#include "halvex/core/hx_framework_links.h"
#include "halvex/core/hx_module_settings.h"
#include "halvex/core/hx_remote_values.h"

namespace halvex {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

constexpr uint32_t kRed = 0xFF0000;

}  // namespace

// The search restarts after each line break, so for the event name SDK a message of two lines, a
// and b, becomes "[HX SDK] a" and "[HX SDK] b". An empty message still gives one prefix.
void HXModuleLog::AppendPrefixed(std::string& out, std::string_view message) const {
  const std::string_view name = Trim(eventName_);
  size_t start = 0;
  while (true) {
    const size_t end = message.find('\n', start);
    out += "[HX ";
    out += name;
    out += "] ";
    out += message.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (end == std::string_view::npos) break;
    out += '\n';
    start = end + 1;
  }
}

void HXModuleLog::Write(engine::LogLevel level, std::string_view message) const {
  engine::ScratchText line;
  AppendPrefixed(line, message);
  engine::Log::Write(level, line.text());
}

void HXModuleLog::WriteColored(engine::LogLevel level, uint32_t color, std::string_view message) const {
  engine::ScratchText colored;
  // Padding to six digits keeps small values valid: 0x00FF10 gives #00FF10, not #FF10.
  fmt::format_to(std::back_inserter(colored.text()), "<color=#{:06X}>{}</color>", color, message);
  Write(level, colored.text());
}

bool HXModuleLog::Enabled() const {
  // A non-zero remote level wins over both local switches; zero, or no remote values yet, leaves
  // the decision to them. With create=false, writing a log line does not bring the remote values
  // into being.
  if (const HXRemoteValues* values = HXFrameworkLinks::RemoteValues(/*create=*/false)) {
    if (values->NumberOr("HXLogLevel", 0) != 0) return true;
  }
  const bool own = settings_ == nullptr || settings_->logEnabled;
  return own && HXMainSettings::Get().logLevel != LogLevel::None;
}

void HXModuleLog::Log(std::string_view message) const {
  if (!Enabled()) return;
  WriteColored(engine::LogLevel::Info, settings_ ? settings_->logColor : 0xFFFFFF, message);
}

void HXModuleLog::LogError(std::string_view message) const {
  if (!Enabled()) return;
  WriteColored(engine::LogLevel::Error, kRed, message);
}

void HXModuleLog::LogWarning(std::string_view message) const {
  if (!Enabled()) return;
  Write(engine::LogLevel::Warning, message);
}

void HXModuleLog::LogCritical(std::string_view message) const {
  Write(engine::LogLevel::Critical, message);
}

}  // namespace halvex

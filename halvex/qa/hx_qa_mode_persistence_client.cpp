/*
 * Each read goes through ReadOr and each write through Write, which turn a failure into a logged
 * warning plus a fallback or false, so a getter's caller cannot tell a failed read from a missing
 * file. The mode takes another path, through the running engine's preferences. The file locations
 * are worked out anew at each call, so a changed token override or platform takes effect at once.
 */
#include "halvex/qa/hx_qa_mode_persistence_client.h"

#include <cstdlib>

#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/settings/settings.h"
#include "engine/store/pref_store.h"
#include "platform/game_services/private_file.h"
#include "platform/platform.h"

namespace halvex {
namespace {

constexpr size_t kMaxFileBytes = size_t{1} << 20;

// Neither an empty path nor a missing file is worth a warning; only a failed read is logged. A
// file that exists but holds nothing gives "", not the fallback.
std::string ReadOr(const std::filesystem::path& file, std::string fallback) {
  if (file.empty()) return fallback;
  std::string bytes, error;
  bool exists = false;
  if (!platform::ReadFileCapped(file, kMaxFileBytes, bytes, exists, error)) {
    engine::Log::Warning("[HX QA] {} cannot be read: {}", file.string(), error);
    return fallback;
  }
  return exists ? bytes : fallback;
}

bool Write(const std::filesystem::path& file, const std::string& text) {
  if (file.empty()) return false;
  std::string error;
  // The folder has to exist before the file can be written, and a failure there skips the write;
  // `error` then tells which of the two steps failed.
  if (!platform::EnsurePrivateFolder(file.parent_path(), error) ||
      !platform::WritePrivateFileAtomically(file, text, error)) {
    engine::Log::Warning("[HX QA] {} cannot be written: {}", file.string(), error);
    return false;
  }
  return true;
}

}  // namespace

std::filesystem::path HXQAModePersistenceClient::ConfigFolder() {
  return engine::Settings::DefaultFile().parent_path();
}

// Returned by reference so that an assignment redirects later calls of both GetApiToken and
// SaveApiToken; an empty path means the default file.
std::filesystem::path& HXQAModePersistenceClient::TokenFileOverride() {
  static std::filesystem::path file;
  return file;
}

std::filesystem::path HXQAModePersistenceClient::DataFile(const char* name) {
  const platform::Platform* p = platform::Platform::Current();
  // An empty folder must give an empty path: joined with the name it would become a bare relative
  // file name, resolved against the working directory.
  if (p == nullptr || p->dataDir().empty()) return {};
  return p->dataDir() / name;
}

std::string HXQAModePersistenceClient::GetApiToken() {
  const std::filesystem::path file =
      TokenFileOverride().empty() ? ConfigFolder() / kTokenFile : TokenFileOverride();
  // Line breaks at the end are cut, so "abc\r\n" reads as "abc"; the token goes into request
  // headers, where a line break has no place.
  std::string token = ReadOr(file, std::string());
  while (!token.empty() && (token.back() == '\n' || token.back() == '\r')) token.pop_back();
  engine::Log::AddSecret(token);
  return token;
}

bool HXQAModePersistenceClient::SaveApiToken(const std::string& token) {
  // Registered before the write, so the masker already knows the token when a failed write logs
  // its warning.
  engine::Log::AddSecret(token);
  const std::filesystem::path file =
      TokenFileOverride().empty() ? ConfigFolder() / kTokenFile : TokenFileOverride();
  return Write(file, token);
}

HXQAMode HXQAModePersistenceClient::GetQAMode() {
  const engine::Engine* engine = engine::Engine::Current();
  if (engine == nullptr || engine->prefs() == nullptr) return HXQAMode::unknown;
  return QAModeFromText(engine->prefs()->GetString(kModeKey));
}

void HXQAModePersistenceClient::SaveQAMode(HXQAMode mode) {
  engine::Engine* engine = engine::Engine::Current();
  // Without an engine or its preferences the mode is dropped silently, and GetQAMode answers
  // `unknown` in the same situation.
  if (engine == nullptr || engine->prefs() == nullptr) return;
  if (mode == HXQAMode::unknown) {
    engine->prefs()->DeleteKey(kModeKey);
  } else {
    engine->prefs()->SetString(kModeKey, std::string(ToText(mode)));
  }
}

std::string HXQAModePersistenceClient::GetAllVariables() {
  return ReadOr(DataFile(kAllVariablesFile), "[]");
}
bool HXQAModePersistenceClient::SaveAllVariables(const std::string& text) {
  return Write(DataFile(kAllVariablesFile), text);
}
std::string HXQAModePersistenceClient::GetEnabledVariables() {
  return ReadOr(DataFile(kEnabledVariablesFile), "[]");
}
bool HXQAModePersistenceClient::SaveEnabledVariables(const std::string& text) {
  return Write(DataFile(kEnabledVariablesFile), text);
}

}  // namespace halvex

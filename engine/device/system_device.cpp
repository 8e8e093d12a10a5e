/*
 * Collects the machine's figures in the constructor through chains of fallbacks: a source that
 * yields empty text gives way to the next, so a missing file costs detail but does not stop
 * construction. The file helpers therefore report absence as empty text rather than as an error.
 * Later getters return the stored results, while the clock and zone are asked anew. Opening an
 * address runs the shared check, spawns the opener and leaves a detached thread waiting for it.
 */
#include "engine/device/system_device.h"

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <thread>
#include <utility>

#include "engine/log/log.h"

#ifndef ARENHOLD_VERSION
// Used when the build defines no version; AppVersion then answers "0.0.0".
#define ARENHOLD_VERSION "0.0.0"
#endif

// POSIX leaves this declaration to the program; OpenUrl passes it on so the opener inherits our
// environment.
extern char** environ;

namespace engine {
namespace {

// Ticks from 0001-01-01 to the Unix epoch, 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

// A file that cannot be opened and an empty one both give empty text, which is what the fallbacks
// test for.
std::string ReadFile(const std::filesystem::path& path) {
  // /proc files report a size of zero, so read to the end rather than by size.
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string_view Trim(std::string_view text) {
  const auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

// The value of the first line "key<sep>value" whose key, trimmed, is `key`.
std::string_view FindField(std::string_view text, std::string_view key, char separator) {
  // Only the first separator splits a line, so later ones stay in the value. The result points
  // into `text`, which must outlive it; an absent key and an empty value look the same.
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    const size_t split = line.find(separator);
    if (split != std::string_view::npos && Trim(line.substr(0, split)) == key) {
      return Trim(line.substr(split + 1));
    }
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return {};
}

std::string Unquote(std::string_view value) {
  // The size test matters for a lone quote, which is its own front and back: size() - 2 would wrap
  // around.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

// __extension__ keeps pedantic builds from complaining about a type outside the standard.
__extension__ typedef unsigned __int128 Uint128;

std::string Fnv1a128Hex(std::string_view data) {
  // Unsigned arithmetic wraps modulo 2^128, which the hash depends on. The start value is joined
  // from two halves because there are no 128-bit literals.
  const Uint128 prime = (Uint128{1} << 88) + 0x13B;
  Uint128 hash = (Uint128{0x6c62272e07bb0142ULL} << 64) | 0x62b821756295c58dULL;
  for (const char c : data) {
    // Without the cast a negative char would be sign-extended and flip the upper bits too. The xor
    // before the multiply is what makes this the 1a variant.
    hash ^= static_cast<unsigned char>(c);
    hash *= prime;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex(32, '0');
  // Fills from the last digit backwards, lowest four bits first, so leading zeros stay and the
  // length is 32 for any hash.
  for (int i = 31; i >= 0; --i) {
    hex[static_cast<size_t>(i)] = kHex[static_cast<unsigned>(hash & 0xF)];
    hash >>= 4;
  }
  return hex;
}

int ReadMemoryMB(const std::filesystem::path& root) {
  const std::string meminfo = ReadFile(root / "proc/meminfo");
  const std::string_view total = FindField(meminfo, "MemTotal", ':');  // "16318412 kB"
  // atoll stops at the blank before "kB" and gives 0 for empty text, which leads to sysconf below.
  // 16318412 / 1024 is 15935 after truncation.
  const long long kilobytes = std::atoll(std::string(total).c_str());
  if (kilobytes > 0) return static_cast<int>(kilobytes / 1024);
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGE_SIZE);
  if (pages > 0 && page_size > 0) {
    // Widened before multiplying, since pages times page size can exceed a 32-bit long.
    return static_cast<int>(static_cast<long long>(pages) * page_size / (1024 * 1024));
  }
  return 0;
}

}  // namespace

SystemDevice::SystemDevice(SystemDeviceOptions options) : options_(std::move(options)) {
  // Refers to the member, because the parameter has already been moved from.
  const std::filesystem::path& root = options_.root;
  language_ = options_.language ? *options_.language : LanguageFromEnvironment();

  utsname names{};
  const bool have_uname = uname(&names) == 0;
  const std::string machine = have_uname ? names.machine : "unknown";

  // Trim returns a view into the temporary from ReadFile; the string copies it before that
  // temporary dies at the end of the statement.
  const std::string vendor(Trim(ReadFile(root / "sys/devices/virtual/dmi/id/sys_vendor")));
  const std::string product(Trim(ReadFile(root / "sys/devices/virtual/dmi/id/product_name")));
  model_ = vendor.empty() ? product : (product.empty() ? vendor : vendor + " " + product);
  if (model_.empty()) model_ = machine;

  std::string machine_id(Trim(ReadFile(root / "etc/machine-id")));
  if (machine_id.empty()) machine_id = Trim(ReadFile(root / "var/lib/dbus/machine-id"));
  if (machine_id.empty()) {
    machine_id = have_uname ? names.nodename : "";
    Log::Warning("[DEVICE] No machine id found; the device id is derived from the host name");
  }
  // The exact text hashed here decides the id: changing the separator, the order or the app
  // identifier gives each machine a new one.
  unique_id_ = Fnv1a128Hex(machine_id + '\n' + std::string(kAppIdentifier));

  memory_mb_ = ReadMemoryMB(root);
  const unsigned threads = std::thread::hardware_concurrency();
  // hardware_concurrency may answer 0 when the count is unknown.
  processor_count_ = threads > 0 ? static_cast<int>(threads) : 1;

  const std::string cpuinfo = ReadFile(root / "proc/cpuinfo");
  processor_type_ = FindField(cpuinfo, "model name", ':');
  // ARM kernels name the chip differently, if at all.
  if (processor_type_.empty()) processor_type_ = FindField(cpuinfo, "Hardware", ':');
  if (processor_type_.empty()) processor_type_ = machine;

  operating_system_ = have_uname ? std::string(names.sysname) + " " + names.release : "Linux";
  std::string os_release = ReadFile(root / "etc/os-release");
  if (os_release.empty()) os_release = ReadFile(root / "usr/lib/os-release");
  const std::string pretty = Unquote(FindField(os_release, "PRETTY_NAME", '='));
  if (!pretty.empty()) operating_system_ += " (" + pretty + ")";
}

std::string SystemDevice::AppVersion() const {
  return ARENHOLD_VERSION;
}

SystemLanguage SystemDevice::LanguageFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // The first variable with a value settles it: LC_ALL set to "C" gives Unknown even if LANG
    // names a language we ship.
    if (value != nullptr && *value != '\0') return SystemLanguageFromName(value);
  }
  return SystemLanguage::Unknown;
}

bool SystemDevice::OpenUrl(std::string_view url) {
  if (!AcceptUrl(url)) return false;
  // argv needs writable, NUL-terminated strings, and a string_view promises neither, so both are
  // copied.
  std::string program = options_.opener;
  std::string address(url);
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number instead of setting errno, hence strerror(error).
  const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    Log::Warning("[DEVICE] Could not start {} to open an address: {}", program, std::strerror(error));
    return false;
  }
  // Reap the opener when it ends so no zombie is left behind, without a SIGCHLD handler that could
  // clash with other libraries. The waiting thread owns nothing of this device.
  std::thread([pid] {
    int status = 0;
    // A signal can interrupt the wait, so EINTR tries again; any other failure ends the thread.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

DateTime SystemDevice::UtcNow() const {
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
  // Converted to 100-nanosecond ticks, the unit of kUnixEpochTicks: one second past the epoch adds
  // 10,000,000.
  const auto since_epoch =
      std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
  return DateTime::FromTicks(kUnixEpochTicks + since_epoch.count(), DateTimeKind::Utc);
}

TimeSpan SystemDevice::UtcOffset() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return TimeSpan::Zero();
  // tm_gmtoff is in seconds east of UTC and includes daylight saving: 32400 in Seoul, which is
  // +09:00.
  return TimeSpan::FromSeconds(static_cast<double>(local.tm_gmtoff));
}

}  // namespace engine

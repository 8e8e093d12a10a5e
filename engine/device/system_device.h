#pragma once
// The Linux desktop device: reads the machine's figures once at construction (from /proc, /sys, /etc
// and uname), the language from the locale variables, and the real clock and zone on every call.
// Addresses open through xdg-open, started with an argument vector and never a shell.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/device/device.h"

namespace engine {

struct SystemDeviceOptions {
  // A language chosen by the player or the command line wins over the locale variables.
  std::optional<SystemLanguage> language;
  // Where /proc, /sys and /etc are read; tests point it at a folder of their own.
  std::filesystem::path root = "/";
  // The program given each address as its only argument, looked up on PATH.
  std::string opener = "xdg-open";
};

class SystemDevice final : public Device {
 public:
  explicit SystemDevice(SystemDeviceOptions options = {});

  SystemLanguage SystemLanguageValue() const override { return language_; }
  // ARENHOLD_VERSION, set by the build from the project version.
  std::string AppVersion() const override;
  std::string AppIdentifier() const override { return std::string(kAppIdentifier); }
  // "<vendor> <product>" from the firmware tables, else the machine type from uname ("x86_64").
  std::string DeviceModel() const override { return model_; }
  // 32 hex digits: a 128-bit FNV-1a hash of the machine id (or, without one, the host name) and our app
  // identifier, so the id is stable per machine but differs from what other programs see.
  std::string DeviceUniqueId() const override { return unique_id_; }
  int SystemMemoryMB() const override { return memory_mb_; }
  int ProcessorCount() const override { return processor_count_; }
  std::string ProcessorType() const override { return processor_type_; }
  // "Linux 6.1.0-18-amd64 (Debian GNU/Linux 12 (bookworm))"; without os-release only the kernel part.
  std::string OperatingSystem() const override { return operating_system_; }

  void SetKeepAwake(bool on) override { keep_awake_ = on; }
  bool KeepAwake() const override { return keep_awake_; }
  void SetTargetFrameRate(int framesPerSecond) override { target_frame_rate_ = framesPerSecond; }
  int TargetFrameRate() const override { return target_frame_rate_; }
  void Quit() override { quit_requested_ = true; }
  bool QuitRequested() const override { return quit_requested_; }
  bool OpenUrl(std::string_view url) override;

  DateTime UtcNow() const override;
  TimeSpan UtcOffset() const override;

  // The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty, read as a locale code.
  static SystemLanguage LanguageFromEnvironment();

 private:
  SystemDeviceOptions options_;
  SystemLanguage language_ = SystemLanguage::Unknown;
  std::string model_;
  std::string unique_id_;
  int memory_mb_ = 0;
  int processor_count_ = 1;
  std::string processor_type_;
  std::string operating_system_;
  bool keep_awake_ = false;
  int target_frame_rate_ = 60;
  bool quit_requested_ = false;
};

}  // namespace engine

#pragma once
// A device whose every answer is a plain field, for tests and the headless driver. Its clock only moves
// when told to (SetUtcNow, Advance), so a run replays exactly; OpenUrl checks the address like the real
// one and records it instead of starting a program.

#include <string>
#include <string_view>
#include <vector>

#include "engine/device/device.h"

namespace engine {

class ScriptedDevice final : public Device {
 public:
  // The clock starts at 2024-03-07 12:00:00 UTC with a zero offset: a fixed Thursday, far from midnight.
  ScriptedDevice() = default;

  SystemLanguage SystemLanguageValue() const override { return language; }
  std::string AppVersion() const override { return appVersion; }
  std::string AppIdentifier() const override { return appIdentifier; }
  std::string DeviceModel() const override { return deviceModel; }
  std::string DeviceUniqueId() const override { return deviceUniqueId; }
  int SystemMemoryMB() const override { return systemMemoryMB; }
  int ProcessorCount() const override { return processorCount; }
  std::string ProcessorType() const override { return processorType; }
  std::string OperatingSystem() const override { return operatingSystem; }

  void SetKeepAwake(bool on) override { keepAwake = on; }
  bool KeepAwake() const override { return keepAwake; }
  void SetTargetFrameRate(int framesPerSecond) override { targetFrameRate = framesPerSecond; }
  int TargetFrameRate() const override { return targetFrameRate; }
  void Quit() override { ++quitCount; }
  bool QuitRequested() const override { return quitCount > 0; }
  // Refused addresses are logged and not recorded; accepted ones are recorded and answer `openSucceeds`.
  bool OpenUrl(std::string_view url) override;

  DateTime UtcNow() const override { return utc_now_; }
  TimeSpan UtcOffset() const override { return utc_offset_; }
  // The value is taken as UTC whatever its kind.
  void SetUtcNow(DateTime utc) { utc_now_ = DateTime::SpecifyKind(utc, DateTimeKind::Utc); }
  void SetUtcOffset(TimeSpan offset) { utc_offset_ = offset; }
  // Moves the clock (backwards too, for a player who sets the device clock back).
  void Advance(TimeSpan span) { utc_now_ += span; }

  SystemLanguage language = SystemLanguage::English;
  std::string appVersion = "0.1.0";
  std::string appIdentifier{kAppIdentifier};
  std::string deviceModel = "Test Device";
  std::string deviceUniqueId = "00112233445566778899aabbccddeeff";
  int systemMemoryMB = 8192;
  int processorCount = 4;
  std::string processorType = "Test Processor";
  std::string operatingSystem = "Linux 6.1.0 (Test)";
  bool keepAwake = false;
  int targetFrameRate = 60;
  int quitCount = 0;
  bool openSucceeds = true;
  std::vector<std::string> openedUrls;

 private:
  DateTime utc_now_ = DateTime(2024, 3, 7, 12, 0, 0, DateTimeKind::Utc);
  TimeSpan utc_offset_;
};

}  // namespace engine

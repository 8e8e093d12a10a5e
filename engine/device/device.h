#pragma once
// What the game asks the operating system for: language, identity and figures of the machine, keep-awake,
// frame rate, quitting, opening an address, and the clock. Game code only sees this interface, so tests
// and the headless driver swap in ScriptedDevice and move time by hand.

#include <string>
#include <string_view>

#include "engine/text/date_time.h"
#include "engine/text/time_span.h"

namespace engine {

enum class SystemLanguage {
  Unknown,
  English,
  Korean,
  Japanese,
  Chinese,
  ChineseSimplified,
  ChineseTraditional,
  Russian,
  Spanish,
  French,
  Ukrainian,
  Vietnamese,
  Portuguese,
  German,
  Italian,
};

// Reads a language from its English name ("French", "ChineseTraditional", any case) or from a locale
// code ("fr", "fr_FR.UTF-8", "pt-BR", "zh_CN", "zh-Hant"). Chinese with a mainland or Singapore region or
// the Hans script is ChineseSimplified, with Taiwan, Hong Kong, Macau or Hant ChineseTraditional, and
// plain "zh" Chinese. "C", "POSIX", empty text and languages we do not ship are Unknown.
SystemLanguage SystemLanguageFromName(std::string_view name);
// The English name, as SystemLanguageFromName reads it back.
std::string_view ToString(SystemLanguage language);

inline constexpr std::string_view kAppIdentifier = "io.arenhold.game";

class Device {
 public:
  virtual ~Device() = default;

  virtual SystemLanguage SystemLanguageValue() const = 0;
  virtual std::string AppVersion() const = 0;
  virtual std::string AppIdentifier() const = 0;
  virtual std::string DeviceModel() const = 0;
  // Stable for one machine and this app, and not the raw machine id: it is sent to outside services.
  virtual std::string DeviceUniqueId() const = 0;
  virtual int SystemMemoryMB() const = 0;
  virtual int ProcessorCount() const = 0;
  virtual std::string ProcessorType() const = 0;
  virtual std::string OperatingSystem() const = 0;

  // Keep-awake and the frame rate are requests; the desktop shell reads them back and applies them.
  virtual void SetKeepAwake(bool on) = 0;
  virtual bool KeepAwake() const = 0;
  virtual void SetTargetFrameRate(int framesPerSecond) = 0;
  virtual int TargetFrameRate() const = 0;
  // Only asks: the frame loop reads QuitRequested() and ends the run itself, after the store commits.
  virtual void Quit() = 0;
  virtual bool QuitRequested() const = 0;
  // Opens an http:, https: or mailto: address in the user's programs. Anything else is refused with a
  // warning line. Answers whether an opener was started (not whether a page was shown).
  virtual bool OpenUrl(std::string_view url) = 0;

  // The wall clock, kind Local: UtcNow() shifted by UtcOffset().
  virtual DateTime Now() const { return UtcNow().ToLocalTime(UtcOffset()); }
  virtual DateTime UtcNow() const = 0;
  // Local time minus UTC, as the time zone has it right now (+09:00 in Seoul).
  virtual TimeSpan UtcOffset() const = 0;

  // The address check every OpenUrl applies: an http(s) address with a host or a non-empty mailto
  // address, no white space or control characters, at most 4096 bytes. Pure; does not log.
  static bool IsOpenableUrl(std::string_view url);

 protected:
  // IsOpenableUrl, plus the warning line when it refuses.
  static bool AcceptUrl(std::string_view url);
};

}  // namespace engine

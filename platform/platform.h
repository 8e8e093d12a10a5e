#pragma once
// The outside services of one run of the game, as local stand-ins: the event journal with the analytics
// and attribution services that write to it, and the settings that say where the web services are.
// The SDK reaches it through Current(); the game run that owns it keeps it for its whole life.

#include <filesystem>
#include <memory>

#include "engine/settings/settings.h"
#include "platform/analytics/journal_analytics_service.h"
#include "platform/attribution/journal_attribution_service.h"
#include "platform/events/event_journal.h"

namespace engine {
class Device;
}

namespace platform {

class Platform {
 public:
  // `dataDir` empty: the journal stays in memory. `device` stamps the journal and names the install.
  Platform(engine::Settings settings, const std::filesystem::path& dataDir, const engine::Device* device);
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // The platform of this run (the first made, until it is destroyed); null when none exists.
  static Platform* Current() { return current_; }

  const engine::Settings& settings() const { return settings_; }
  // The data folder of this run; empty when nothing is kept on disk.
  const std::filesystem::path& dataDir() const { return dataDir_; }
  EventJournal& journal() { return journal_; }
  AnalyticsService& gameAnalytics() { return gameAnalytics_; }
  AttributionService& attribution() { return attribution_; }

  // End of frame: what the services were told this frame reaches the file.
  void EndFrame() { journal_.Flush(); }

 private:
  static inline Platform* current_ = nullptr;

  engine::Settings settings_;
  std::filesystem::path dataDir_;
  EventJournal journal_;
  JournalAnalyticsService gameAnalytics_;
  JournalAttributionService attribution_;
};

}  // namespace platform

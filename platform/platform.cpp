/*
 * Ties one journal to the services that write to it and registers the first instance as current.
 * The journal's clock keeps the raw `device` pointer, so the device must outlive its use.
 */
#include "platform/platform.h"

#include "engine/device/device.h"

namespace platform {

Platform::Platform(engine::Settings settings, const std::filesystem::path& dataDir,
                   const engine::Device* device)
    : settings_(std::move(settings)),
      dataDir_(dataDir),
      journal_(dataDir, device != nullptr
                            ? std::function<engine::DateTime()>([device] { return device->UtcNow(); })
                            : std::function<engine::DateTime()>()),
      gameAnalytics_("game_events", journal_),
      attribution_(journal_, device != nullptr ? device->DeviceUniqueId() : std::string()) {
  if (current_ == nullptr) current_ = this;
}

Platform::~Platform() {
  journal_.Flush();
  // Destroying a second instance leaves the first one current.
  if (current_ == this) current_ = nullptr;
}

}  // namespace platform

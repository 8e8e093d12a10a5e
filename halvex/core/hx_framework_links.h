#pragma once
// The few places where the module framework and the core module reach the modules built on them: the
// remote values (module switches, the log switch, the core's remote keys), design events (the device's
// figures, the load report), the play-time measurement, the QA console and the end of the consent flow.
// core/ includes none of those modules: the SDK's module set (halvex/hx_sdk_modules.cpp) fills this
// table once, before any module wakes, so the framework stays generic. A link left empty reads as "no
// such module": no remote switch (every module on), no event sent, no QA console.

#include <functional>
#include <string>

#include "engine/event/event.h"

namespace engine {
class Node;
}

namespace halvex {

class HXEventFields;
class HXRemoteValues;

struct HXFrameworkLinks {
  // The remote values; with `create`, brought up when they do not exist yet (a module registers its
  // switch as it wakes, whatever the order the scene made the modules in).
  HXRemoteValues* (*remoteValues)(bool create) = nullptr;
  void (*sendDesignEvent)(const std::string& eventId, const HXEventFields& fields) = nullptr;
  // Play time counts from the SDK's start.
  void (*startPlaytimeMeasurement)() = nullptr;
  // Whether the QA console starts instead of the SDK, and the console added under `parent` (it starts
  // the SDK itself once the tester has chosen).
  bool (*shouldStartQAMode)() = nullptr;
  void (*addQAConsole)(engine::Node& parent) = nullptr;
  // `handler` runs when the consent flow has ended (the consent manager is brought up if needed).
  engine::Subscription (*onConsentComplete)(std::function<void()> handler) = nullptr;

  static HXFrameworkLinks& Get() {
    static HXFrameworkLinks links;
    return links;
  }
  static HXRemoteValues* RemoteValues(bool create) {
    const auto link = Get().remoteValues;
    return link != nullptr ? link(create) : nullptr;
  }
};

}  // namespace halvex

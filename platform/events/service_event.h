#pragma once
// One thing the game told an outside service (an analytics event, an attribution event, an ad revenue
// record): which service, what kind, its name, an optional value and named fields, in the order given.

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

using ServiceValue = std::variant<bool, long long, double, std::string>;

struct ServiceEvent {
  std::string service;  // "game_events", "app_events", "attribution", ...
  std::string kind;     // "design", "progression", "ad", "event", "revenue", ...
  std::string name;
  std::optional<double> value;
  std::vector<std::pair<std::string, ServiceValue>> fields;
};

}  // namespace platform

#pragma once
// One answer of the remote-configuration service, read defensively: only a JSON array or object of
// nodes counts, its size and nesting are capped before anything is kept, and only nodes that carry a
// type of "CONFIG" or "ABTEST" and a name are taken. A captive portal's page or a truncated body is no
// answer at all, so the caller keeps what it had.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvex {

struct HXRemoteConfigAnswer {
  using Json = nlohmann::ordered_json;
  // A handful of small nodes is what the service sends; far more is a broken or hostile peer.
  static constexpr size_t kMaxBytes = size_t{256} * 1024;
  static constexpr int kMaxDepth = 16;

  // The answered configurations, in answer order, and the answered A/B test (the last one wins).
  std::vector<Json> configs;
  std::optional<Json> abtest;
  // Nodes skipped (no object, no name, another type), for one log line.
  int skipped = 0;

  // Nullopt, with `error` set, when the text is not a JSON array or object within the caps.
  static std::optional<HXRemoteConfigAnswer> Parse(std::string_view text, std::string& error);
  // The JSON text within the caps, or nullopt with `error` (shared with the cache's reader).
  static std::optional<Json> ParseCapped(std::string_view text, std::string& error);
  // A node's member as text: a string as it is, a number or boolean as its JSON, anything else empty.
  static std::string MemberText(const Json& node, std::string_view member);
};

// Text from outside made safe for one log line: control characters removed, the length capped.
std::string Printable(std::string_view text, size_t maxBytes = 512);

}  // namespace halvex

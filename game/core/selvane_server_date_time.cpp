/*
 * Turns a reply body into a time in two steps: FromJson takes the text members out of a
 * size-capped JSON object, then ParseServerDateTime hands the iso8601 text to the date parser.
 * Either step answers nullopt on failure, so the caller cannot tell a malformed body from an
 * unreadable date.
 */
#include "game/core/selvane_server_date_time.h"

#include <nlohmann/json.hpp>

#include "engine/content/capped_json.h"

namespace game {
namespace {

// The answer is two short members; anything far larger or deeper is not it.
constexpr size_t kMaxBodyBytes = 64 * 1024;

}  // namespace

std::optional<SelvaneServerDateTime> SelvaneServerDateTime::FromJson(std::string_view body) {
  std::string refusal;
  const std::optional<nlohmann::json> parsed =
      engine::ParseCappedJson<nlohmann::json>(body, {kMaxBodyBytes}, refusal);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const nlohmann::json& json = *parsed;
  const auto iso = json.find("iso8601");
  if (iso == json.end() || !iso->is_string()) return std::nullopt;
  SelvaneServerDateTime reply;
  reply.iso8601 = iso->get<std::string>();
  // A `timestamp` that is missing or not a string just leaves the field empty; the reply still
  // stands.
  if (const auto stamp = json.find("timestamp"); stamp != json.end() && stamp->is_string()) {
    reply.timestamp = stamp->get<std::string>();
  }
  return reply;
}

std::optional<engine::DateTime> SelvaneServerDateTime::ParseServerDateTime(std::string_view body,
                                                                           engine::TimeSpan localOffset) {
  const auto reply = FromJson(body);
  if (!reply) return std::nullopt;
  return engine::DateTime::ParseIso8601(reply->iso8601, localOffset);
}

}  // namespace game

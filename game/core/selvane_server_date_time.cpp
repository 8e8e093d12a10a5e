/*
 * Turns the body of a time reply into a local DateTime in two steps, first the JSON shape and then
 * the date text, with nullopt when either fails.
 */
#include "game/core/selvane_server_date_time.h"

#include <nlohmann/json.hpp>

namespace game {

std::optional<SelvaneServerDateTime> SelvaneServerDateTime::FromJson(std::string_view body) {
  // With exceptions switched off by the last argument, malformed text comes back as a discarded
  // value, tested next.
  const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  const auto iso = json.find("iso8601");
  if (iso == json.end() || !iso->is_string()) return std::nullopt;
  SelvaneServerDateTime reply;
  reply.iso8601 = iso->get<std::string>();
  // A missing or non-text timestamp leaves the field empty and does not fail the reply.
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

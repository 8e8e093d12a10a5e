/*
 * Turns the service's text into JSON under a size and a depth limit, then sorts its entries into
 * configurations and one A/B test. ParseCapped holds the limits and also serves callers that want
 * the bare JSON; Parse adds the sorting and reads fields through MemberText, which gives empty
 * text instead of throwing. Printable prepares foreign text for logs and messages.
 */
#include "halvex/remote_config/hx_remote_config_answer.h"

#include <fmt/format.h>

namespace halvex {

std::optional<HXRemoteConfigAnswer::Json> HXRemoteConfigAnswer::ParseCapped(std::string_view text,
                                                                            std::string& error) {
  // Checked first, so an oversized body costs no parsing.
  if (text.size() > kMaxBytes) {
    error = fmt::format("the body has {} bytes, more than the {} accepted", text.size(), kMaxBytes);
    return std::nullopt;
  }
  // Returning false from the callback only discards that value and the parser goes on, so without
  // this flag a trimmed tree could pass for the full answer.
  bool tooDeep = false;
  // The parser calls back at every opening with the depth; anything deeper is dropped at once and the
  // whole text refused, so a nested bomb never grows a tree.
  const Json::parser_callback_t depthCheck = [&tooDeep](int depth, Json::parse_event_t event, Json&) {
    if (depth > kMaxDepth) {
      tooDeep = true;
      return false;
    }
    (void)event;
    return true;
  };
  Json json = Json::parse(text.begin(), text.end(), depthCheck, /*allow_exceptions=*/false);
  // Asked before is_discarded(), which a dropped root would also set and so be reported as "not
  // JSON".
  if (tooDeep) {
    error = fmt::format("the body is nested deeper than {} levels", kMaxDepth);
    return std::nullopt;
  }
  if (json.is_discarded()) {
    error = "the body is not JSON";
    return std::nullopt;
  }
  return json;
}

std::optional<HXRemoteConfigAnswer> HXRemoteConfigAnswer::Parse(std::string_view text, std::string& error) {
  std::optional<Json> json = ParseCapped(text, error);
  if (!json) return std::nullopt;
  if (!json->is_array() && !json->is_object()) {
    error = "the body is neither a JSON array nor an object";
    return std::nullopt;
  }
  HXRemoteConfigAnswer answer;
  // For an object this loop visits the member values and ignores the keys, so {"a":{...}} is read
  // like [{...}].
  for (auto& node : *json) {
    const std::string type = node.is_object() ? MemberText(node, "type") : std::string();
    const std::string name = node.is_object() ? MemberText(node, "name") : std::string();
    if (name.empty() || (type != "CONFIG" && type != "ABTEST")) {
      ++answer.skipped;
      continue;
    }
    if (type == "CONFIG") {
      answer.configs.push_back(std::move(node));
    } else {
      // The last named ABTEST wins, and one it replaces is not counted as skipped; configurations
      // all stay, in answer order.
      answer.abtest = std::move(node);
    }
  }
  return answer;
}

std::string HXRemoteConfigAnswer::MemberText(const Json& node, std::string_view member) {
  if (!node.is_object()) return {};
  const auto it = node.find(member);
  if (it == node.end()) return {};
  if (it->is_string()) return it->get<std::string>();
  // Scalars become their JSON text, so 3 gives "3" and true gives "true"; null, arrays and objects
  // give empty text.
  if (it->is_number() || it->is_boolean()) return it->dump();
  return {};
}

std::string Printable(std::string_view text, size_t maxBytes) {
  std::string out;
  out.reserve(std::min(text.size(), maxBytes));
  for (const char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would be dropped as control
    // characters without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) continue;
    // Tested before appending, so text of exactly maxBytes stays whole. With a limit of 4,
    // "abcdef" gives "abcd...", three bytes over the limit.
    if (out.size() >= maxBytes) {
      out += "...";
      break;
    }
    out += c;
  }
  return out;
}

}  // namespace halvex

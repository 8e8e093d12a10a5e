#include "engine/net/header_lines.h"

#include <string>

namespace engine {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() &&
         (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  return text;
}

}  // namespace

void AddHeaderLine(std::string_view line, std::vector<HttpHeader>& headers) {
  // A status line starts a new set: an interim "100 Continue" or a proxy's answer is not the answer.
  if (line.starts_with("HTTP/")) {
    headers.clear();
    return;
  }
  const bool folded = !line.empty() && (line.front() == ' ' || line.front() == '\t');
  line = Trim(line);
  if (line.empty()) return;
  if (folded) {
    if (!headers.empty()) headers.back().value.append(" ").append(line);
    return;
  }
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return;
  // A name of blanks only (" :x" after a stray carriage return) is no header either.
  const std::string_view name = Trim(line.substr(0, colon));
  if (name.empty()) return;
  headers.push_back({std::string(name), std::string(Trim(line.substr(colon + 1)))});
}

}  // namespace engine

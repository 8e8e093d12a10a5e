/*
 * Gives result kinds a fixed text and finds headers by name, copying nothing.
 */
#include "engine/net/http.h"

#include <algorithm>
#include <cctype>

namespace engine {

std::string_view ToString(HttpResult result) {
  switch (result) {
    case HttpResult::Success:
      return "Success";
    case HttpResult::ConnectionError:
      return "ConnectionError";
    case HttpResult::ProtocolError:
      return "ProtocolError";
    case HttpResult::DataProcessingError:
      return "DataProcessingError";
  }
  // Reached only by a value outside the enumerators.
  return "Unknown";
}

const HttpHeader* FindHeader(const std::vector<HttpHeader>& headers, std::string_view name) {
  auto same = [name](const HttpHeader& header) {
    // The four-iterator form also compares lengths, so a prefix never matches. Negative chars
    // would be undefined in tolower, hence the casts.
    return std::equal(header.name.begin(), header.name.end(), name.begin(), name.end(), [](char a, char b) {
      return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
  };
  auto found = std::find_if(headers.begin(), headers.end(), same);
  // Points into `headers`; changing that vector can invalidate it.
  return found == headers.end() ? nullptr : &*found;
}

}  // namespace engine

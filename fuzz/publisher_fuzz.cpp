// What crosses the wire to and from the publisher is outside input on both ends: any request must get
// an answer from the local publisher's handlers (never a crash), and any geolocation answer must read
// as a record or be refused.
// fuzz max_len: 70000
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "devserver/publisher_api.h"
#include "engine/log/log.h"
#include "engine/net/request_signature.h"
#include "halvex/utils/localisation_utils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Made per input: a publisher kept across inputs grows its request log, which the leak check of
  // every run would then scan.
  devserver::PublisherApi api(
      [] {
        engine::Log::SetConsole(false);  // every request is logged; a fuzzer sends millions
        devserver::PublisherOptions options;
        options.signingSecret = "0123456789abcdef";
        return options;
      }(),
      [] { return engine::DateTime(2024, 3, 7, engine::DateTimeKind::Utc); });
  // The first line is the address, the rest the body; the body is signed right half of the time, so
  // the checks behind the signature are reached too.
  const size_t newline = text.find('\n');
  devserver::ApiRequest request;
  request.url = std::string(text.substr(0, newline));
  request.body = newline == std::string_view::npos ? std::string() : std::string(text.substr(newline + 1));
  request.method = size % 2 == 0 ? "POST" : "GET";
  const std::string_view signedText = request.method == "POST" ? std::string_view(request.body) : request.url;
  request.headers.push_back(
      {"Authorization", "HMAC key " + engine::RequestSignature("0123456789abcdef", signedText)});
  const devserver::ApiResponse response = api.Handle(request);
  if (response.status < 200 || response.status > 599) std::abort();
  if (auto record = halvex::LocalisationUtils::ParseAnswer(text)) {
    if (record->countryCode.size() > size) std::abort();
  }
  return 0;
}

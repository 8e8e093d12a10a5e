#pragma once
// The SDK's side of the publisher's request signing: the "Authorization" value for a request, from the
// API key (or, without one, the MD5 digest of the signing secret) and the signature of the signed text
// (the full address of a GET, the body of a POST). The key and the signature are registered with the
// log's masker as they are made, so a logged request never shows them.

#include <string>
#include <string_view>

namespace engine {
struct Settings;
}

namespace halvex {

struct HXRequestSigner {
  // Whether a request can be signed at all (a signing secret is configured).
  static bool CanSign(const engine::Settings& settings);
  // The trimmed API key, or the MD5 digest of the secret when the key is empty.
  static std::string Key(const engine::Settings& settings);
  // "HMAC " + key + " " + signature of `signedText`.
  static std::string Authorization(const engine::Settings& settings, std::string_view signedText);
  // As Authorization, for a key the caller chose (the QA console's tester token).
  static std::string Authorization(const engine::Settings& settings, std::string_view key,
                                   std::string_view signedText);
};

}  // namespace halvex

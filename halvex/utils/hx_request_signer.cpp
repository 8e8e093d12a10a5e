/*
 * Builds the "Authorization" value from a key and a signature made with the signing secret. Both
 * are handed to the log's masker before the value is returned, so callers can log a request
 * afterwards.
 */
#include "halvex/utils/hx_request_signer.h"

#include <cctype>

#include "engine/log/log.h"
#include "engine/net/request_signature.h"
#include "engine/settings/settings.h"

namespace halvex {
namespace {

// Returns a view into `text`, which must outlive it. The casts matter because isspace is undefined
// for negative characters.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

}  // namespace

bool HXRequestSigner::CanSign(const engine::Settings& settings) {
  return !settings.signingSecret.empty();
}

std::string HXRequestSigner::Key(const engine::Settings& settings) {
  const std::string_view key = Trim(settings.apiKey);
  // A key of blanks only counts as empty after trimming, so it gives the digest as well.
  std::string result = key.empty() ? engine::Md5Hex(settings.signingSecret) : std::string(key);
  engine::Log::AddSecret(result);
  return result;
}

std::string HXRequestSigner::Authorization(const engine::Settings& settings, std::string_view signedText) {
  return Authorization(settings, Key(settings), signedText);
}

std::string HXRequestSigner::Authorization(const engine::Settings& settings, std::string_view key,
                                           std::string_view signedText) {
  const std::string signature = engine::RequestSignature(settings.signingSecret, signedText);
  engine::Log::AddSecret(key);
  engine::Log::AddSecret(signature);
  return "HMAC " + std::string(key) + " " + signature;
}

}  // namespace halvex

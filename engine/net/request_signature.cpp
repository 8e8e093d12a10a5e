/*
 * Computes digests through OpenSSL, a keyed one as shortened Base64 and a plain one as hex, and
 * compares such texts. Both digest functions return an empty string when OpenSSL reports a
 * failure.
 */
#include "engine/net/request_signature.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>

namespace engine {

std::string RequestSignature(std::string_view secret, std::string_view signedText) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
           reinterpret_cast<const unsigned char*>(signedText.data()), signedText.size(), digest.data(),
           &length) == nullptr) {
    return {};
  }
  // Four characters for every three bytes, rounded up, plus the NUL that EVP_EncodeBlock writes:
  // 32 digest bytes need 4 * 11 + 1 = 45.
  std::string base64(4 * ((length + 2) / 3) + 1, '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()), digest.data(),
                                      static_cast<int>(length));
  base64.resize(written > 0 ? static_cast<size_t>(written) : 0);
  // 32 bytes leave two in the last group, so the 44th character is the '=' padding; 43 remain.
  if (!base64.empty()) base64.pop_back();
  return base64;
}

std::string Md5Hex(std::string_view text) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_md5(), nullptr) != 1) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    // High nibble first: 0xAF gives "af".
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace engine

#pragma once
// The request signing the publisher's web API expects: the Base64 text of the HMAC-SHA256 of the signed
// text (the full request address, or a POST's body), keyed with the shared signing secret, without its
// last character. Both the SDK and the dev server use it, so the two can never disagree.

#include <string>
#include <string_view>

namespace engine {

std::string RequestSignature(std::string_view secret, std::string_view signedText);
// The lower-case hexadecimal MD5 digest: the key sent when no API key is configured.
std::string Md5Hex(std::string_view text);
// Compares in time that depends only on the lengths, so a peer cannot find a signature byte by byte.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace engine

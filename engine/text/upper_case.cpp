/*
 * Upper-cases UTF-8 by decoding one code point at a time, mapping it and encoding the result.
 * Decode reports malformed input as length 0, and the string overload then copies a single byte
 * and tries again at the next. The code point overload tries fixed rules first and the alternating
 * ranges of kPairs last. One code point gives exactly one, so ß stays ß, and no locale is
 * consulted.
 */
#include "engine/text/upper_case.h"

namespace engine {
namespace {

// Ranges where upper and lower case alternate: the even code point is the capital (or the odd one,
// when `upperIsOdd`).
struct PairRange {
  char32_t first, last;
  bool upperIsOdd;
};
// The gaps matter: 0x0130, 0x0131, 0x0138, 0x0149 and 0x0178 break the alternation and must stay
// outside the ranges.
constexpr PairRange kPairs[] = {
    {0x0100, 0x012F, false}, {0x0132, 0x0137, false}, {0x0139, 0x0148, true},  {0x014A, 0x0177, false},
    {0x0179, 0x017E, true},  {0x01A0, 0x01A5, false}, {0x01DE, 0x01EF, false}, {0x01F8, 0x021F, false},
    {0x03D8, 0x03EF, false}, {0x0460, 0x0481, false}, {0x048A, 0x04BF, false}, {0x04C1, 0x04CE, true},
    {0x04D0, 0x052F, false}, {0x1E00, 0x1E95, false}, {0x1EA0, 0x1EFF, false},
};

// Returns the length of the sequence at s[i], 1 to 4, or 0 if it is malformed; `out` may have been
// written even then. `i` must be inside `s`.
size_t Decode(std::string_view s, size_t i, char32_t& out) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  // Checks the bound before it reads, so a sequence cut off at the end fails here. `bits` has no
  // such check and may only follow a successful `cont`.
  auto cont = [&](size_t k) {
    return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
  };
  auto bits = [&](size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[i + k]) & 0x3F); };
  if (b0 < 0x80) {
    out = b0;
    return 1;
  }
  // Leads 0xC0 and 0xC1 could only spell code points below 0x80. C3 A9 gives 0x03 << 6 | 0x29 =
  // 0xE9, é.
  if ((b0 & 0xE0) == 0xC0 && b0 >= 0xC2 && cont(1)) {
    out = (static_cast<char32_t>(b0 & 0x1F) << 6) | bits(1);
    return 2;
  }
  if ((b0 & 0xF0) == 0xE0 && cont(1) && cont(2)) {
    out = (static_cast<char32_t>(b0 & 0x0F) << 12) | (bits(1) << 6) | bits(2);
    // An overlong form has to fail, because Encode would write it back shorter and change the
    // bytes.
    return out >= 0x800 ? 3 : 0;
  }
  if ((b0 & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
    out = (static_cast<char32_t>(b0 & 0x07) << 18) | (bits(1) << 12) | (bits(2) << 6) | bits(3);
    return out >= 0x10000 && out <= 0x10FFFF ? 4 : 0;
  }
  return 0;
}

void Encode(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

char32_t ToUpperCase(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (c < 0x80) return c;
  // 0x00F7 is the division sign; shifted, it would become the multiplication sign 0x00D7.
  if ((c >= 0x00E0 && c <= 0x00FE && c != 0x00F7)) return c - 0x20;
  if (c == 0x00FF) return 0x0178;
  if (c == 0x0131) return 'I';
  if (c == 0x017F) return 'S';
  if (c == 0x01B0) return 0x01AF;                                  // Vietnamese ư
  if (c >= 0x03B1 && c <= 0x03C9 && c != 0x03C2) return c - 0x20;  // Greek
  // Both small sigmas share one capital; subtracting 0x20 would give 0x03A2, which is unassigned.
  if (c == 0x03C2) return 0x03A3;                                  // final sigma
  if (c >= 0x0430 && c <= 0x044F) return c - 0x20;                 // Cyrillic а-я
  if (c >= 0x0450 && c <= 0x045F) return c - 0x50;                 // ѐ-џ, with Ukrainian є і ї
  if (c >= 0xFF41 && c <= 0xFF5A) return c - 0x20;                 // full-width Latin
  for (const PairRange& range : kPairs) {
    if (c < range.first || c > range.last) continue;
    const bool odd = (c & 1) != 0;
    // œ, 0x0153, is odd in an even-capital range and becomes 0x0152; ž, 0x017E, is even in an
    // odd-capital range and becomes 0x017D.
    const bool isLower = range.upperIsOdd ? !odd : odd;
    return isLower ? c - 1 : c;
  }
  return c;
}

std::string ToUpperCase(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t c = 0;
    const size_t length = Decode(utf8, i, c);
    if (length == 0) {
      out += utf8[i++];  // not UTF-8: keep the byte
      continue;
    }
    Encode(ToUpperCase(c), out);
    i += length;
  }
  return out;
}

}  // namespace engine

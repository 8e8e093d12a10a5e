/*
 * Walks the bytes one sequence at a time: the lead byte sets the length, the continuation bytes
 * fill in the code point, and its value is then checked. The first violation ends the walk, and
 * empty input is valid.
 */
#include "engine/text/utf8.h"

#include <cstdint>

namespace engine {

bool IsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    size_t length = 1;
    uint32_t point = lead;
    if (lead >= 0x80) {
      if ((lead & 0xE0) == 0xC0) {
        length = 2, point = lead & 0x1Fu;
      } else if ((lead & 0xF0) == 0xE0) {
        length = 3, point = lead & 0x0Fu;
      } else if ((lead & 0xF8) == 0xF0) {
        length = 4, point = lead & 0x07u;
      } else {
        return false;
      }
      if (bytes.size() - i < length) return false;
      for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[i + k]);
        if ((next & 0xC0) != 0x80) return false;
        point = (point << 6) | (next & 0x3Fu);
      }
      // Indexed by length. C0 80 decodes to 0, below the 0x80 that two bytes require, so it is
      // refused.
      static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
      if (point < kSmallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace engine

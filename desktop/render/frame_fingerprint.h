#pragma once
// A running hash of everything a frame would show: positions, sprites, colours, fill amounts, texts and
// the fighters' poses. Two frames with the same fingerprint look the same, so the window presents a
// frame only when its fingerprint changed (an unchanging title costs almost nothing).

#include <bit>
#include <cstdint>
#include <string_view>

#include "engine/ui/color.h"

namespace desktop {

class FrameFingerprint {
 public:
  void Add(uint64_t value) {
    // FNV-1a over the eight bytes: cheap, and a changed byte changes the result.
    for (int shift = 0; shift < 64; shift += 8) {
      hash_ ^= (value >> shift) & 0xff;
      hash_ *= 0x100000001b3ull;
    }
  }
  void Add(float value) { Add(static_cast<uint64_t>(std::bit_cast<uint32_t>(value))); }
  void Add(int value) { Add(static_cast<uint64_t>(static_cast<uint32_t>(value))); }
  void Add(bool value) { Add(static_cast<uint64_t>(value ? 1 : 0)); }
  void Add(std::string_view text) {
    Add(static_cast<uint64_t>(text.size()));
    for (char c : text) {
      hash_ ^= static_cast<unsigned char>(c);
      hash_ *= 0x100000001b3ull;
    }
  }
  void Add(const engine::Color& c) {
    Add(c.r);
    Add(c.g);
    Add(c.b);
    Add(c.a);
  }

  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace desktop

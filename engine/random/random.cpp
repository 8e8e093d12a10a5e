#include "engine/random/random.h"

namespace engine {
namespace {

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// 128-bit products make the unbiased range draw cheap; __extension__ keeps -Wpedantic quiet about it.
__extension__ using UInt128 = unsigned __int128;

constexpr uint64_t Rotl(uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}

}  // namespace

Random::Random(uint64_t seed) {
  Seed(seed);
}

void Random::Seed(uint64_t seed) {
  for (uint64_t& s : s_) s = SplitMix64(seed);
}

uint64_t Random::NextUInt64() {
  const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Lemire's multiply-and-reject: unbiased without a division in the common case.
  UInt128 m = static_cast<UInt128>(NextUInt64()) * span;
  auto low = static_cast<uint64_t>(m);
  if (low < span) {
    const uint64_t threshold = -span % span;
    while (low < threshold) {
      m = static_cast<UInt128>(NextUInt64()) * span;
      low = static_cast<uint64_t>(m);
    }
  }
  return static_cast<int>(min + static_cast<int64_t>(m >> 64));
}

float Random::Value() {
  // 24 random bits over 2^24 - 1, so that both 0 and 1 can come out.
  return static_cast<float>(NextUInt64() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
  return min + (max - min) * Value();
}

Vec3 Random::InsideUnitSphere() {
  for (;;) {
    const Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
  }
}

}  // namespace engine

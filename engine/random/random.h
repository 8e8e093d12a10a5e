#pragma once
// The one source of randomness of the game. Seedable, so that a seed and a script replay a run exactly;
// xoshiro256** because it is small, fast and has no bias worth mentioning for gameplay.

#include <cstdint>

#include "engine/math/vector.h"

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 0x5eed);

  void Seed(uint64_t seed);

  // Uniform integer in [min, max). An empty range (max <= min) gives min, as callers expect of a range
  // that collapsed, rather than a crash.
  int Range(int min, int max);
  // Uniform float in [min, max], both ends included.
  float Range(float min, float max);
  // Uniform in [0, 1].
  float Value();
  // Uniform point inside the unit sphere (rejection sampling).
  Vec3 InsideUnitSphere();

  uint64_t NextUInt64();

 private:
  uint64_t s_[4];
};

}  // namespace engine

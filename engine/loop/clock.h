#pragma once
// The two clocks of a frame: game time advances by the frame time, real time by the wall clock (the same
// fixed step when headless). Handed to code, never read from the system inside game code.

#include <cstdint>

namespace engine {

struct Clock {
  double time = 0;          // game seconds since start
  double realTime = 0;      // real seconds since start
  float deltaTime = 0;      // this frame's game step
  float realDeltaTime = 0;  // this frame's real step
  uint64_t frameCount = 0;  // frames run so far; the first frame is 1

  void Advance(double dt, double realDt) {
    time += dt;
    realTime += realDt;
    deltaTime = static_cast<float>(dt);
    realDeltaTime = static_cast<float>(realDt);
    ++frameCount;
  }
};

}  // namespace engine

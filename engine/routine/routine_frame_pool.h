#pragma once
// Reuses the memory of finished routines for new ones. A routine's frame is heap memory that C++
// allocates when the routine is called; the fight starts a few routines with every blow (a wind-up, a
// block, a blink), so without reuse every blow would allocate. Frames are kept by size, in steps of 64
// bytes, per thread; one that is larger than any routine of ours goes straight to the heap.

#include <cstddef>

namespace engine {

class RoutineFramePool {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* frame, std::size_t size) noexcept;
};

}  // namespace engine

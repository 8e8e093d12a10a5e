#include "engine/routine/routine_frame_pool.h"

#include <array>
#include <new>
#include <vector>

namespace engine {
namespace {

constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KB are kept
// Under AddressSanitizer every frame goes to the heap, so that a frame used after its routine ended is
// still caught.
#if defined(__SANITIZE_ADDRESS__)
#define ARENHOLD_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ARENHOLD_ASAN 1
#endif
#endif
#ifdef ARENHOLD_ASAN
constexpr bool kReuse = false;
#else
constexpr bool kReuse = true;
#endif

// Set once the thread's lists are gone: a routine that outlives them (one of a game kept in a static
// object, ended after the thread's own objects at exit) gives its frame straight back to the heap.
thread_local bool listsGone = false;

struct FreeLists {
  std::array<std::vector<void*>, kClasses> lists;
  ~FreeLists() {
    listsGone = true;
    for (auto& list : lists) {
      for (void* frame : list) ::operator delete(frame);
    }
  }
};

FreeLists& Lists() {
  thread_local FreeLists lists;
  return lists;
}

// The class of a size, or kClasses when it is too large to keep.
std::size_t ClassOf(std::size_t size) {
  const std::size_t index = (size + kStep - 1) / kStep;
  return index < kClasses ? index : kClasses;
}

}  // namespace

void* RoutineFramePool::Allocate(std::size_t size) {
  const std::size_t index = ClassOf(size);
  if (!kReuse || index == kClasses || listsGone) return ::operator new(size);
  std::vector<void*>& list = Lists().lists[index];
  if (list.empty()) return ::operator new(index* kStep);
  void* frame = list.back();
  list.pop_back();
  return frame;
}

void RoutineFramePool::Free(void* frame, std::size_t size) noexcept {
  const std::size_t index = ClassOf(size);
  if (!kReuse || index == kClasses || listsGone) {
    ::operator delete(frame);
    return;
  }
  std::vector<void*>& list = Lists().lists[index];
  try {
    list.push_back(frame);
  } catch (const std::bad_alloc&) {
    ::operator delete(frame);
  }
}

}  // namespace engine

#include "engine/text/scratch_text.h"

#include <utility>
#include <vector>

namespace engine {
namespace {

// Buffers not in use. A flag of trivial type outlives the pool at thread exit and tells late users
// (objects destroyed after the thread's pool) not to touch it.
thread_local bool poolGone = false;

struct Pool {
  std::vector<std::string> free;
  ~Pool() { poolGone = true; }
};

Pool& ThisThreadsPool() {
  thread_local Pool pool;
  return pool;
}

}  // namespace

ScratchText::ScratchText() {
  if (poolGone) return;
  std::vector<std::string>& free = ThisThreadsPool().free;
  if (free.empty()) return;
  text_ = std::move(free.back());
  free.pop_back();
  text_.clear();
}

ScratchText::~ScratchText() {
  // A rare huge text is not kept for good.
  constexpr size_t kKeptCapacity = size_t{64} * 1024;
  if (poolGone || text_.capacity() > kKeptCapacity) return;
  ThisThreadsPool().free.push_back(std::move(text_));
}

}  // namespace engine

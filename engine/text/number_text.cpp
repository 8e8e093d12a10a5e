#include "engine/text/number_text.h"

#include <cstring>

namespace engine {

// Copies only the used part: the rest of the buffer is never read.
NumberText::NumberText(const NumberText& other) : size_(other.size_) {
  std::memcpy(data_, other.data_, size_ + 1u);
}

NumberText& NumberText::operator=(const NumberText& other) {
  size_ = other.size_;
  std::memmove(data_, other.data_, size_ + 1u);
  return *this;
}

}  // namespace engine

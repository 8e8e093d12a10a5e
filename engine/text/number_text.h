#pragma once
// A formatted number held in a fixed buffer, so that showing numbers every frame never touches the heap.
// The capacity fits the longest text any of our formats can produce: the largest double printed with all
// its integer digits, grouped, with separators of up to one UTF-8 code point each.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class NumberText {
 public:
  // A separator longer than this is not used by the formats (they fall back to the invariant one), so
  // that the buffer below can never overflow whatever a setting holds.
  static constexpr size_t kMaxSeparatorBytes = 4;
  // The largest double has 309 integer digits; grouped by three they take 102 group separators.
  static constexpr size_t kMaxIntegerDigits = 309;
  static constexpr size_t kCapacity = 1 /* sign */ + kMaxIntegerDigits +
                                      (kMaxIntegerDigits - 1) / 3 * kMaxSeparatorBytes + kMaxSeparatorBytes +
                                      2 /* decimals */ + 1 /* terminating zero */;

  NumberText() { data_[0] = '\0'; }
  NumberText(const NumberText& other);
  NumberText& operator=(const NumberText& other);

  std::string_view View() const { return {data_, size_}; }
  const char* c_str() const { return data_; }
  const char* data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  operator std::string_view() const { return View(); }
  std::string ToString() const { return std::string(View()); }

  friend bool operator==(const NumberText& text, std::string_view other) { return text.View() == other; }

  // Text beyond the capacity is dropped; the formats never produce that much. Inline byte loops on
  // local pointers: the pieces are a few bytes each, shorter than what a call to memcpy is worth, and a
  // char store through a member could alias size_ and force it to be reloaded.
  void Append(char c) {
    const size_t size = size_;
    if (size + 1u >= kCapacity) return;
    data_[size] = c;
    data_[size + 1] = '\0';
    size_ = static_cast<uint16_t>(size + 1);
  }
  void Append(std::string_view text) {
    const size_t size = size_;
    const size_t count = text.size() < kCapacity - 1u - size ? text.size() : kCapacity - 1u - size;
    char* out = data_ + size;
    const char* in = text.data();
    for (size_t i = 0; i < count; ++i) out[i] = in[i];
    out[count] = '\0';
    size_ = static_cast<uint16_t>(size + count);
  }
  void AppendRepeated(char c, size_t count) {
    const size_t size = size_;
    if (count > kCapacity - 1u - size) count = kCapacity - 1u - size;
    char* out = data_ + size;
    for (size_t i = 0; i < count; ++i) out[i] = c;
    out[count] = '\0';
    size_ = static_cast<uint16_t>(size + count);
  }

 private:
  uint16_t size_ = 0;
  char data_[kCapacity];
};

}  // namespace engine

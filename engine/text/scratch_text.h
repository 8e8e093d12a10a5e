#pragma once
// A text buffer borrowed from this thread's pool for one scope and given back at its end, so that code
// which builds a line now and then (log lines, stored numbers) reuses storage instead of allocating.
// Nested users (a log line written while another is built) each get their own buffer. At thread exit,
// once the pool is gone, a buffer is simply a fresh string.

#include <string>

namespace engine {

class ScratchText {
 public:
  ScratchText();  // empty, with the capacity of earlier use
  ~ScratchText();
  ScratchText(const ScratchText&) = delete;
  ScratchText& operator=(const ScratchText&) = delete;

  std::string& text() { return text_; }
  operator std::string&() { return text_; }

 private:
  std::string text_;
};

}  // namespace engine

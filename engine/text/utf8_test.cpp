#include "engine/text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(Utf8, WellFormedTextOnly) {
  const struct {
    std::string bytes;
    bool valid;
  } cases[] = {
      {"", true},
      {"gold 1E+20", true},
      {"Tiếng Việt, 한국어, 日本語, 🙂", true},
      {std::string("a\0b", 3), true},  // NUL is a character; the store decides what to do with it
      {"\x80", false},                 // a continuation byte alone
      {"\xC0\x80", false},             // an overlong NUL
      {"\xED\xA0\x80", false},         // a surrogate
      {"\xF4\x90\x80\x80", false},     // above U+10FFFF
      {"\xE6\x97", false},             // cut short
      {"\xFF\xFE", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

}  // namespace
}  // namespace engine

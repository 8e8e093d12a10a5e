/*
 * Turns marked-up label text into coloured runs in one pass from left to right. ParseRichText
 * keeps a stack of colours, with the label's own at the bottom, and a buffer of text not yet
 * emitted. A colour tag empties that buffer under the old colour before the stack changes, so text
 * keeps the colour it was read in. ParseColor decides whether an opening tag counts as one. No
 * state survives a call.
 */
#include "driver/layout/rich_text.h"

#include <algorithm>
#include <cctype>

namespace game {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  // The length test must come first, since std::equal reads as many characters of text as prefix
  // holds.
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           // tolower is undefined for negative values, which a plain char may hold for bytes of
           // UTF-8 text.
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// Tags we understand but do not draw: the fonts have one weight and one slant, sizes stay the label's.
bool IsIgnoredTag(std::string_view tag) {
  for (std::string_view name : {"b", "/b", "i", "/i", "/size"}) {
    if (tag.size() == name.size() && StartsWithNoCase(tag, name)) return true;
  }
  return StartsWithNoCase(tag, "size=");
}

}  // namespace

bool ParseColor(std::string_view text, engine::Color& color) {
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front()) {
    text = text.substr(1, text.size() - 2);
  }
  struct Named {
    std::string_view name;
    engine::Color color;
  };
  static constexpr Named kNames[] = {
      {"red", {1, 0, 0, 1}},        {"green", {0, 0.5f, 0, 1}},      {"blue", {0, 0, 1, 1}},
      {"white", {1, 1, 1, 1}},      {"black", {0, 0, 0, 1}},         {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
      {"cyan", {0, 1, 1, 1}},       {"magenta", {1, 0, 1, 1}},       {"purple", {0.5f, 0, 0.5f, 1}},
  };
  for (const Named& named : kNames) {
    if (text.size() == named.name.size() && StartsWithNoCase(text, named.name)) {
      color = named.color;
      return true;
    }
  }
  if (text.empty() || text.front() != '#') return false;
  text.remove_prefix(1);
  if (text.size() != 3 && text.size() != 6 && text.size() != 8) return false;
  int digits[8] = {};
  for (size_t i = 0; i < text.size(); ++i) {
    digits[i] = HexDigit(text[i]);
    // color is written only once every digit has parsed, so a refused value leaves the caller's
    // colour as it was.
    if (digits[i] < 0) return false;
  }
  auto byte = [&](size_t i) {
    // A single digit is repeated by multiplying by 17: the 8 of #f80 becomes 0x88, 136.
    return text.size() == 3 ? digits[i] * 17 : digits[2 * i] * 16 + digits[2 * i + 1];
  };
  color = engine::Color::Bytes(byte(0), byte(1), byte(2), text.size() == 8 ? byte(3) : 255);
  return true;
}

std::vector<TextSpan> ParseRichText(std::string_view text, engine::Color base, bool rich) {
  std::vector<TextSpan> spans;
  if (!rich) {
    if (!text.empty()) spans.push_back({std::string(text), base});
    return spans;
  }
  std::vector<engine::Color> stack{base};
  std::string current;
  auto flush = [&] {
    if (current.empty()) return;
    // Neighbouring runs never share a colour: in "x</color>y" the stray tag flushes "x", and "y"
    // is then joined to it as "xy".
    if (!spans.empty() && spans.back().color == stack.back()) {
      spans.back().text += current;
    } else {
      spans.push_back({std::move(current), stack.back()});
    }
    current.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const size_t close = text.find('>', i + 1);
      if (close != std::string_view::npos) {
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        engine::Color color;
        if (StartsWithNoCase(tag, "color=") && ParseColor(tag.substr(6), color)) {
          flush();
          stack.push_back(color);
          i = close + 1;
          continue;
        }
        if (tag.size() == 6 && StartsWithNoCase(tag, "/color")) {
          flush();
          if (stack.size() > 1) stack.pop_back();
          i = close + 1;
          continue;
        }
        if (IsIgnoredTag(tag)) {
          i = close + 1;
          continue;
        }
      }
    }
    // Only the '<' of an unknown tag is taken as text here, so a real tag further on, as in "a < b
    // <b>c", is still recognised.
    current += text[i];
    ++i;
  }
  flush();
  return spans;
}

}  // namespace game

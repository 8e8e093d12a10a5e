#pragma once
// Which platform the SDK runs on and the operating system's version as the SDK reports it.

#include <string>
#include <string_view>

namespace halvex {

enum class Platform { Android = 0, IOS = 1, FireOS = 2, Editor = 3 };

struct CurrentPlatform {
  // The desktop build counts as the editor: it is where the game is made and tested.
  static constexpr Platform kPlatform = Platform::Editor;
  static bool Is(Platform platform) { return platform == kPlatform; }
  // The operating system text up to its first "/", split at spaces, third word ("Android OS 13 / API-33"
  // gives "13"). A text with fewer words gives the empty text.
  static std::string GetOsVersion(std::string_view operatingSystem);
};

}  // namespace halvex

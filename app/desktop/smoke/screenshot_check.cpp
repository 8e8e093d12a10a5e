// arenhold-screenshot-check: looks at the smoke run's screenshots. Each file must exist, have the
// window's size and show a picture, not a blank or one-colour frame: many distinct colours.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>

#include "desktop/shot/png_file.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: arenhold-screenshot-check WIDTH HEIGHT FILE.png...\n");
    return 2;
  }
  const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
  // Anti-aliased labels alone bring dozens of shades; a frame with fewer shows nothing of the game.
  constexpr size_t kMinColours = 64;
  int failures = 0;
  for (int i = 3; i < argc; ++i) {
    std::string error;
    const auto image = desktop::ReadPng(argv[i], error);
    if (!image) {
      std::fprintf(stderr, "%s: %s\n", argv[i], error.c_str());
      ++failures;
      continue;
    }
    std::unordered_set<uint32_t> colours;
    for (size_t p = 0; p + 3 < image->rgba.size(); p += 4) {
      colours.insert(uint32_t{image->rgba[p]} << 16 | uint32_t{image->rgba[p + 1]} << 8 | image->rgba[p + 2]);
    }
    const bool sized = image->width == width && image->height == height;
    const bool busy = colours.size() >= kMinColours;
    std::printf("%s: %dx%d, %zu colours%s%s\n", argv[i], image->width, image->height, colours.size(),
                sized ? "" : " (wrong size)", busy ? "" : " (blank)");
    if (!sized || !busy) ++failures;
  }
  return failures == 0 ? 0 : 1;
}

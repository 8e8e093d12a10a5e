// arenhold-screenshot-check: looks at the smoke run's screenshots. Each file must exist, have the
// window's size and show a picture, not a blank or one-colour frame: many distinct colours, in each
// quarter of the frame.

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
    // The whole frame and each quarter of it: a canvas drawn into a corner leaves the other quarters
    // black.
    std::unordered_set<uint32_t> colours;
    std::unordered_set<uint32_t> quarters[4];
    for (int y = 0; y < image->height; ++y) {
      for (int x = 0; x < image->width; ++x) {
        const uint8_t* p = &image->rgba[(static_cast<size_t>(y) * image->width + x) * 4];
        const uint32_t colour = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
        colours.insert(colour);
        quarters[(y * 2 / image->height) * 2 + x * 2 / image->width].insert(colour);
      }
    }
    const bool sized = image->width == width && image->height == height;
    const bool busy = colours.size() >= kMinColours;
    bool filled = true;
    for (const auto& quarter : quarters) filled = filled && quarter.size() >= kMinColours / 4;
    std::printf("%s: %dx%d, %zu colours%s%s%s\n", argv[i], image->width, image->height, colours.size(),
                sized ? "" : " (wrong size)", busy ? "" : " (blank)", filled ? "" : " (a quarter is empty)");
    if (!sized || !busy || !filled) ++failures;
  }
  return failures == 0 ? 0 : 1;
}

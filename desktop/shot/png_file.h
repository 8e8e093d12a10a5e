#pragma once
// Screenshots as PNG files through libpng: 8-bit RGBA pixels written, and any PNG read back as 8-bit
// RGBA so tests and the screenshot checker can look at what was saved.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace desktop {

struct PngImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
};

// The whole file in memory; empty when the size does not match the pixels.
std::vector<uint8_t> EncodePng(int width, int height, std::span<const uint8_t> rgba);
bool WritePng(const std::filesystem::path& path, int width, int height, std::span<const uint8_t> rgba,
              std::string& error);

// Null with `error` set for anything that is not a whole, undamaged PNG.
std::optional<PngImage> DecodePng(std::span<const uint8_t> file, std::string& error);
std::optional<PngImage> ReadPng(const std::filesystem::path& path, std::string& error);

}  // namespace desktop

/*
 * Checks the PNG encoder and decoder against each other, first in memory and then through a
 * temporary file, using generated RGBA pixels as both input and expected result. Broken input must
 * come back as an empty vector from EncodePng, or as no image plus an error text from DecodePng.
 */
#include "desktop/shot/png_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace desktop {
namespace {

// Four bytes per pixel, row by row, with alpha varying too. The casts wrap modulo 256: x = 40
// gives a first byte of 280 - 256 = 24.
std::vector<uint8_t> Pattern(int width, int height) {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      rgba.insert(rgba.end(), {static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 13),
                               static_cast<uint8_t>((x ^ y) * 3), static_cast<uint8_t>(255 - x)});
    }
  }
  return rgba;
}

TEST(PngFileTest, WhatIsWrittenReadsBackPixelForPixel) {
  for (const auto& [width, height] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{97, 61}}) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    const std::vector<uint8_t> pixels = Pattern(width, height);
    const std::vector<uint8_t> file = EncodePng(width, height, pixels);
    ASSERT_FALSE(file.empty());
    std::string error;
    const auto image = DecodePng(file, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, width);
    EXPECT_EQ(image->height, height);
    EXPECT_EQ(image->rgba, pixels);
  }
}

TEST(PngFileTest, SavesToAFile) {
  const auto path = std::filesystem::path(testing::TempDir()) / "png_file_test.png";
  const std::vector<uint8_t> pixels = Pattern(16, 9);
  std::string error;
  ASSERT_TRUE(WritePng(path, 16, 9, pixels, error)) << error;
  const auto image = ReadPng(path, error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->rgba, pixels);
  std::filesystem::remove(path);
  EXPECT_FALSE(ReadPng(path, error));
}

TEST(PngFileTest, RefusesBadPicturesAndFiles) {
  EXPECT_TRUE(EncodePng(0, 5, {}).empty());
  EXPECT_TRUE(EncodePng(2, 2, std::vector<uint8_t>(15)).empty());  // one byte short

  const std::vector<uint8_t> good = EncodePng(4, 4, Pattern(4, 4));
  std::vector<uint8_t> flipped = good;
  flipped[good.size() / 2] ^= 0x40;                         // inside the data: the checksum no longer matches
  // A PNG's closing IEND chunk takes 12 bytes, so dropping 24 also cuts into the chunk before it.
  std::vector<uint8_t> cut(good.begin(), good.end() - 24);  // the data ends early
  std::vector<uint8_t> notPng = good;
  notPng[1] = 'Q';
  for (const std::vector<uint8_t>* bad : {&flipped, &cut, &notPng}) {
    // Declared inside the loop so that a message from one bad file cannot satisfy the check for
    // the next.
    std::string error;
    EXPECT_FALSE(DecodePng(*bad, error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace desktop

/*
 * Converts between raw RGBA pixels and PNG through libpng's simplified png_image interface.
 * WritePng encodes in memory and then saves, ReadPng loads the whole file and hands it to
 * DecodePng. Failures come back as an empty or null result or false, with a reason in `error`
 * where the function takes one.
 */
#include "desktop/shot/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace desktop {
namespace {

// The signs are checked first, since a negative size cast to size_t would turn huge. A 2x3 picture
// needs 24 bytes.
bool SizeMatches(int width, int height, size_t bytes) {
  return width > 0 && height > 0 && bytes == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

// libpng wants the structure zeroed and its version set before the first call.
png_image Describe(int width, int height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  return image;
}

}  // namespace

std::vector<uint8_t> EncodePng(int width, int height, std::span<const uint8_t> rgba) {
  if (!SizeMatches(width, height, rgba.size())) return {};
  png_image image = Describe(width, height);
  // The first call measures, the second writes into a buffer of that size.
  png_alloc_size_t size = 0;
  // A null buffer makes libpng report only the size; the row stride of 0 means rows are packed
  // without gaps.
  if (png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return {};
  }
  std::vector<uint8_t> file(size);
  if (png_image_write_to_memory(&image, file.data(), &size, 0, rgba.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return {};
  }
  // The second call stores the number of bytes really written, so the buffer is cut to that.
  file.resize(size);
  return file;
}

bool WritePng(const std::filesystem::path& path, int width, int height, std::span<const uint8_t> rgba,
              std::string& error) {
  // Encoded before the file is opened, so a bad size does not wipe an existing picture.
  const std::vector<uint8_t> file = EncodePng(width, height, rgba);
  if (file.empty()) {
    error = "cannot encode a " + std::to_string(width) + "x" + std::to_string(height) + " picture";
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // Closing flushes the buffer, so a late write error shows in the check below.
  out.close();
  if (!out) {
    error = "cannot write " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

std::optional<PngImage> DecodePng(std::span<const uint8_t> file, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, file.data(), file.size()) == 0) {
    // The message sits inside `image`, so it is copied out before the cleanup.
    error = std::string("not a PNG: ") + image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGBA;  // whatever the file holds, 8-bit RGBA comes out
  PngImage out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  // The size follows from the format, which must therefore be set first.
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) == 0) {
    error = std::string("damaged PNG: ") + image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  return out;
}

std::optional<PngImage> ReadPng(const std::filesystem::path& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  // An empty file still opens, and is then refused by DecodePng.
  const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return DecodePng(file, error);
}

}  // namespace desktop

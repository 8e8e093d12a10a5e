#include "desktop/shot/png_file.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace desktop {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

uint32_t GetU32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

void PutChunk(std::vector<uint8_t>& out, const char type[4], std::span<const uint8_t> data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
  PutU32(out, static_cast<uint32_t>(crc));
}

uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

}  // namespace

std::vector<uint8_t> EncodePng(int width, int height, std::span<const uint8_t> rgba) {
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    return {};
  }
  const size_t stride = static_cast<size_t>(width) * 4;
  // Each row starts with its filter byte; "Up" (2) suits screenshots, whose rows repeat a lot.
  std::vector<uint8_t> raw;
  raw.reserve((stride + 1) * static_cast<size_t>(height));
  for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
    raw.push_back(2);
    const uint8_t* row = rgba.data() + y * stride;
    for (size_t x = 0; x < stride; ++x)
      raw.push_back(static_cast<uint8_t>(row[x] - (y > 0 ? row[x - stride] : 0)));
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return {};
  packed.resize(packedSize);

  std::vector<uint8_t> file(std::begin(kSignature), std::end(kSignature));
  std::vector<uint8_t> header;
  PutU32(header, static_cast<uint32_t>(width));
  PutU32(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
  PutChunk(file, "IHDR", header);
  PutChunk(file, "IDAT", packed);
  PutChunk(file, "IEND", {});
  return file;
}

bool WritePng(const std::filesystem::path& path, int width, int height, std::span<const uint8_t> rgba,
              std::string& error) {
  const std::vector<uint8_t> file = EncodePng(width, height, rgba);
  if (file.empty()) {
    error = "the picture has no pixels to write";
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  if (!out) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

std::optional<PngImage> DecodePng(std::span<const uint8_t> file, std::string& error) {
  if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0) {
    error = "not a PNG file";
    return std::nullopt;
  }
  PngImage image;
  int channels = 0;
  std::vector<uint8_t> packed;
  bool ended = false;
  for (size_t at = 8; at + 12 <= file.size() && !ended;) {
    const uint32_t length = GetU32(file.data() + at);
    if (length > file.size() - at - 12) break;
    const uint8_t* type = file.data() + at + 4;
    const uint8_t* data = type + 4;
    if (crc32(0, type, length + 4) != GetU32(data + length)) {
      error = "a chunk's checksum does not match";
      return std::nullopt;
    }
    if (std::memcmp(type, "IHDR", 4) == 0 && length == 13) {
      image.width = static_cast<int>(GetU32(data));
      image.height = static_cast<int>(GetU32(data + 4));
      if (data[8] != 8 || (data[9] != 2 && data[9] != 6) || data[12] != 0) {
        error = "only 8-bit RGB or RGBA pictures without interlacing are read";
        return std::nullopt;
      }
      channels = data[9] == 6 ? 4 : 3;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      packed.insert(packed.end(), data, data + length);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      ended = true;
    }
    at += 12 + length;
  }
  if (!ended || channels == 0 || image.width <= 0 || image.height <= 0 || image.width > 1 << 14 ||
      image.height > 1 << 14) {
    error = "the file is cut short or has no picture header";
    return std::nullopt;
  }
  const size_t stride = static_cast<size_t>(image.width) * static_cast<size_t>(channels);
  const size_t rows = static_cast<size_t>(image.height);
  std::vector<uint8_t> raw((stride + 1) * rows);
  uLongf rawSize = static_cast<uLongf>(raw.size());
  if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
      rawSize != raw.size()) {
    error = "the picture data does not inflate to its size";
    return std::nullopt;
  }
  std::vector<uint8_t> pixels(stride * rows);
  for (size_t y = 0; y < rows; ++y) {
    const uint8_t filter = raw[y * (stride + 1)];
    const uint8_t* in = raw.data() + y * (stride + 1) + 1;
    uint8_t* row = pixels.data() + y * stride;
    const uint8_t* up = y > 0 ? row - stride : nullptr;
    for (size_t x = 0; x < stride; ++x) {
      const int a = x >= static_cast<size_t>(channels) ? row[x - static_cast<size_t>(channels)] : 0;
      const int b = up != nullptr ? up[x] : 0;
      const int c =
          up != nullptr && x >= static_cast<size_t>(channels) ? up[x - static_cast<size_t>(channels)] : 0;
      int predicted = 0;
      switch (filter) {
        case 0:
          break;
        case 1:
          predicted = a;
          break;
        case 2:
          predicted = b;
          break;
        case 3:
          predicted = (a + b) / 2;
          break;
        case 4:
          predicted = Paeth(a, b, c);
          break;
        default:
          error = "unknown row filter";
          return std::nullopt;
      }
      row[x] = static_cast<uint8_t>(in[x] + predicted);
    }
  }
  image.rgba.resize(static_cast<size_t>(image.width) * rows * 4);
  for (size_t i = 0, n = static_cast<size_t>(image.width) * rows; i < n; ++i) {
    for (size_t k = 0; k < 3; ++k) image.rgba[i * 4 + k] = pixels[i * static_cast<size_t>(channels) + k];
    image.rgba[i * 4 + 3] = channels == 4 ? pixels[i * 4 + 3] : 255;
  }
  return image;
}

std::optional<PngImage> ReadPng(const std::filesystem::path& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path.string();
    return std::nullopt;
  }
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return DecodePng(file, error);
}

}  // namespace desktop

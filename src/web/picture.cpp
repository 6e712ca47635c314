#include "web/picture.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace mardelle {

namespace {

// Pictures larger than this are refused rather than decoded.
constexpr int64_t kMaxPixels = int64_t{64} * 1024 * 1024;
constexpr int32_t kMaxSide = 32768;

uint32_t U16(std::string_view b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8;
}
uint32_t U32(std::string_view b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

bool StartsWith(std::string_view b, std::string_view prefix) { return b.substr(0, prefix.size()) == prefix; }

// Skips the graphic header (count 1, type 0x0100, size) a stored bitmap may carry.
std::string_view BitmapBytes(std::string_view b) {
  if (b.size() > 10 && U16(b, 0) == 1 && U16(b, 2) == 0x0100 && b.substr(8, 2) == "BM") return b.substr(8);
  return b;
}

// The value of a masked channel scaled to 0..255.
uint8_t Channel(uint32_t pixel, uint32_t mask) {
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  uint32_t max = mask >> shift;
  return static_cast<uint8_t>(((pixel & mask) >> shift) * 255 / max);
}

struct Rgb {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // top row first, three bytes a pixel
};

std::optional<Rgb> DecodeBitmap(std::string_view b) {
  if (b.size() < 26 || !StartsWith(b, "BM")) return std::nullopt;
  const uint32_t offBits = U32(b, 10), headerSize = U32(b, 14);
  int64_t width, height;
  uint32_t bits, compression = 0, colorsUsed = 0;
  size_t paletteEntry = 4;
  if (headerSize == 12) {
    width = U16(b, 18);
    height = static_cast<int16_t>(U16(b, 20));
    bits = U16(b, 24);
    paletteEntry = 3;
  } else if (headerSize >= 40 && b.size() >= 14 + size_t{40}) {
    width = static_cast<int32_t>(U32(b, 18));
    height = static_cast<int32_t>(U32(b, 22));
    bits = U16(b, 28);
    compression = U32(b, 30);
    colorsUsed = U32(b, 46);
  } else {
    return std::nullopt;
  }
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
    return std::nullopt;

  uint32_t masks[3] = {0, 0, 0};
  if (compression == 3 && (bits == 16 || bits == 32)) {  // bit fields
    const size_t at = 14 + 40;  // after a plain header, or inside a longer one
    if (b.size() < at + 12) return std::nullopt;
    masks[0] = U32(b, at), masks[1] = U32(b, at + 4), masks[2] = U32(b, at + 8);
  } else if (compression != 0) {
    return std::nullopt;  // run-length and embedded formats are not read
  } else if (bits == 16) {
    masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
  }
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return std::nullopt;

  std::vector<uint8_t> palette;  // three bytes an entry: blue, green, red
  if (bits <= 8) {
    uint32_t count = colorsUsed ? colorsUsed : (1u << bits);
    if (count > (1u << bits)) return std::nullopt;
    size_t at = 14 + headerSize;
    if (b.size() < at + count * paletteEntry) return std::nullopt;
    for (uint32_t i = 0; i < count; ++i)
      for (int k = 0; k < 3; ++k) palette.push_back(static_cast<uint8_t>(b[at + i * paletteEntry + k]));
  }

  const int64_t stride = ((width * bits + 31) / 32) * 4;
  if (offBits > b.size() || static_cast<int64_t>(b.size() - offBits) < stride * height) return std::nullopt;

  Rgb out;
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.pixels.resize(static_cast<size_t>(width * height * 3));
  for (int64_t y = 0; y < height; ++y) {
    const int64_t srcRow = topDown ? y : height - 1 - y;
    const uint8_t* row = reinterpret_cast<const uint8_t*>(b.data()) + offBits + srcRow * stride;
    uint8_t* dst = out.pixels.data() + y * width * 3;
    for (int64_t x = 0; x < width; ++x, dst += 3) {
      if (bits <= 8) {
        uint32_t index = bits == 8 ? row[x] : bits == 4 ? (row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F
                                                        : (row[x / 8] >> (7 - x % 8)) & 1;
        size_t p = index * 3;
        if (p + 2 >= palette.size()) {
          dst[0] = dst[1] = dst[2] = 0;  // an index past the palette shows black
        } else {
          dst[0] = palette[p + 2], dst[1] = palette[p + 1], dst[2] = palette[p];
        }
      } else if (bits == 24 || (bits == 32 && compression == 0)) {
        const uint8_t* px = row + x * (bits / 8);
        dst[0] = px[2], dst[1] = px[1], dst[2] = px[0];
      } else {
        uint32_t pixel = bits == 16 ? (row[x * 2] | row[x * 2 + 1] << 8)
                                    : (row[x * 4] | row[x * 4 + 1] << 8 | row[x * 4 + 2] << 16 |
                                       static_cast<uint32_t>(row[x * 4 + 3]) << 24);
        dst[0] = Channel(pixel, masks[0]), dst[1] = Channel(pixel, masks[1]), dst[2] = Channel(pixel, masks[2]);
      }
    }
  }
  return out;
}

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

void OnJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

// Compresses into a buffer that libjpeg allocates; no C++ object with a
// destructor lives between setjmp and the calls that may jump back.
bool Compress(const Rgb& img, int quality, unsigned char** buffer, unsigned long* size) {
  jpeg_compress_struct info;
  JpegError err;
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnJpegError;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, buffer, size);
  info.image_width = static_cast<JDIMENSION>(img.width);
  info.image_height = static_cast<JDIMENSION>(img.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(img.pixels.data() + size_t{info.next_scanline} * img.width * 3);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

std::string PictureType(std::string_view b) {
  if (StartsWith(b, "\x89PNG\r\n\x1a\n")) return "image/png";
  if (StartsWith(b, "\xFF\xD8\xFF")) return "image/jpeg";
  if (StartsWith(b, "GIF87a") || StartsWith(b, "GIF89a")) return "image/gif";
  if (StartsWith(BitmapBytes(b), "BM")) return "image/bmp";
  return {};
}

std::optional<std::string> BitmapToJpeg(std::string_view bytes, int quality) {
  std::optional<Rgb> img = DecodeBitmap(BitmapBytes(bytes));
  if (!img) return std::nullopt;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  bool ok = Compress(*img, quality, &buffer, &size);
  std::optional<std::string> out;
  if (ok && buffer) out.emplace(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return out;
}

std::optional<std::pair<std::string, std::string>> PictureForBrowser(std::string_view bytes) {
  std::string type = PictureType(bytes);
  if (type.empty()) return std::nullopt;
  if (type != "image/bmp") return std::make_pair(type, std::string(bytes));
  auto jpeg = BitmapToJpeg(bytes);
  if (!jpeg) return std::nullopt;
  return std::make_pair(std::string("image/jpeg"), std::move(*jpeg));
}

}  // namespace mardelle

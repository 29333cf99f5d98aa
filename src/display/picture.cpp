/*
 * Loads a JPEG or BMP picture into an RGB picture, choosing the decoder by the lower-cased file
 * extension. Files with another extension, an unreadable size or a size over the cap yield nothing
 * before any byte is read.
 */
#include "display/picture.h"

#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "display/bmp_reader.h"
#include "display/jpeg_reader.h"
#include "platform/sjis.h"
#include "platform/file_names.h"

namespace zeph {
namespace {

// A bitmap at the pixel cap, four bytes a pixel, with room for its headers:
// no picture that could decode is larger.
constexpr std::uintmax_t kMaxPictureFileBytes = kMaxPicturePixels * 4 + (1 << 20);

enum class TPictureFormat { None, Jpeg, Bmp };

TPictureFormat FormatOf(const std::filesystem::path& path) {
  std::string name = Utf8FromPath(path);
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return TPictureFormat::None;
  std::string extension;
  for (char c : name.substr(dot + 1)) extension += AsciiLower(c);
  // Only the text after the last dot counts, so "a.b.JPG" gives "jpg".
  if (extension == "jpg" || extension == "jpeg" || extension == "jif") return TPictureFormat::Jpeg;
  if (extension == "bmp") return TPictureFormat::Bmp;
  return TPictureFormat::None;
}

}  // namespace

bool IsAcceptedPictureSize(std::uint64_t width, std::uint64_t height, std::uint64_t max_pixels) {
  // Each side is bounded before the product is taken, so width * height cannot overflow for any
  // cap below 2^32. With a cap of 100, 10 by 10 passes and 10 by 11 fails.
  return width >= 1 && height >= 1 && width <= max_pixels && height <= max_pixels && width * height <= max_pixels;
}

std::optional<TRgbPicture> LoadImageFile(const std::filesystem::path& path) {
  TPictureFormat format = FormatOf(path);
  if (format == TPictureFormat::None) return std::nullopt;
  std::error_code error;
  std::uintmax_t size = std::filesystem::file_size(path, error);
  // A failed size query is a rejection too, so an oversized file is never read into memory.
  if (error || size > kMaxPictureFileBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return format == TPictureFormat::Jpeg ? DecodeJpeg(bytes) : DecodeBmp(bytes);
}

}  // namespace zeph

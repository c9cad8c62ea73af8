// The image library's module: the formats the tool reads without a decoder of its own
// (GIF, BMP, TIFF, WebP, bitmap icons, CMYK JPEGs, ...). Loaded only when a picture
// first needs it; see module_abi.h.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "imaging/magick/magick_support.h"
#include "imaging/magick/module_abi.h"

namespace tv::imaging::magick {
namespace {

using detail::ExceptionScope;
using ImageList = std::unique_ptr<MagickCore::Image, detail::ImageListDeleter>;

void put_text(const std::string& text, char* out, std::size_t size) {
  if (size == 0) return;
  const std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

// Errors fail the decode. Of the warnings, only a cut-off file counts: a picture that
// ends early is shown half grey, while the "extraneous bytes" warnings that many
// camera JPEGs raise leave a picture that is whole.
bool damaging(const MagickCore::ExceptionInfo& exception) {
  if (exception.severity >= MagickCore::ErrorException) return true;
  if (exception.severity != MagickCore::CorruptImageWarning || !exception.reason) return false;
  std::string reason = exception.reason;
  std::transform(reason.begin(), reason.end(), reason.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return reason.find("premature end") != std::string::npos;
}

// Some coders (JPEG) report a cut-off file on the image itself, not on the call.
std::string image_damage(const MagickCore::Image* list) {
  for (const MagickCore::Image* f = list; f; f = f->next)
    if (damaging(f->exception)) return f->exception.reason;
  return {};
}

// The largest frame of the list (icons carry several sizes; other formats are read
// with their first frame only).
const MagickCore::Image* largest_frame(const MagickCore::Image* list) {
  const MagickCore::Image* best = list;
  for (const MagickCore::Image* f = list; f; f = f->next)
    if (f->columns * f->rows > best->columns * best->rows) best = f;
  return best;
}

struct Size {
  int width = 0;
  int height = 0;
};

// Width and height from a JPEG's frame header, or 0 x 0 when none is found.
Size jpeg_size(std::string_view bytes) {
  auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
  std::size_t at = 2;  // after the start-of-image marker
  while (at + 9 < bytes.size()) {
    if (byte(at) != 0xff) return {};
    const unsigned char marker = byte(at + 1);
    if (marker == 0xff) {  // fill byte
      ++at;
      continue;
    }
    const std::size_t length = (byte(at + 2) << 8) | byte(at + 3);
    const bool frame =
        marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    if (frame) return {(byte(at + 7) << 8) | byte(at + 8), (byte(at + 5) << 8) | byte(at + 6)};
    at += 2 + length;
  }
  return {};
}

class DecodeFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

MagickCore::Image* decode(std::string_view bytes, const std::string& coder, Size largest) {
  std::unique_ptr<MagickCore::ImageInfo, decltype(&MagickCore::DestroyImageInfo)> info(
      MagickCore::AcquireImageInfo(), &MagickCore::DestroyImageInfo);
  // The format is named explicitly and the bytes come from memory, so the library
  // never interprets the path (no "name[0]" frame syntax, no "|command").
  MagickCore::CopyMagickString(info->magick, coder.c_str(), MaxTextExtent);
  MagickCore::CopyMagickString(info->filename, (coder + ":").c_str(), MaxTextExtent);
  const bool icon = coder == "ICO" || coder == "CUR";
  if (!icon) {
    info->scene = 0;
    info->number_scenes = 1;
  }
  // JPEG decodes at 1/2, 1/4 or 1/8 of its size for nearly the cost of the smaller
  // picture, never below the size asked for. Asked for a size above the picture's,
  // the library would decode it enlarged.
  const bool bounded = largest.width > 0 && largest.height > 0;
  const Size jpeg = coder == "JPEG" ? jpeg_size(bytes) : Size{};
  if (bounded && jpeg.width >= largest.width && jpeg.height >= largest.height) {
    const std::string hint = std::to_string(largest.width) + "x" + std::to_string(largest.height);
    MagickCore::SetImageOption(info.get(), "jpeg:size", hint.c_str());
  }
  ExceptionScope exception;
  ImageList list(MagickCore::BlobToImage(info.get(), bytes.data(), bytes.size(), exception.get()));
  if (!list || damaging(*exception.get()))
    throw DecodeFailure(list || exception.severity() ? exception.text() : "no picture in file");
  if (const std::string damage = image_damage(list.get()); !damage.empty())
    throw DecodeFailure(damage);
  MagickCore::Image* frame = nullptr;
  if (!list->next) {
    frame = list.release();  // one frame: kept as decoded, no copy
  } else {
    ExceptionScope clone_exception;
    frame = MagickCore::CloneImage(largest_frame(list.get()), 0, 0, MagickCore::MagickTrue,
                                   clone_exception.get());
    if (!frame) throw DecodeFailure(clone_exception.text());
    frame->next = frame->previous = nullptr;
  }
  if (frame->colorspace == MagickCore::CMYKColorspace)
    MagickCore::TransformImageColorspace(frame, MagickCore::sRGBColorspace);
  return frame;
}

}  // namespace
}  // namespace tv::imaging::magick

using namespace tv::imaging;

extern "C" __attribute__((visibility("default"))) void* tv_magick_decode(
    const char* bytes, std::size_t size, const char* coder, int largest_width, int largest_height,
    int* width, int* height, int* whole, char* error, std::size_t error_size) {
  try {
    detail::ensure_magick();
    MagickCore::Image* frame =
        magick::decode({bytes, size}, coder, {largest_width, largest_height});
    *width = static_cast<int>(frame->columns);
    *height = static_cast<int>(frame->rows);
    *whole = frame->columns == frame->magick_columns && frame->rows == frame->magick_rows;
    return frame;
  } catch (const std::exception& e) {
    magick::put_text(e.what(), error, error_size);
  } catch (...) {
    magick::put_text("unknown image library error", error, error_size);
  }
  return nullptr;
}

extern "C" __attribute__((visibility("default"))) int tv_magick_export(void* picture,
                                                                       unsigned char* rgba,
                                                                       char* error,
                                                                       std::size_t error_size) {
  const auto* image = static_cast<const MagickCore::Image*>(picture);
  detail::ExceptionScope exception;
  if (MagickCore::ExportImagePixels(image, 0, 0, image->columns, image->rows, "RGBA",
                                    MagickCore::CharPixel, rgba, exception.get()))
    return 0;
  magick::put_text("cannot convert picture to RGBA: " + exception.text(), error, error_size);
  return 1;
}

extern "C" __attribute__((visibility("default"))) void tv_magick_release(void* picture) {
  detail::ImageListDeleter()(static_cast<MagickCore::Image*>(picture));
}

extern "C" __attribute__((visibility("default"))) int tv_magick_reads(const char* coder) {
  try {
    detail::ensure_magick();
    return Magick::CoderInfo(coder).isReadable() &&
           MagickCore::IsRightsAuthorized(MagickCore::CoderPolicyDomain,
                                          MagickCore::ReadPolicyRights, coder);
  } catch (const std::exception&) {
    return 0;  // not in this build of the library
  }
}

extern "C" __attribute__((visibility("default"))) int tv_magick_format_of(const char* bytes,
                                                                          std::size_t size,
                                                                          char* name,
                                                                          std::size_t name_size) {
  try {
    detail::ensure_magick();
    detail::ExceptionScope exception;
    const MagickCore::MagicInfo* magic = MagickCore::GetMagicInfo(
        reinterpret_cast<const unsigned char*>(bytes), size, exception.get());
    const char* found = magic ? MagickCore::GetMagicName(magic) : nullptr;
    if (!found) return 0;
    magick::put_text(found, name, name_size);
    return 1;
  } catch (const std::exception&) {
    return 0;
  }
}

extern "C" __attribute__((visibility("default"))) void tv_magick_remove_files() {
  if (detail::magick_started()) MagickCore::AsynchronousResourceComponentTerminus();
}

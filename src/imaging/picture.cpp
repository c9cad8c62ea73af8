#include "imaging/picture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "base/memory.h"
#include "imaging/icon_entries.h"
#include "imaging/jpeg_decode.h"
#include "imaging/magick_support.h"
#include "imaging/picture_file.h"
#include "imaging/png_decode.h"
#include "imaging/resample.h"

namespace tv::imaging {

// Kept in 8 bits a channel, as Tk shows it, not at the library's 16: half the memory
// for a wallpaper, and resampled by our own filter, which needs no copy of it.
struct Picture::Impl {
  Rgba pixels;  // one frame, never changed after decoding
  bool whole;   // at the file's own size
};

namespace {

using ImageList = std::unique_ptr<MagickCore::Image, detail::ImageListDeleter>;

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

// Width and height from a JPEG's frame header, or 0 x 0 when none is found.
DrawSize jpeg_size(std::string_view bytes) {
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

struct Decoded {
  Rgba pixels;
  bool whole = true;  // at the file's own size
};

// The formats of the tool's own pictures and of most wallpapers, read by their own
// libraries; no value for what only the image library reads.
std::optional<Decoded> decode_directly(const PictureFile& file, DrawSize largest,
                                       const std::string& shown_path) {
  if (file.format == "PNG") return Decoded{decode_png(file.bytes, shown_path), true};
  if (file.format == "JPEG") {
    std::optional<DecodedJpeg> jpeg = decode_jpeg(file.bytes, largest, shown_path);
    if (!jpeg) return std::nullopt;
    return Decoded{std::move(jpeg->pixels), jpeg->whole};
  }
  if (file.format == "ICO" || file.format == "CUR") {
    if (const auto entry = largest_png_icon_entry(file.bytes))
      return Decoded{decode_png(*entry, shown_path), true};
  }
  return std::nullopt;
}

MagickCore::Image* decode(const std::string& bytes, const std::string& coder,
                          const std::string& shown_path, DrawSize largest, bool& whole) {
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
  // picture, never below the size asked for.
  // Asked for a size above the picture's, the library would decode it enlarged.
  const DrawSize jpeg = coder == "JPEG" ? jpeg_size(bytes) : DrawSize{};
  if (largest.bounded() && jpeg.width >= largest.width && jpeg.height >= largest.height) {
    const std::string hint = std::to_string(largest.width) + "x" + std::to_string(largest.height);
    MagickCore::SetImageOption(info.get(), "jpeg:size", hint.c_str());
  }
  detail::ExceptionScope exception;
  ImageList list(MagickCore::BlobToImage(info.get(), bytes.data(), bytes.size(), exception.get()));
  if (!list || damaging(*exception.get())) {
    const std::string reason =
        list || exception.severity() ? exception.text() : "no picture in file";
    throw PictureError("cannot decode picture '" + shown_path + "': " + reason);
  }
  if (const std::string damage = image_damage(list.get()); !damage.empty())
    throw PictureError("cannot decode picture '" + shown_path + "': " + damage);
  MagickCore::Image* frame = nullptr;
  if (!list->next) {
    frame = list.release();  // one frame: kept as decoded, no copy
  } else {
    detail::ExceptionScope clone_exception;
    frame = MagickCore::CloneImage(largest_frame(list.get()), 0, 0, MagickCore::MagickTrue,
                                   clone_exception.get());
    if (!frame)
      throw PictureError("cannot decode picture '" + shown_path + "': " + clone_exception.text());
    frame->next = frame->previous = nullptr;
  }
  if (frame->colorspace == MagickCore::CMYKColorspace)
    MagickCore::TransformImageColorspace(frame, MagickCore::sRGBColorspace);
  whole = frame->columns == frame->magick_columns && frame->rows == frame->magick_rows;
  return frame;
}

Rgba export_rgba(const MagickCore::Image* image) {
  Rgba out;
  out.width = static_cast<int>(image->columns);
  out.height = static_cast<int>(image->rows);
  size_for_filling(out.data, static_cast<std::size_t>(out.width) * out.height * 4);
  detail::ExceptionScope exception;
  if (!MagickCore::ExportImagePixels(image, 0, 0, image->columns, image->rows, "RGBA",
                                     MagickCore::CharPixel, out.data.data(), exception.get()))
    throw PictureError("cannot convert picture to RGBA: " + exception.text());
  return out;
}

}  // namespace

int Picture::width() const { return impl_->pixels.width; }
bool Picture::whole() const { return impl_->whole; }
int Picture::height() const { return impl_->pixels.height; }

Rgba Picture::pixels() const { return impl_->pixels; }

Rgba Picture::resampled(int width, int height, Filter filter) const {
  return resample(impl_->pixels, width, height, filter);
}

Picture open_picture(const std::string& path) { return open_picture(path, DrawSize{}); }

Picture open_picture(const std::string& path, DrawSize largest) {
  const PictureFile file = read_picture_file(path);
  std::optional<Decoded> decoded = decode_directly(file, largest, path);
  if (!decoded) {
    detail::ensure_magick();
    decoded.emplace();
    const ImageList image(decode(file.bytes, file.format, path, largest, decoded->whole));
    decoded->pixels = export_rgba(image.get());
  }
  Rgba& pixels = decoded->pixels;
  if (largest.bounded() && !fits_twice(pixels.width, pixels.height, largest)) {
    const DrawSize kept = covering_size(pixels.width, pixels.height, largest);
    pixels = resample(pixels, kept.width, kept.height, Filter::lanczos);
    decoded->whole = false;
  }
  return Picture(
      std::make_shared<const Picture::Impl>(Picture::Impl{std::move(pixels), decoded->whole}));
}

void remove_picture_library_files() {
  if (detail::magick_started()) MagickCore::AsynchronousResourceComponentTerminus();
}

}  // namespace tv::imaging

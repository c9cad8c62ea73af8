#include "imaging/picture.h"

#include <optional>
#include <utility>

#include "imaging/icon_entries.h"
#include "imaging/image_library.h"
#include "imaging/jpeg_decode.h"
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

using library::Decoded;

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
  if (!decoded) decoded = library::decode(file.bytes, file.format, path, largest);
  Rgba& pixels = decoded->pixels;
  if (largest.bounded() && !fits_twice(pixels.width, pixels.height, largest)) {
    const DrawSize kept = covering_size(pixels.width, pixels.height, largest);
    pixels = resample(pixels, kept.width, kept.height, Filter::lanczos);
    decoded->whole = false;
  }
  return Picture(
      std::make_shared<const Picture::Impl>(Picture::Impl{std::move(pixels), decoded->whole}));
}

void remove_picture_library_files() { library::remove_files(); }

}  // namespace tv::imaging

#include "imaging/magick_support.h"

#include <atomic>
#include <mutex>

namespace tv::imaging::detail {
namespace {

std::atomic<bool> started{false};

// The library's limits, set here rather than trusted to the system's policy file
// (which may lower them further, never raise them). A picture beyond them fails at
// once as undecodable instead of spilling its pixels into a file of hundreds of
// megabytes and taking a minute to read: with no disk allowed, no pixel cache ever
// goes to a file. 256 MiB holds a decoded 24-megapixel photo with room to resample it
// (the library keeps 8 bytes a pixel); a wallpaper of a larger JPEG is decoded scaled
// down and never needs that much.
constexpr MagickCore::MagickSizeType kMemoryBytes = 256ull << 20;
constexpr MagickCore::MagickSizeType kPixels = kMemoryBytes / 8;
constexpr MagickCore::MagickSizeType kSide = 16384;

void set_limits() {
  using namespace MagickCore;
  SetMagickResourceLimit(MemoryResource, kMemoryBytes);
  SetMagickResourceLimit(MapResource, kMemoryBytes);
  SetMagickResourceLimit(DiskResource, 0);
  SetMagickResourceLimit(AreaResource, kPixels);
  SetMagickResourceLimit(WidthResource, kSide);
  SetMagickResourceLimit(HeightResource, kSide);
}

}  // namespace

void ensure_magick() {
  static std::once_flag once;
  std::call_once(once, [] {
    Magick::InitializeMagick(nullptr);
    set_limits();
    started = true;
  });
}

bool magick_started() { return started; }

std::string ExceptionScope::text() const {
  std::string text = info_->reason ? info_->reason : "unknown image library error";
  if (info_->description && *info_->description)
    text += std::string(" (") + info_->description + ")";
  return text;
}

}  // namespace tv::imaging::detail

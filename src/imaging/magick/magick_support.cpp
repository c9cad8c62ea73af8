#include "imaging/magick/magick_support.h"

#include <atomic>
#include <mutex>

#include "imaging/picture_limits.h"

namespace tv::imaging::detail {
namespace {

std::atomic<bool> started{false};

// The tool's picture limits, set here rather than trusted to the system's policy file
// (which may lower them further, never raise them). A picture beyond them fails at
// once as undecodable instead of spilling its pixels into a file of hundreds of
// megabytes and taking a minute to read: with no disk allowed, no pixel cache ever
// goes to a file.
constexpr MagickCore::MagickSizeType kMemoryBytes = kMaxPictureBytes;
constexpr MagickCore::MagickSizeType kPixels = kMaxPicturePixels;
constexpr MagickCore::MagickSizeType kSide = kMaxPictureSide;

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

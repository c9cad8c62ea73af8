#include "imaging/magick_support.h"

#include <mutex>

namespace tv::imaging::detail {

void ensure_magick() {
  static std::once_flag once;
  std::call_once(once, [] { Magick::InitializeMagick(nullptr); });
}

std::string ExceptionScope::text() const {
  std::string text = info_->reason ? info_->reason : "unknown image library error";
  if (info_->description && *info_->description)
    text += std::string(" (") + info_->description + ")";
  return text;
}

}  // namespace tv::imaging::detail

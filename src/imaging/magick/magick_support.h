#pragma once
// What the imaging files share about the image library itself; not for other layers.
#include <string>

#include "imaging/magick/magick_headers.h"

namespace tv::imaging::detail {

// Initialises the library once per process, with the resource limits the tool
// decodes within; every entry point calls it first.
void ensure_magick();
// Whether ensure_magick has run in this process.
bool magick_started();

// An ExceptionInfo that is destroyed with its scope.
class ExceptionScope {
 public:
  ExceptionScope() : info_(MagickCore::AcquireExceptionInfo()) {}
  ~ExceptionScope() { MagickCore::DestroyExceptionInfo(info_); }
  ExceptionScope(const ExceptionScope&) = delete;
  ExceptionScope& operator=(const ExceptionScope&) = delete;

  MagickCore::ExceptionInfo* get() const { return info_; }
  MagickCore::ExceptionType severity() const { return info_->severity; }
  // "reason (description)" as the library words it.
  std::string text() const;

 private:
  MagickCore::ExceptionInfo* info_;
};

// Deletes an image list when it goes out of scope unless released.
struct ImageListDeleter {
  void operator()(MagickCore::Image* image) const {
    if (image) MagickCore::DestroyImageList(image);
  }
};

}  // namespace tv::imaging::detail

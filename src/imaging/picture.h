#pragma once
// Picture files, decoded once and resampled as often as a window needs. The decoded
// picture is shared and never changed, so copies are cheap and any thread may
// resample it.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tv::imaging {

// The file could not be read as a picture: not a picture at all, a damaged one, or an
// unreadable file. The text is the image library's reason.
class PictureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Nothing exists at the picture's path.
class PictureFileMissing : public PictureError {
 public:
  using PictureError::PictureError;
};

enum class Filter {
  lanczos,  // sharpest; used for pictures drawn once
  bicubic,  // Catmull-Rom: sharp enough and cheaper, used while a window is resized
};

// The largest size a picture will be drawn at; 0 x 0 stands for no bound: the picture
// at its own size.
struct DrawSize {
  int width = 0;
  int height = 0;
  bool bounded() const { return width > 0 && height > 0; }
};

// What a picture drawn at `drawn` is kept for: the larger of it and the screen in each
// direction, so that a window that grows later is drawn from the same decoded copy.
inline DrawSize kept_draw_size(DrawSize drawn, DrawSize screen) {
  return {drawn.width > screen.width ? drawn.width : screen.width,
          drawn.height > screen.height ? drawn.height : screen.height};
}

// 8-bit RGBA pixels, rows top to bottom, no padding between rows.
struct Rgba {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> data;
};

class Picture {
 public:
  int width() const;
  int height() const;
  // The picture stretched to exactly `width` x `height` (the aspect ratio is not kept).
  Rgba resampled(int width, int height, Filter filter = Filter::lanczos) const;
  // The picture at the size it was kept at (its own size, unless opened for a
  // DrawSize and reduced).
  Rgba pixels() const;
  // Kept at the file's own size, not reduced for drawing.
  bool whole() const;

  struct Impl;
  explicit Picture(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}

 private:
  std::shared_ptr<const Impl> impl_;
};

// `path` is UTF-8. The format is told by the file's content, never by its name, and
// only picture formats are decoded (no script, document or text formats). For an icon
// file with several sizes, the largest is taken. Throws PictureFileMissing or
// PictureError.
Picture open_picture(const std::string& path);

// open_picture for drawing at `largest` at most, keeping no more pixels than full
// quality there needs: a JPEG is decoded scaled down (by 1/2, 1/4 or 1/8, and never
// below `largest`), and a picture still more than twice as wide or as high is reduced
// to the smallest size that covers `largest`. Opened this way, even a photograph far
// larger than the screen decodes within the library's limits.
Picture open_picture(const std::string& path, DrawSize largest);

// open_picture through a small cache of recently decoded pictures, so that scaling the
// same file again costs a resample and not a decode. A file changed on disk (other
// size or modification time) is decoded again.
Picture open_picture_cached(const std::string& path);
// The same for drawing at `largest` at most; a kept picture that serves a larger size
// serves this one too.
Picture open_picture_cached(const std::string& path, DrawSize largest);
void clear_picture_cache();

// Removes the temporary files the image library made and still holds. For an end of
// the process that runs no destructors (the tool ends with _Exit); harmless when the
// library was never used.
void remove_picture_library_files();

}  // namespace tv::imaging

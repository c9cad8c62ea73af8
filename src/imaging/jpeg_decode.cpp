#include "imaging/jpeg_decode.h"

#include <csetjmp>
#include <cstdio>

// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "base/memory.h"
#include "imaging/picture_limits.h"
#include "imaging/resample.h"

namespace tv::imaging {
namespace {

// What the library's error handler leaves for the C++ side. The library reports a
// fatal error by calling error_exit, which must not return: it jumps back to
// `decode_rows`, whose frame holds nothing that needs destroying.
struct Errors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX] = {};
  // A picture that ends early decodes half grey with only a warning; it counts as
  // damaged. The "extraneous bytes" warnings of many camera JPEGs do not.
  bool cut_off = false;
};

void on_error(j_common_ptr info) {
  Errors* errors = reinterpret_cast<Errors*>(info->err);
  errors->manager.format_message(info, errors->message);
  std::longjmp(errors->jump, 1);
}

void on_message(j_common_ptr info, int level) {
  Errors* errors = reinterpret_cast<Errors*>(info->err);
  if (level < 0 && errors->manager.msg_code == JWRN_JPEG_EOF) {
    errors->cut_off = true;
    errors->manager.format_message(info, errors->message);
  }
}

enum class Outcome { decoded, not_mine, failed, too_large };

struct Job {
  std::string_view bytes;
  DrawSize largest;
  DecodedJpeg* out;
  Errors errors;
  jpeg_decompress_struct info;
};

// Plain C control flow only: the library may jump back into this frame.
Outcome decode_rows(Job& job) {
  job.info.err = jpeg_std_error(&job.errors.manager);
  job.errors.manager.error_exit = on_error;
  job.errors.manager.emit_message = on_message;
  if (setjmp(job.errors.jump)) {
    jpeg_destroy_decompress(&job.info);
    return Outcome::failed;
  }
  jpeg_create_decompress(&job.info);
  jpeg_mem_src(&job.info, reinterpret_cast<const unsigned char*>(job.bytes.data()),
               static_cast<unsigned long>(job.bytes.size()));
  jpeg_read_header(&job.info, TRUE);
  if (job.info.jpeg_color_space == JCS_CMYK || job.info.jpeg_color_space == JCS_YCCK) {
    jpeg_destroy_decompress(&job.info);
    return Outcome::not_mine;
  }
  job.info.out_color_space = JCS_EXT_RGBA;
  job.info.scale_num = 1;
  job.info.scale_denom =
      scaled_decode_denominator(job.info.image_width, job.info.image_height, job.largest);
  jpeg_calc_output_dimensions(&job.info);
  const std::uint64_t width = job.info.output_width, height = job.info.output_height;
  if (!within_picture_limits(width, height)) {
    job.out->pixels.width = static_cast<int>(width);
    job.out->pixels.height = static_cast<int>(height);
    jpeg_destroy_decompress(&job.info);
    return Outcome::too_large;
  }
  Rgba& pixels = job.out->pixels;
  pixels.width = static_cast<int>(width);
  pixels.height = static_cast<int>(height);
  size_for_filling(pixels.data, width * height * 4);
  job.out->whole = job.info.scale_denom == 1;
  jpeg_start_decompress(&job.info);
  while (job.info.output_scanline < job.info.output_height) {
    JSAMPROW row = pixels.data.data() + std::size_t(job.info.output_scanline) * width * 4;
    jpeg_read_scanlines(&job.info, &row, 1);
  }
  jpeg_finish_decompress(&job.info);
  jpeg_destroy_decompress(&job.info);
  return job.errors.cut_off ? Outcome::failed : Outcome::decoded;
}

}  // namespace

std::optional<DecodedJpeg> decode_jpeg(std::string_view bytes, DrawSize largest,
                                       const std::string& shown_path) {
  DecodedJpeg decoded;
  Job job{bytes, largest, &decoded, {}, {}};
  switch (decode_rows(job)) {
    case Outcome::decoded:
      return decoded;
    case Outcome::not_mine:
      return std::nullopt;
    case Outcome::too_large:
      check_picture_limits(decoded.pixels.width, decoded.pixels.height, shown_path);
      break;
    case Outcome::failed:
      break;
  }
  throw PictureError("cannot decode picture '" + shown_path + "': " + job.errors.message);
}

}  // namespace tv::imaging

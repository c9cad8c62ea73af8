#include "themed/rounded_face.h"

#include <algorithm>
#include <cmath>

namespace tv::themed {

imaging::Rgba render_rounded_face(int width, int height, int corner_radius, Rgb face, Rgb outer) {
  imaging::Rgba out;
  out.width = std::max(width, 0);
  out.height = std::max(height, 0);
  out.data.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  const double radius =
      std::clamp(static_cast<double>(corner_radius), 0.0, std::min(out.width, out.height) / 2.0);
  const double half_w = out.width / 2.0, half_h = out.height / 2.0;
  // The distance below gives every pixel off the four corner squares (a pixel more
  // than the radius on each side) a coverage of exactly 1, so those take the face as
  // they are, and only the corners are worked out.
  const Rgb inside = mix(outer, face, 1.0);
  unsigned char* p = out.data.data();
  for (int y = 0; y < out.height; ++y) {
    const double from_middle_y = std::abs(y + 0.5 - half_h);
    const bool corner_row = from_middle_y > half_h - radius - 1;
    for (int x = 0; x < out.width; ++x, p += 4) {
      const double from_middle_x = std::abs(x + 0.5 - half_w);
      Rgb c = inside;
      if (corner_row && from_middle_x > half_w - radius - 1) {
        // Signed distance from the pixel's centre to the rounded outline (negative
        // inside); half a pixel either side of the outline is blended.
        const double qx = from_middle_x - (half_w - radius);
        const double qy = from_middle_y - (half_h - radius);
        const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
        const double distance = outside + std::min(std::max(qx, qy), 0.0) - radius;
        const double coverage = std::clamp(0.5 - distance, 0.0, 1.0);
        c = mix(outer, face, coverage);
      }
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = 255;
    }
  }
  return out;
}

}  // namespace tv::themed

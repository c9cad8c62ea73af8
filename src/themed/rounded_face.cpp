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
  unsigned char* p = out.data.data();
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x, p += 4) {
      // Signed distance from the pixel's centre to the rounded outline (negative
      // inside); half a pixel either side of the outline is blended.
      const double qx = std::abs(x + 0.5 - half_w) - (half_w - radius);
      const double qy = std::abs(y + 0.5 - half_h) - (half_h - radius);
      // Off the corners one of the two is 0, and hypot would give the other exactly,
      // at the cost of the whole face's worth of square roots.
      const double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
      const double outside = ox > 0.0 && oy > 0.0 ? std::hypot(ox, oy) : ox + oy;
      const double distance = outside + std::min(std::max(qx, qy), 0.0) - radius;
      const double coverage = std::clamp(0.5 - distance, 0.0, 1.0);
      const Rgb c = mix(outer, face, coverage);
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = 255;
    }
  }
  return out;
}

}  // namespace tv::themed

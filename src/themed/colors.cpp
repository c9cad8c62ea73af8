/*
 * Turns Tk colours into 8-bit RGB and back into hex, and blends them; hover_shade builds on mix.
 */
#include "themed/colors.h"

#include <cmath>
#include <cstdio>

namespace tv::themed {

Rgb parse_color(tk::Interp& interp, const std::string& color) {
  const auto parts = interp.call({"winfo", "rgb", ".", color}).elements();
  // winfo rgb gives 16-bit channels; the shift keeps the high byte, so 65535 becomes 255.
  auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(parts.at(i).to_int() >> 8); };
  return Rgb{byte(0), byte(1), byte(2)};
}

std::string to_hex(Rgb color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", color.r, color.g, color.b);
  return text;
}

Rgb mix(Rgb from, Rgb to, double amount) {
  auto channel = [&](std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * amount));
  };
  return Rgb{channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b)};
}

Rgb hover_shade(Rgb face) {
  // Relative luminance by the sRGB weights, on 0..255.
  const double luminance = 0.2126 * face.r + 0.7152 * face.g + 0.0722 * face.b;
  // For white, luminance 255 moves 10% towards black: 255 - 25.5 = 229.5, which lround makes 230
  // (#e6e6e6).
  return luminance > 110 ? mix(face, Rgb{0, 0, 0}, 0.10) : mix(face, Rgb{255, 255, 255}, 0.18);
}

}  // namespace tv::themed

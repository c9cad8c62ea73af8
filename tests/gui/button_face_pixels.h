#pragma once
// What a themed button paints, read from the picture of its face (the first item of
// its canvas, the face or the hover face as the pointer has it) as the screen shows it.
#include <string>
#include <vector>

#include "support/tk_harness.h"

namespace tv::test {

using Rgb8 = std::vector<int>;  // red, green, blue, 0 to 255

inline Rgb8 photo_pixel(const std::string& photo, int x, int y) {
  Rgb8 rgb;
  for (const auto& v : interp().call({photo, "get", x, y}).elements())
    rgb.push_back(static_cast<int>(v.to_int()));
  return rgb;
}

// A colour as Tk reads it ("#09ff00", "white").
inline Rgb8 rgb_of(const std::string& color) {
  Rgb8 rgb;
  for (const auto& v : interp().call({"winfo", "rgb", ".", color}).elements())
    rgb.push_back(static_cast<int>(v.to_int() / 257));
  return rgb;
}

inline std::string face_photo_of(const std::string& button) {
  const auto items = interp().call({button, "find", "all"}).elements();
  return items.empty() ? "" : interp().call({button, "itemcget", items[0], "-image"}).str();
}

// The four corners of the face the button shows: where what it stands on shows through.
inline std::vector<Rgb8> face_corners(const std::string& button) {
  const std::string photo = face_photo_of(button);
  const int w = static_cast<int>(interp().call({"image", "width", photo}).to_int());
  const int h = static_cast<int>(interp().call({"image", "height", photo}).to_int());
  return {photo_pixel(photo, 0, 0), photo_pixel(photo, w - 1, 0), photo_pixel(photo, 0, h - 1),
          photo_pixel(photo, w - 1, h - 1)};
}

inline Rgb8 face_centre(const std::string& button) {
  const std::string photo = face_photo_of(button);
  return photo_pixel(photo, static_cast<int>(interp().call({"image", "width", photo}).to_int()) / 2,
                     static_cast<int>(interp().call({"image", "height", photo}).to_int()) / 2);
}

}  // namespace tv::test

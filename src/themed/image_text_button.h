#pragma once
// The image-and-text button: a picture above a text on a rounded face, drawn on its
// own canvas. The face sits on an outer colour (what shows around the rounding, meant
// to match whatever the button stands on); the face changes to the hover colour while
// the pointer is over the button. A click (press and release over the button) runs
// the command.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "themed/scalable_image.h"
#include "tk/interp.h"
#include "tk/widget.h"

namespace tv::themed {

struct Font {
  std::string family;
  int pixels = 13;  // pixel size, like every other measure of the layer
};

// The layer's defaults, for buttons that do not set their own.
inline constexpr int kDefaultButtonWidth = 140;  // minimum; the button grows to its content
inline constexpr int kDefaultButtonHeight = 32;  // minimum; likewise
inline constexpr int kDefaultCornerRadius = 10;
inline constexpr const char* kDefaultFaceColor = "#ffffff";
inline constexpr const char* kDefaultTextColor = "#1f1f1f";
// No default hover colour as such: without one the hover colour is a shade of the face
// (hover_shade in themed/colors.h), so it suits any face colour.

struct ButtonOptions {
  std::string text;
  std::optional<ScalableImage> image;      // drawn above the text
  std::optional<std::string> face_color;   // default kDefaultFaceColor
  std::optional<std::string> outer_color;  // default: the parent's background colour
  std::optional<std::string> hover_color;  // default: a shade of the face colour
  std::string text_color = kDefaultTextColor;
  Font font{"TkDefaultFont", 13};
  int width = kDefaultButtonWidth;
  int height = kDefaultButtonHeight;
  int corner_radius = kDefaultCornerRadius;
  std::function<void()> command;
};

class ImageTextButton {
 public:
  ImageTextButton() = default;
  // Creates the button as a new child of `parent`; the caller places it (grid, pack).
  ImageTextButton(tk::Interp& interp, const std::string& parent, ButtonOptions options);

  const tk::Widget& widget() const;
  const std::string& path() const { return widget().path(); }
  bool exists() const;

  std::string face_color() const;
  std::string outer_color() const;
  std::string hover_color() const;
  std::string text() const;
  // The button's size on screen (its content may have made it larger than asked).
  int width() const;
  int height() const;

  // Both take any colour Tk accepts; a colour Tk rejects throws tk::TclError and
  // changes nothing.
  void set_face_color(const std::string& color);
  void set_outer_color(const std::string& color);

  // Runs the command, as a click does.
  void invoke() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace tv::themed

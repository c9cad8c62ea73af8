#include "themed/image_text_button.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "imaging/photo.h"
#include "themed/colors.h"
#include "themed/destroy_hook.h"
#include "themed/rounded_face.h"

namespace tv::themed {
namespace {

// Space kept between the content and the edge of the face: enough to clear the
// rounding beside a text; a picture alone may come close to the edge (tool-bar icons).
constexpr int kPadX = 10;
constexpr int kPadYWithText = 6;
constexpr int kPadYPictureOnly = 1;
constexpr int kPictureTextGap = 6;

tk::Obj font_description(const Font& font) {
  // A negative size is a pixel size for Tk.
  return tk::Obj(std::vector<tk::Obj>{tk::Obj(font.family), tk::Obj(-std::abs(font.pixels))});
}

struct TextSize {
  int width = 0;
  int height = 0;
};

TextSize measure_text(tk::Interp& interp, const tk::Obj& font, const std::string& text) {
  if (text.empty()) return {};
  const int line_height =
      static_cast<int>(interp.call({"font", "metrics", font, "-linespace"}).to_int());
  TextSize size;
  std::istringstream lines(text);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    size.width = std::max(size.width,
                          static_cast<int>(interp.call({"font", "measure", font, line}).to_int()));
  }
  size.height = std::max(count, 1) * line_height;
  return size;
}

// What the button stands on: the parent's background, where the parent has one.
std::string parent_background(tk::Interp& interp, const std::string& parent) {
  try {
    return interp.call({parent, "cget", "-background"}).str();
  } catch (const tk::TclError&) {
    return kDefaultFaceColor;  // a themed (ttk) parent keeps its colour in a style
  }
}

}  // namespace

struct ImageTextButton::State {
  tk::Interp* interp = nullptr;
  tk::Widget canvas;
  std::string text;
  std::function<void()> command;
  int width = 0, height = 0, corner_radius = 0;

  std::string face_color, outer_color;
  std::optional<std::string> fixed_hover_color;  // given by the creator
  Rgb face{}, outer{}, hover{};

  std::string face_photo, hover_photo, picture_photo;
  std::string face_item;
  bool pointer_inside = false;
  bool destroyed = false;

  void render_faces() {
    imaging::put_photo(*interp, face_photo,
                       render_rounded_face(width, height, corner_radius, face, outer));
    imaging::put_photo(*interp, hover_photo,
                       render_rounded_face(width, height, corner_radius, hover, outer));
  }
  void show_face() {
    canvas("itemconfigure", face_item, "-image", pointer_inside ? hover_photo : face_photo);
  }
  void run_command() {
    std::function<void()> fn = command;  // the command may destroy this button
    if (fn) fn();
  }
  void free_photos() {
    if (destroyed) return;
    destroyed = true;
    for (const std::string* photo : {&face_photo, &hover_photo, &picture_photo})
      if (!photo->empty()) imaging::delete_photo(*interp, *photo);
  }
};

namespace {

// The colours, each checked before anything is created.
void take_colors(ImageTextButton::State& s, const std::string& parent,
                 const ButtonOptions& options) {
  tk::Interp& interp = *s.interp;
  s.face_color = options.face_color.value_or(kDefaultFaceColor);
  s.outer_color = options.outer_color.value_or(parent_background(interp, parent));
  s.fixed_hover_color = options.hover_color;
  s.face = parse_color(interp, s.face_color);
  s.outer = parse_color(interp, s.outer_color);
  s.hover = s.fixed_hover_color ? parse_color(interp, *s.fixed_hover_color) : hover_shade(s.face);
  parse_color(interp, options.text_color);
}

// Where the picture and the text stand on the face.
struct ContentPlace {
  int top = 0;
  int picture_height = 0;
  int gap = 0;  // between the picture and the text
};

// Sizes the face to its content, never below the size asked for.
ContentPlace measure(ImageTextButton::State& s, const ButtonOptions& options, const tk::Obj& font) {
  const TextSize text_size = measure_text(*s.interp, font, s.text);
  const int picture_w = options.image ? options.image->width() : 0;
  const int picture_h = options.image ? options.image->height() : 0;
  const int gap = options.image && !s.text.empty() ? kPictureTextGap : 0;
  const int content_w = std::max(picture_w, text_size.width);
  const int content_h = picture_h + gap + text_size.height;
  const int pad_y = s.text.empty() ? kPadYPictureOnly : kPadYWithText;
  s.width = std::max(options.width, content_w + 2 * kPadX);
  s.height = std::max(options.height, content_h + 2 * pad_y);
  return {(s.height - content_h) / 2, picture_h, gap};
}

void create_canvas(const std::shared_ptr<ImageTextButton::State>& state,
                   const std::string& parent) {
  ImageTextButton::State& s = *state;
  tk::Interp& interp = *s.interp;
  s.canvas = tk::Widget::create(interp, "canvas", parent,
                                {"-width", s.width, "-height", s.height, "-borderwidth", 0,
                                 "-highlightthickness", 0, "-background", s.outer_color},
                                "button");
  // The hand shows only under the pointer, and the first cursor costs a theme's files:
  // it is set when idle, after a window being built has been shown.
  interp.call({"after", "idle",
               tk::Obj(std::vector<tk::Obj>{
                   "catch", tk::Obj(std::vector<tk::Obj>{s.canvas.path(), "configure", "-cursor",
                                                         "hand2"})})});
  run_when_destroyed(interp, s.canvas.path(), [state] { state->free_photos(); });
}

void draw_content(ImageTextButton::State& s, const ButtonOptions& options, const tk::Obj& font,
                  const ContentPlace& place) {
  tk::Interp& interp = *s.interp;
  s.face_photo = interp.call({"image", "create", "photo"}).str();
  s.hover_photo = interp.call({"image", "create", "photo"}).str();
  s.render_faces();
  s.face_item = s.canvas("create", "image", 0, 0, "-anchor", "nw", "-image", s.face_photo).str();

  if (options.image) {
    s.picture_photo = options.image->render(interp);
    s.canvas("create", "image", s.width / 2, place.top, "-anchor", "n", "-image", s.picture_photo);
  }
  if (!s.text.empty()) {
    s.canvas("create", "text", s.width / 2, place.top + place.picture_height + place.gap, "-anchor",
             "n", "-text", s.text, "-font", font, "-fill", options.text_color, "-justify",
             "center");
  }
}

void bind_pointer(const std::shared_ptr<ImageTextButton::State>& state) {
  tk::Widget& canvas = state->canvas;
  canvas.bind("<Enter>", [state](const std::vector<tk::Obj>&) {
    state->pointer_inside = true;
    state->show_face();
    return tk::Obj();
  });
  canvas.bind("<Leave>", [state](const std::vector<tk::Obj>&) {
    state->pointer_inside = false;
    state->show_face();
    return tk::Obj();
  });
  // A click counts when the button is released over the button it was pressed on
  // (Tk sends the release to the window that took the press).
  canvas.bind("<ButtonRelease-1>",
              [state](const std::vector<tk::Obj>& args) {
                auto keep = state;
                const long long x = args.at(0).to_int(), y = args.at(1).to_int();
                if (x >= 0 && y >= 0 && x < keep->width && y < keep->height) keep->run_command();
                return tk::Obj();
              },
              {"%x", "%y"});
}

}  // namespace

ImageTextButton::ImageTextButton(tk::Interp& interp, const std::string& parent,
                                 ButtonOptions options)
    : state_(std::make_shared<State>()) {
  State& s = *state_;
  s.interp = &interp;
  s.text = options.text;
  s.command = std::move(options.command);
  s.corner_radius = options.corner_radius;
  take_colors(s, parent, options);
  const tk::Obj font = font_description(options.font);
  const ContentPlace place = measure(s, options, font);
  create_canvas(state_, parent);
  try {
    draw_content(s, options, font, place);
    bind_pointer(state_);
  } catch (...) {
    s.canvas.destroy();  // no half-built button is left behind; the hook frees its photos
    throw;
  }
}

const tk::Widget& ImageTextButton::widget() const { return state_->canvas; }
bool ImageTextButton::exists() const { return state_ && state_->canvas.exists(); }
std::string ImageTextButton::face_color() const { return state_->face_color; }
std::string ImageTextButton::outer_color() const { return state_->outer_color; }
std::string ImageTextButton::hover_color() const {
  return state_->fixed_hover_color.value_or(to_hex(state_->hover));
}
std::string ImageTextButton::text() const { return state_->text; }
int ImageTextButton::width() const { return state_->width; }
int ImageTextButton::height() const { return state_->height; }

void ImageTextButton::set_face_color(const std::string& color) {
  State& s = *state_;
  const Rgb face = parse_color(*s.interp, color);
  const bool same = face == s.face;
  s.face = face;
  s.face_color = color;
  if (!s.fixed_hover_color) s.hover = hover_shade(face);
  // The same colour by another name draws the same faces (the main window sets its
  // colour again at each size change).
  if (!same) s.render_faces();
}

void ImageTextButton::set_outer_color(const std::string& color) {
  State& s = *state_;
  const Rgb outer = parse_color(*s.interp, color);
  s.canvas.configure({"-background", color});
  const bool same = outer == s.outer;
  s.outer = outer;
  s.outer_color = color;
  if (!same) s.render_faces();
}

void ImageTextButton::invoke() const {
  auto keep = state_;
  keep->run_command();
}

}  // namespace tv::themed

/*
 * Builds each about box: a toplevel, a fixed 230 x 230 frame holding the scaled program icon, and
 * the scrolling credits. Each box gets its own EasterEgg, which shares the room, the question lock
 * and the observer held by AboutBoxes. The toplevel's <Destroy> binding and the label's <Button-1>
 * binding each hold the egg by shared pointer, so it lives as long as either binding. The
 * destructor closes the shared room so that running workers stop.
 */
#include "dialogs/about_window.h"

#include <utility>
#include <vector>

#include "core/logic/globals.h"
#include "core/pictures.h"
#include "core/rolling_text.h"
#include "dialogs/logic/about_text.h"
#include "imaging/window_icon.h"
#include "tk/widget.h"

namespace tv::dialogs {

using tk::Obj;

AboutBoxes::AboutBoxes(tk::Interp& interp, AboutHost& host, dialogs::EasterEggTimings timings)
    : interp_(interp),
      host_(host),
      timings_(std::move(timings)),
      room_(std::make_shared<dialogs::BoxRoom>(timings_.open_box_bound)) {}

// Closing the room makes waiting take() calls return false and should_stop true, so workers end at
// their next step without being joined.
AboutBoxes::~AboutBoxes() { room_->close(); }

AboutBox AboutBoxes::about_window() {
  tk::Interp& tcl = interp_;
  const core::Textures& textures = host_.textures();
  AboutBox box;
  const tk::Widget about =
      tk::Widget::create(tcl, "toplevel", host_.main_window_path(), {}, "about");
  box.about = about.path();

  // Made first, so that whatever the box shows is freed with it however far the
  // building gets.
  auto egg = std::make_shared<EasterEgg>();
  egg->tcl = &tcl;
  egg->about = about.path();
  egg->picture = textures.tomevault;
  egg->timings = timings_;
  egg->room = room_;
  egg->question_turn = question_turn_;
  // The observer and timings are copied now, so a later on_animation_end reaches only boxes built
  // after it.
  egg->observer = observer_;
  about.bind("<Destroy>",
             [egg](const std::vector<Obj>& args) {
               // The toplevel's binding also sees its children go.
               if (!args.empty() && args[0].str() == egg->about) about_destroyed(*egg);
               return Obj();
             },
             {"%W"});

  tcl.call({"wm", "title", about.path(), "關於"});
  tcl.call({"wm", "geometry", about.path(), "480x320"});
  imaging::set_window_icon(tcl, about.path(), textures.about_icon);
  tcl.call({"wm", "resizable", about.path(), 0, 0});

  const std::vector<std::string> line_list =
      dialogs::split_lines(dialogs::about_text(core::version));

  const tk::Widget label_frame = tk::Widget::create(tcl, "frame", about.path(),
                                                    {"-width", 230, "-height", 230}, "label_frame");
  box.label_frame = label_frame.path();
  tcl.call({"pack", label_frame.path(), "-side", "left"});
  // Turning propagation off keeps the frame at 230 x 230 whatever size the label asks for.
  tcl.call({"pack", "propagate", label_frame.path(), 0});

  // Stored as shown_photo so the first frame's update_image frees it, or about_destroyed does if
  // no frame ever comes.
  egg->shown_photo = core::resize_picture(tcl, textures.tomevault, 230, 230);
  const tk::Widget label =
      tk::Widget::create(tcl, "label", label_frame.path(), {"-image", egg->shown_photo}, "label");
  box.label = label.path();
  egg->label = label.path();
  tcl.call({"pack", label.path(), "-side", "right"});

  core::RollingTextSettings settings;
  settings.height = 500;
  settings.font = core::RollingFont{"Arial", 10};
  const core::DynamicRollingText rolling(about, line_list, settings);
  box.rolling = rolling.path();
  tcl.call({"pack", rolling.path(), "-side", "right", "-anchor", "center"});

  // Bound last: if building stopped earlier on a missing icon file, the picture never starts an
  // animation.
  label.bind("<Button-1>", [egg](const std::vector<Obj>&) {
    label_easter_egg(egg);
    return Obj();
  });
  return box;
}

}  // namespace tv::dialogs

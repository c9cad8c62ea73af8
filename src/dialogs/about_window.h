#pragma once
// The about box: the program icon large on the left, the product name, version and
// credits scrolling upward on the right. A click on the icon plays its hidden
// animation (dialogs/about_animation.h). Every about box is independent of the others;
// several may be open at once, and none blocks or grabs the main window.
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "core/logic/txe.h"
#include "dialogs/about_animation.h"
#include "dialogs/about_host.h"
#include "dialogs/logic/box_room.h"
#include "dialogs/logic/easter_egg_plan.h"
#include "tk/interp.h"

namespace tv::dialogs {

// The paths of one about box's widgets.
struct AboutBox {
  std::string about;        // the toplevel
  std::string label_frame;  // the picture's fixed 230 x 230 frame
  std::string label;        // the picture
  std::string rolling;      // the scrolling text's canvas
};

class AboutBoxes {
 public:
  AboutBoxes(tk::Interp& interp, AboutHost& host, dialogs::EasterEggTimings timings = {});
  // The animations still running stop at their next step and are not waited for: a
  // burst may be waiting for a box to close, and the tool's end must not wait with it.
  ~AboutBoxes();
  AboutBoxes(const AboutBoxes&) = delete;
  AboutBoxes& operator=(const AboutBoxes&) = delete;

  // Builds and shows one new about box. A missing icon file ends the building at that
  // step (what was built stays on screen) and passes the error on. GUI thread.
  AboutBox about_window();

  // Told on the animation's own thread when an animation has ended; for tests.
  void on_animation_end(std::function<void(const EasterEggEnd&)> observer) {
    observer_ = std::move(observer);
  }
  // The room the burst boxes of every about box share.
  const dialogs::BoxRoom& box_room() const { return *room_; }

 private:
  tk::Interp& interp_;
  AboutHost& host_;
  dialogs::EasterEggTimings timings_;
  std::shared_ptr<dialogs::BoxRoom> room_;
  std::shared_ptr<std::mutex> question_turn_ = std::make_shared<std::mutex>();
  std::function<void(const EasterEggEnd&)> observer_;
};

}  // namespace tv::dialogs

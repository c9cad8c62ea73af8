#pragma once
// The about box's hidden animation. A click on the picture starts a worker that
// shrinks the picture to a dot and grows it back, frame by frame, then asks whether to
// go on; on "yes" the picture vanishes, rainbow strips are added and a burst of
// self-closing boxes follows. The worker never calls Tcl: frames, the question and the
// boxes are handed to the GUI thread, and only the question and the cycles' two boxes
// are waited for, by the worker.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "dialogs/logic/box_room.h"
#include "dialogs/logic/easter_egg_plan.h"
#include "tk/interp.h"

namespace tv::dialogs {

// How an animation ended.
struct EasterEggEnd {
  enum class Outcome {
    about_closed,    // the about box went before the question was answered
    picture_failed,  // a frame could not be scaled
    answered_no,
    burst_done,
    stopped,  // the tool is going away
  };
  Outcome outcome = Outcome::stopped;
  int frames_handed = 0;
  bool asked = false;
  int boxes_handed = 0;  // burst boxes handed to the GUI thread
};

// One about box's animation: what its worker and the GUI thread share.
struct EasterEgg {
  tk::Interp* tcl = nullptr;
  std::string about;
  std::string label;
  std::string picture;  // the program icon's file, scaled anew for every frame
  dialogs::EasterEggTimings timings;
  std::shared_ptr<dialogs::BoxRoom> room;
  // Held by the worker whose question shows. Tk's question boxes wait on one shared
  // variable, so a second one shown inside the first's wait would take the first's
  // answer as its own: the questions of several about boxes take turns.
  std::shared_ptr<std::mutex> question_turn;
  std::function<void(const EasterEggEnd&)> observer;

  // Set while an animation runs and after one that ended with "no"; cleared together
  // with the hiding of the picture, so no press can come between the two.
  std::atomic<bool> easter_egg_started{false};
  // Set by the GUI thread when the about box is destroyed.
  std::atomic<bool> about_closed{false};
  // The photo the label shows now; GUI thread only.
  std::string shown_photo;
};

// The press of the left button on the picture (GUI thread): the diagnostic line, and
// the worker unless one has run already.
void label_easter_egg(const std::shared_ptr<EasterEgg>& egg);

// The worker's body.
void become_small_and_big(const std::shared_ptr<EasterEgg>& egg);

// The about box is gone (GUI thread, from its <Destroy>): the worker stops before its
// next frame or question, and the photo shown is freed.
void about_destroyed(EasterEgg& egg);

}  // namespace tv::dialogs

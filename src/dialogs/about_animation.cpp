#include "dialogs/about_animation.h"

#include <chrono>
#include <optional>
#include <random>
#include <system_error>
#include <thread>
#include <utility>

#include "base/background_thread.h"
#include "base/diagnostics.h"
#include "core/orbextra.h"
#include "core/rolling_text.h"
#include "imaging/photo.h"
#include "imaging/picture.h"
#include "tk/dialogs.h"
#include "tk/gui_thread.h"
#include "tk/widget.h"

namespace tv::dialogs {
namespace {

using Outcome = EasterEggEnd::Outcome;

// The worker's way out at any step: the tool is going away.
struct Stopped {};

bool should_stop(const EasterEgg& egg) { return egg.room->closed(); }

// GUI thread: shows one frame and frees the one it replaces.
void update_image(EasterEgg& egg, const imaging::Rgba& p) {
  tk::Interp& tcl = *egg.tcl;
  const std::string photo = imaging::create_photo(tcl, p);
  tcl.call({egg.label, "configure", "-image", photo});
  const std::string replaced = std::exchange(egg.shown_photo, photo);
  if (!replaced.empty()) imaging::delete_photo(tcl, replaced);
}

// The picture loops. An outcome when the about box went meanwhile or a frame could
// not be scaled: the animation ends there, the last frame shown stays.
std::optional<Outcome> play_picture_loops(const std::shared_ptr<EasterEgg>& egg,
                                          EasterEggEnd& end) {
  for (const dialogs::PictureLoop& loop : egg->timings.loops) {
    for (const int size : dialogs::frame_sizes(loop)) {
      if (should_stop(*egg)) throw Stopped{};
      if (egg->about_closed) return Outcome::about_closed;
      auto frame = std::make_shared<imaging::Rgba>();
      try {
        *frame = imaging::open_picture_cached(egg->picture)
                     .resampled(size, size, imaging::Filter::lanczos);
      } catch (const imaging::PictureError& e) {
        diag::error(e.what());
        return Outcome::picture_failed;
      }
      // Not waited for: the frames queue up in order on the GUI thread.
      const bool queued =
          tk::post_for_widget(*egg->tcl, egg->label, [egg, frame] { update_image(*egg, *frame); });
      if (!queued) throw Stopped{};
      ++end.frames_handed;
      if (loop.pause.count() > 0) std::this_thread::sleep_for(loop.pause);
    }
  }
  return std::nullopt;
}

// The question, on the GUI thread; the worker waits for the answer. On "yes" the same
// step clears the flag and hides the picture. No value when the about box is gone.
std::optional<bool> ask_to_go_on(EasterEgg& egg) {
  return tk::post_and_wait([&egg]() -> std::optional<bool> {
    tk::Interp& tcl = *egg.tcl;
    if (!tcl.widget_exists(egg.about)) return std::nullopt;
    const bool yes = tk::ask_yes_no(tcl, dialogs::kQuestionTitle, dialogs::kQuestion, egg.about);
    // Closing the about box also closes its question, which then says "no".
    if (!tcl.widget_exists(egg.about)) return std::nullopt;
    tk::focus_window(tcl, egg.about);
    if (yes) {
      egg.easter_egg_started = false;
      tcl.call({"pack", "forget", egg.label});
    }
    return yes;
  });
}

// A place in the room, or the end of the worker.
void take_place(EasterEgg& egg) {
  if (!egg.room->take()) throw Stopped{};
}

// One of a cycle's boxes, waited for.
void show_cycle_box(EasterEgg& egg, const char* message, const char* title, const char* type,
                    EasterEggEnd& end) {
  take_place(egg);
  ++end.boxes_handed;
  try {
    core::orb_message_with_timeout(*egg.tcl, message, title, type,
                                   egg.timings.cycle_box_timeout_ms);
  } catch (...) {
    egg.room->give_back();
    throw;
  }
  egg.room->give_back();
}

// One random box, not waited for; its place is given back when it closes.
void eee(EasterEgg& egg, std::mt19937& rng, EasterEggEnd& end) {
  take_place(egg);
  const dialogs::RandomBox box = dialogs::random_box(rng, egg.timings);
  std::shared_ptr<dialogs::BoxRoom> room = egg.room;
  try {
    core::orb_message_with_timeout_no_wait(*egg.tcl, box.message, box.title, box.type,
                                           box.timeout_ms, [room] { room->give_back(); });
  } catch (...) {
    room->give_back();
    throw;
  }
  ++end.boxes_handed;
}

// The burst's boxes belong to no about box: it runs to its end when the box closes.
void burst(EasterEgg& egg, EasterEggEnd& end) {
  std::mt19937 rng(std::random_device{}());
  for (int cycle = 0; cycle < egg.timings.cycles; ++cycle) {
    show_cycle_box(egg, dialogs::kCycleWarning, dialogs::kCycleWarningTitle, "warning", end);
    show_cycle_box(egg, dialogs::kCycleError, dialogs::kCycleErrorTitle, "error", end);
    for (int i = 0; i < egg.timings.random_boxes_per_cycle; ++i)
      eee(egg, rng, end);
  }
}

Outcome run(const std::shared_ptr<EasterEgg>& egg, EasterEggEnd& end) {
  if (const std::optional<Outcome> cut_short = play_picture_loops(egg, end)) return *cut_short;
  if (should_stop(*egg)) throw Stopped{};
  if (egg->about_closed) return Outcome::about_closed;

  std::optional<bool> yes;
  {
    std::lock_guard turn(*egg->question_turn);
    // The about box may have gone while another box's question was answered.
    if (should_stop(*egg)) throw Stopped{};
    if (egg->about_closed) return Outcome::about_closed;
    end.asked = true;
    yes = ask_to_go_on(*egg);
  }
  if (!yes) return Outcome::about_closed;
  if (!*yes) return Outcome::answered_no;

  const tk::Widget about(*egg->tcl, egg->about);
  core::super_weird_dynamic_text(about, dialogs::kFirstStrips);
  core::super_weird_dynamic_text(about, dialogs::kSecondStrips);
  burst(*egg, end);
  return Outcome::burst_done;
}

}  // namespace

void label_easter_egg(const std::shared_ptr<EasterEgg>& egg) {
  diag::line("[?\?\?]!!!!!!!!!!!!!!!!!!!!");
  if (egg->easter_egg_started) return;
  try {
    BackgroundThread worker([egg] { become_small_and_big(egg); });
    worker.start();
  } catch (const std::system_error& e) {
    // No thread to be had: nothing started, so a later press may try again.
    diag::error(e.what());
    return;
  }
  egg->easter_egg_started = true;
}

void become_small_and_big(const std::shared_ptr<EasterEgg>& egg) {
  EasterEggEnd end;
  try {
    end.outcome = run(egg, end);
  } catch (const Stopped&) {
    end.outcome = Outcome::stopped;
  } catch (const tk::GuiThreadClosed&) {
    end.outcome = Outcome::stopped;
  } catch (const std::exception& e) {
    // The tool ended under a waiting box, or a box failed in a way its own code does
    // not report: the animation ends, the tool goes on.
    diag::error(e.what());
    end.outcome = Outcome::stopped;
  }
  if (egg->observer) egg->observer(end);
}

void about_destroyed(EasterEgg& egg) {
  egg.about_closed = true;
  if (!egg.shown_photo.empty()) imaging::delete_photo(*egg.tcl, std::exchange(egg.shown_photo, ""));
}

}  // namespace tv::dialogs

#pragma once
// What the file and folder chooser answerers share: a timer that finds Tk's own
// chooser dialog (on X11 a Tcl dialog, named the same under whichever window it
// belongs to), records each opening with where it stood, and answers it as a user
// would from the next tick on, once the dialog waits. Tk's own warnings over the
// dialog are pressed away too; a BoxAnswerer beside it may see them first. The same
// timer closes the asking window under its chooser (ChooserWindowCloser).
#include <tcl.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "support/tk_harness.h"

namespace tv::test {

// One opening of a chooser as it was first seen.
struct ChooserOpening : Stacking {
  std::string path;  // the dialog: ".__tk_choosedir" for the root's, ".w.__tk_choosedir" for w's
  std::string title;
};

template <class Opening>
class ChooserAnswerer {
 public:
  ChooserAnswerer(const ChooserAnswerer&) = delete;
  ChooserAnswerer& operator=(const ChooserAnswerer&) = delete;

  const std::deque<Opening>& openings() const { return openings_; }

 protected:
  // `dialog_name`: the last part of the dialog's path. Each opening takes the next
  // answer: a path, or no value to cancel. Further openings are cancelled.
  ChooserAnswerer(std::string dialog_name, std::deque<std::optional<std::string>> answers,
                  int delay_ms)
      : name_(std::move(dialog_name)), answers_(std::move(answers)), delay_ms_(delay_ms) {
    timer_ = Tcl_CreateTimerHandler(delay_ms_, &ChooserAnswerer::tick, this);
  }
  virtual ~ChooserAnswerer() {
    if (timer_) Tcl_DeleteTimerHandler(timer_);
  }

  // What this kind of chooser records of an opening beyond its path, title and place.
  virtual void record(const std::string& /*dialog*/, Opening& /*opening*/) {}
  // Gives `dialog` the answer and presses its OK.
  virtual void answer(const std::string& dialog, const std::string& path) = 0;

 private:
  static void tick(ClientData self) {
    auto* answerer = static_cast<ChooserAnswerer*>(self);
    answerer->timer_ = nullptr;
    answerer->check();
    answerer->timer_ = Tcl_CreateTimerHandler(answerer->delay_ms_, &ChooserAnswerer::tick, self);
  }

  void check() {
    tk::Interp& tcl = interp();
    // Tk warns, over its dialog, when the folder it remembers from the last opening is
    // gone; a user presses OK and goes on.
    const std::string warning = mapped_window_named(name_ + ".__tk__messagebox");
    if (!warning.empty()) {
      tcl.call({warning + ".ok", "invoke"});
      return;
    }
    const std::string dialog = mapped_window_named(name_);
    if (dialog.empty()) {
      in_dialog_ = false;
      return;
    }
    if (!in_dialog_) {
      in_dialog_ = true;
      Opening opening;
      static_cast<Stacking&>(opening) = stacking_of(dialog);
      opening.path = dialog;
      opening.title = tcl.call({"wm", "title", dialog}).str();
      record(dialog, opening);
      openings_.push_back(std::move(opening));
      current_ = std::nullopt;
      if (!answers_.empty()) {
        current_ = answers_.front();
        answers_.pop_front();
      }
      return;  // pressed from the next tick on, once the dialog waits
    }
    if (!current_) {
      tcl.call({dialog + ".contents.f2.cancel", "invoke"});
      return;
    }
    answer(dialog, *current_);
  }

  std::string name_;
  std::deque<std::optional<std::string>> answers_;
  int delay_ms_;
  Tcl_TimerToken timer_ = nullptr;
  bool in_dialog_ = false;
  std::optional<std::string> current_;
  std::deque<Opening> openings_;
};

// Once a chooser (`dialog_name` as above) shows and waits, closes the window that
// `window` gives then, as that window's close button does (it still works under the
// chooser's grab). A chooser still open at the next look outlived the window; it is
// cancelled then, so the code under test goes on.
class ChooserWindowCloser : public ChooserAnswerer<ChooserOpening> {
 public:
  ChooserWindowCloser(std::string dialog_name, std::function<std::string()> window)
      : ChooserAnswerer(std::move(dialog_name), {std::string()}, 30), window_(std::move(window)) {}

  const std::string& closed() const { return closed_; }  // empty until one was closed
  bool chooser_outlived_it() const { return outlived_; }

 private:
  void answer(const std::string& dialog, const std::string&) override {
    if (closed_.empty()) {
      closed_ = window_();
      interp().call({"destroy", closed_});
      return;
    }
    outlived_ = true;
    interp().call({dialog + ".contents.f2.cancel", "invoke"});
  }

  std::function<std::string()> window_;
  std::string closed_;
  bool outlived_ = false;
};

}  // namespace tv::test

#pragma once
// Answers Tk's own folder chooser (on X11 the Tcl dialog .__tk_choosedir) as a user
// would: types the folder into its entry and presses OK until the dialog closes, or
// presses Cancel. Works from a timer, so it answers while the code under test waits
// inside tk_chooseDirectory.
#include <tcl.h>

#include <deque>
#include <optional>
#include <string>

#include "support/tk_harness.h"

namespace tv::test {

class FolderChooserAnswerer {
 public:
  // Each opening takes the next answer: a folder, or no value to cancel. Further
  // openings are cancelled.
  explicit FolderChooserAnswerer(std::deque<std::optional<std::string>> answers, int delay_ms = 30)
      : answers_(std::move(answers)), delay_ms_(delay_ms) {
    timer_ = Tcl_CreateTimerHandler(delay_ms_, &FolderChooserAnswerer::tick, this);
  }
  ~FolderChooserAnswerer() {
    if (timer_) Tcl_DeleteTimerHandler(timer_);
  }
  FolderChooserAnswerer(const FolderChooserAnswerer&) = delete;
  FolderChooserAnswerer& operator=(const FolderChooserAnswerer&) = delete;

  // The title of each opening seen.
  const std::deque<std::string>& titles() const { return titles_; }

 private:
  static constexpr const char* kDialog = ".__tk_choosedir";

  static void tick(ClientData self) {
    auto* answerer = static_cast<FolderChooserAnswerer*>(self);
    answerer->timer_ = nullptr;
    answerer->check();
    answerer->timer_ =
        Tcl_CreateTimerHandler(answerer->delay_ms_, &FolderChooserAnswerer::tick, self);
  }

  void check() {
    tk::Interp& tcl = interp();
    const std::string d = kDialog;
    // Tk warns, over its dialog, when the folder it remembers from the last opening is
    // gone; a user presses OK and goes on.
    const std::string warning = d + ".__tk__messagebox";
    if (tcl.widget_exists(warning) && tcl.call({"winfo", "ismapped", warning}).to_bool()) {
      tcl.call({warning + ".ok", "invoke"});
      return;
    }
    const bool open = tcl.widget_exists(d) && tcl.call({"winfo", "ismapped", d}).to_bool();
    if (!open) {
      in_dialog_ = false;
      return;
    }
    if (!in_dialog_) {
      in_dialog_ = true;
      titles_.push_back(tcl.call({"wm", "title", d}).str());
      current_ = std::nullopt;
      if (!answers_.empty()) {
        current_ = answers_.front();
        answers_.pop_front();
      }
      return;  // pressed from the next tick on, once the dialog waits
    }
    if (!current_) {
      tcl.call({d + ".contents.f2.cancel", "invoke"});
      return;
    }
    // The first OK moves the dialog into the folder, the next one chooses it.
    tcl.call({d + ".contents.icons", "selection", "clear", 0, "end"});
    tcl.call({d + ".contents.f2.ent", "delete", 0, "end"});
    tcl.call({d + ".contents.f2.ent", "insert", 0, *current_});
    tcl.call({d + ".contents.f2.ok", "invoke"});
  }

  std::deque<std::optional<std::string>> answers_;
  int delay_ms_;
  Tcl_TimerToken timer_ = nullptr;
  bool in_dialog_ = false;
  std::optional<std::string> current_;
  std::deque<std::string> titles_;
};

}  // namespace tv::test

#pragma once
// Answers Tk's own open-file chooser (on X11 the Tcl dialog .__tk_filedialog when no
// parent is given) as a user would: types the file's full path into its entry and
// presses Open, or presses Cancel. Tk's own warnings over the dialog are pressed away
// too; a BoxAnswerer beside it may see them first (see is_chooser_box). Works from a timer, so it answers while the code
// under test waits inside tk_getOpenFile.
#include <tcl.h>

#include <deque>
#include <optional>
#include <string>

#include "support/tk_harness.h"

namespace tv::test {

// Whether a box stands over the chooser rather than over a window of the tool.
inline bool is_chooser_box(const SeenBox& box) { return box.path.rfind(".__tk_filedialog.", 0) == 0; }

class FileChooserAnswerer {
 public:
  struct Opening {
    std::string title;
    bool type_filter = false;  // whether the file-type menu offers a choice
  };

  // Each opening takes the next answer: a file, or no value to cancel. Further
  // openings are cancelled.
  explicit FileChooserAnswerer(std::deque<std::optional<std::string>> answers, int delay_ms = 30)
      : answers_(std::move(answers)), delay_ms_(delay_ms) {
    timer_ = Tcl_CreateTimerHandler(delay_ms_, &FileChooserAnswerer::tick, this);
  }
  ~FileChooserAnswerer() {
    if (timer_) Tcl_DeleteTimerHandler(timer_);
  }
  FileChooserAnswerer(const FileChooserAnswerer&) = delete;
  FileChooserAnswerer& operator=(const FileChooserAnswerer&) = delete;

  const std::deque<Opening>& openings() const { return openings_; }

 private:
  static constexpr const char* kDialog = ".__tk_filedialog";

  static void tick(ClientData self) {
    auto* answerer = static_cast<FileChooserAnswerer*>(self);
    answerer->timer_ = nullptr;
    answerer->check();
    answerer->timer_ =
        Tcl_CreateTimerHandler(answerer->delay_ms_, &FileChooserAnswerer::tick, self);
  }

  bool mapped(const std::string& path) {
    tk::Interp& tcl = interp();
    return tcl.widget_exists(path) && tcl.call({"winfo", "ismapped", path}).to_bool();
  }

  void check() {
    tk::Interp& tcl = interp();
    const std::string d = kDialog;
    // Tk warns, over its dialog, when the folder it remembers from the last opening is
    // gone; a user presses OK and goes on.
    const std::string warning = d + ".__tk__messagebox";
    if (mapped(warning)) {
      tcl.call({warning + ".ok", "invoke"});
      return;
    }
    if (!mapped(d)) {
      in_dialog_ = false;
      return;
    }
    if (!in_dialog_) {
      in_dialog_ = true;
      openings_.push_back({tcl.call({"wm", "title", d}).str(),
                           tcl.call({d + ".contents.f2.menu", "cget", "-state"}).str() !=
                               "disabled"});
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
    tcl.call({d + ".contents.f2.ent", "delete", 0, "end"});
    tcl.call({d + ".contents.f2.ent", "insert", 0, *current_});
    tcl.call({d + ".contents.f2.ok", "invoke"});
  }

  std::deque<std::optional<std::string>> answers_;
  int delay_ms_;
  Tcl_TimerToken timer_ = nullptr;
  bool in_dialog_ = false;
  std::optional<std::string> current_;
  std::deque<Opening> openings_;
};

}  // namespace tv::test

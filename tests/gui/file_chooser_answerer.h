#pragma once
// Answers Tk's own open-file chooser (on X11 the Tcl dialog .__tk_filedialog, or
// .w.__tk_filedialog when window w asked for it) as a user would: types the file's
// full path into its entry and presses Open, or presses Cancel. Tk's own warnings over
// the dialog are pressed away too; a BoxAnswerer beside it may see them first (see
// is_chooser_box). Works from a timer, so it answers while the code under test waits
// inside tk_getOpenFile.
#include <deque>
#include <optional>
#include <string>

#include "gui/chooser_answerer.h"

namespace tv::test {

// Whether a box stands over the chooser rather than over a window of the tool.
inline bool is_chooser_box(const SeenBox& box) {
  return box.path.find("__tk_filedialog.") != std::string::npos;
}

struct FileChooserOpening : ChooserOpening {
  bool type_filter = false;  // whether the file-type menu offers a choice
};

class FileChooserAnswerer : public ChooserAnswerer<FileChooserOpening> {
 public:
  using Opening = FileChooserOpening;

  // Each opening takes the next answer: a file, or no value to cancel. Further
  // openings are cancelled.
  explicit FileChooserAnswerer(std::deque<std::optional<std::string>> answers, int delay_ms = 30)
      : ChooserAnswerer("__tk_filedialog", std::move(answers), delay_ms) {}

 private:
  void record(const std::string& dialog, FileChooserOpening& opening) override {
    opening.type_filter =
        interp().call({dialog + ".contents.f2.menu", "cget", "-state"}).str() != "disabled";
  }
  void answer(const std::string& dialog, const std::string& file) override {
    tk::Interp& tcl = interp();
    tcl.call({dialog + ".contents.f2.ent", "delete", 0, "end"});
    tcl.call({dialog + ".contents.f2.ent", "insert", 0, file});
    tcl.call({dialog + ".contents.f2.ok", "invoke"});
  }
};

}  // namespace tv::test

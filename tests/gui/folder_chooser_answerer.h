#pragma once
// Answers Tk's own folder chooser (on X11 the Tcl dialog .__tk_choosedir, or
// .w.__tk_choosedir when window w asked for it) as a user would: types the folder into
// its entry and presses OK until the dialog closes, or presses Cancel. Works from a
// timer, so it answers while the code under test waits inside tk_chooseDirectory.
#include <deque>
#include <optional>
#include <string>

#include "gui/chooser_answerer.h"

namespace tv::test {

class FolderChooserAnswerer : public ChooserAnswerer<ChooserOpening> {
 public:
  // Each opening takes the next answer: a folder, or no value to cancel. Further
  // openings are cancelled.
  explicit FolderChooserAnswerer(std::deque<std::optional<std::string>> answers, int delay_ms = 30)
      : ChooserAnswerer("__tk_choosedir", std::move(answers), delay_ms) {}

  // The title of each opening seen.
  std::deque<std::string> titles() const {
    std::deque<std::string> out;
    for (const ChooserOpening& opening : openings())
      out.push_back(opening.title);
    return out;
  }

 private:
  void answer(const std::string& dialog, const std::string& folder) override {
    tk::Interp& tcl = interp();
    // The first OK moves the dialog into the folder, the next one chooses it.
    tcl.call({dialog + ".contents.icons", "selection", "clear", 0, "end"});
    tcl.call({dialog + ".contents.f2.ent", "delete", 0, "end"});
    tcl.call({dialog + ".contents.f2.ent", "insert", 0, folder});
    tcl.call({dialog + ".contents.f2.ok", "invoke"});
  }
};

}  // namespace tv::test

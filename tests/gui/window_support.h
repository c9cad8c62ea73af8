#pragma once
// For tests of the secondary windows: pressing a main-window button as a user does,
// finding the window it opened, its widgets by class, and the console output.
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/tk_harness.h"
#include "themed/image_text_button.h"

namespace tv::test {

// Collects what is printed on standard output while alive.
class CoutCapture {
 public:
  CoutCapture() : old_(std::cout.rdbuf(text_.rdbuf())) {}
  ~CoutCapture() { std::cout.rdbuf(old_); }
  CoutCapture(const CoutCapture&) = delete;
  CoutCapture& operator=(const CoutCapture&) = delete;
  std::string text() const { return text_.str(); }

 private:
  std::ostringstream text_;
  std::streambuf* old_;
};

// The toplevel children of the root window with this title.
inline std::vector<std::string> toplevels_titled(const std::string& title) {
  std::vector<std::string> found;
  for (const auto& child : interp().call({"winfo", "children", "."}).elements()) {
    if (interp().call({"winfo", "class", child}).str() == "Toplevel" &&
        interp().call({"wm", "title", child}).str() == title)
      found.push_back(child.str());
  }
  return found;
}

// A click on a themed button: pressed and released over its canvas, once it is on
// the screen.
inline void click(const themed::ImageTextButton& button) {
  EXPECT_TRUE(pump_until(
      [&] {
        return interp().call({"winfo", "viewable", button.path()}).to_bool();
      },
      10000));
  interp().call({"event", "generate", button.path(), "<ButtonPress-1>", "-x", 5, "-y", 5});
  interp().call({"event", "generate", button.path(), "<ButtonRelease-1>", "-x", 5, "-y", 5});
}

// The widgets of `window` of a Tk class ("Listbox", "Entry", ...), in creation order.
inline std::vector<std::string> widgets_of_class(const std::string& window,
                                                 const std::string& tk_class) {
  std::vector<std::string> found;
  for (const auto& path : window_tree(window)) {
    if (interp().call({"winfo", "class", path}).str() == tk_class) found.push_back(path);
  }
  return found;
}

inline std::vector<std::string> strings(const tk::Obj& list) {
  std::vector<std::string> out;
  for (const auto& e : list.elements())
    out.push_back(e.str());
  return out;
}

// A listbox's rows, and the rows its list variable holds.
inline std::vector<std::string> listbox_rows(const std::string& listbox) {
  return strings(interp().call({listbox, "get", 0, "end"}));
}
inline std::vector<std::string> listbox_variable_rows(const std::string& listbox) {
  const std::string variable = interp().call({listbox, "cget", "-listvariable"}).str();
  return strings(interp().call({"set", variable}));
}

// As a click on a row does it: the selection moves, then the list tells its binding.
inline void select_row(const std::string& listbox, int row) {
  interp().call({listbox, "selection", "clear", 0, "end"});
  interp().call({listbox, "selection", "set", row});
  interp().call({"event", "generate", listbox, "<<ListboxSelect>>"});
}

inline void wait_viewable(const std::string& window) {
  EXPECT_TRUE(pump_until(
      [&] {
        return interp().call({"winfo", "viewable", window}).to_bool();
      },
      10000));
}

}  // namespace tv::test

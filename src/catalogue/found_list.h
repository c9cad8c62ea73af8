#pragma once
// The result list of the quick-search window: a Tcl list variable that the window's
// list box shows. The application keeps one FoundList, pointing at the variable of
// the most recently opened window; a search appends where it points when the search
// ends, and a bulk add reads it there, from whichever window they were started.
#include <string>
#include <vector>

#include "tk/interp.h"

namespace tv::catalogue {

class FoundList {
 public:
  explicit FoundList(tk::Interp& interp) : interp_(interp) {}

  // Points at a new, empty list variable and gives its name, for the list box.
  std::string renew();
  // The name of the variable pointed at; empty before the first window.
  const std::string& variable() const { return variable_; }

  // The rows, in order; none before the first window.
  std::vector<std::string> rows() const;
  // Appends the rows after those already listed.
  void append(const std::vector<std::string>& rows) const;

  // The window that shows `variable` is gone. Its variable goes with it, unless it is
  // still the one pointed at: then it stays for searches and bulk adds of other
  // windows, and goes when the next window renews.
  void release(const std::string& variable);

 private:
  void unset(const std::string& variable) const;

  tk::Interp& interp_;
  std::string variable_;
  bool released_ = false;  // the window of variable_ is gone
};

}  // namespace tv::catalogue

/*
 * Keeps the quick-search results in a Tcl list variable: renew points at a fresh, uniquely named
 * empty list, rows and append use whichever is pointed at, and a released variable is unset at
 * once or, if still current, at the next renew.
 */
#include "catalogue/found_list.h"

#include <atomic>

namespace tv::catalogue {
namespace {

std::atomic<unsigned long> next_list_id{0};

}  // namespace

std::string FoundList::renew() {
  // Unset only once its window has released it; otherwise that window still shows it and its own
  // release will unset it.
  if (released_) unset(variable_);
  variable_ = "::tv_found_list" + std::to_string(++next_list_id);
  released_ = false;
  interp_.call({"set", variable_, tk::Obj(std::vector<tk::Obj>{})});
  return variable_;
}

std::vector<std::string> FoundList::rows() const {
  std::vector<std::string> out;
  // An empty name or a missing variable gives no rows instead of a Tcl error.
  if (variable_.empty() || !interp_.call({"info", "exists", variable_}).to_bool()) return out;
  for (const tk::Obj& row : interp_.call({"set", variable_}).elements())
    out.push_back(row.str());
  return out;
}

void FoundList::append(const std::vector<std::string>& rows) const {
  if (variable_.empty() || rows.empty()) return;
  std::vector<tk::Obj> words{"lappend", variable_};
  for (const std::string& row : rows)
    words.emplace_back(row);
  interp_.call(words);
}

void FoundList::release(const std::string& variable) {
  if (variable == variable_) {
    released_ = true;
  } else {
    unset(variable);
  }
}

void FoundList::unset(const std::string& variable) const {
  interp_.call({"unset", "-nocomplain", variable});
}

}  // namespace tv::catalogue

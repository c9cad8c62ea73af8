/*
 * Keeps one global array per object, named from a process-wide counter. Set and get go through
 * Interp::call as word lists, so values are never parsed as script.
 */
#include "tk/variable_array.h"

#include <atomic>

namespace tv::tk {
namespace {
std::atomic<unsigned long> next_array_id{0};
}

VariableArray::VariableArray(Interp& interp, const std::string& hint)
    : interp_(interp), name_("::tv_" + hint + std::to_string(++next_array_id)) {}

VariableArray::~VariableArray() {
  // Also reached while the interpreter itself is deleted (its commands go first).
  Tcl_Interp* raw = interp_.raw();
  if (raw && !Tcl_InterpDeleted(raw)) Tcl_UnsetVar2(raw, name_.c_str(), nullptr, TCL_GLOBAL_ONLY);
}

std::string VariableArray::element(std::string_view key) const {
  // Hint "dlg" with the counter at 3 and key "path" gives "::tv_dlg3(path)".
  return name_ + "(" + std::string(key) + ")";
}

void VariableArray::set(std::string_view key, const Obj& value) {
  interp_.call({"set", element(key), value});
}

// The one-argument set reads the element, and an unset element fails as TclError.
Obj VariableArray::get(std::string_view key) const { return interp_.call({"set", element(key)}); }

}  // namespace tv::tk

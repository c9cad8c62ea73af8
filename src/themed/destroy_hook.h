#pragma once
// Running cleanup when a widget goes away.
#include <functional>
#include <string>

#include "tk/interp.h"

namespace tv::themed {

// Runs `fn` once when the widget at `path` is destroyed, or when the interpreter ends
// first. `fn` must not throw; it runs while Tk is tearing the widget down, or while
// the interpreter is being deleted (then it must not call Tcl: check
// Tcl_InterpDeleted).
void run_when_destroyed(tk::Interp& interp, const std::string& path, std::function<void()> fn);

}  // namespace tv::themed

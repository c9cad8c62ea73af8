#pragma once
// The two launchers of a book, and the older list window that uses the second. A book
// starts as a separate process that the tool neither waits for nor keeps; a failure
// is shown in an error box and the focus goes back to the window that asked.
#include <string>

#include "core/logic/shared_lists.h"
#include "tk/interp.h"

namespace tv::catalogue {

// The book list's launcher: `exec_path` is a whole command line, taken as the Windows
// process start takes it (never by a shell): an unquoted program path may hold
// blanks. Prints "[OpenBook]Exec info : ..."; on failure the console line and the
// box, owned by `window` so that it stands above it. GUI thread only. Tells whether
// it started.
bool execute_book(tk::Interp& interp, const std::string& window, const std::string& exec_path);

// The scheduler's launcher: `book_path` is the program itself, started without
// arguments. Runs on any thread: the failure box (the root's) and the focus change for
// `window` are handed to the GUI thread without waiting for them. Nothing is shown
// with `ignore_err`.
void open_book(tk::Interp& interp, const std::string& window, const std::string& book_name,
               const std::string& book_path, bool ignore_err = false);

// The older list window over the parallel lists of one load; no control opens it.
void open_book_window(tk::Interp& interp, const core::ListsSnapshot& lists);

}  // namespace tv::catalogue

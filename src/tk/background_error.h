#pragma once
// An error that escapes an event handler or a button's command ends that handler
// only: it is written to the error stream and the event loop goes on. Tk's default
// handler would pop up a dialog instead.
#include <ostream>

namespace tv::tk {

class Interp;

void install_background_error_handler(Interp& interp);

// Where the reports go; the error stream unless a test redirects it.
void set_background_error_stream(std::ostream* out);

}  // namespace tv::tk

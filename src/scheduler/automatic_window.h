#pragma once
// The schedule editor: the user picks a catalogue book and types when it is to open
// by itself, weekly (weekday:hour:minute) or once (year:month:day:hour:minute). The
// line goes into config.ini and the schedule list, and the scheduler is restarted so
// that it takes effect at once. Each call opens a further, independent window.
#include <string>

#include "scheduler/automatic_window_host.h"
#include "tk/widget.h"

namespace tv::scheduler {

// Builds the window; `icon` is the picture file of its icon. Gives the toplevel.
tk::Widget automatic_window(tk::Interp& interp, const std::string& icon, AutomaticWindowHost& host);

}  // namespace tv::scheduler

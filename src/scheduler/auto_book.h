#pragma once
// The background scheduler bound to the tool: the engine's hooks read the shared
// lists, show the notice window and start the book. The scheduler thread never waits
// for the GUI thread; every window operation is handed over.
#include <functional>
#include <string>

#include "core/logic/shared_lists.h"
#include "scheduler/logic/clock.h"
#include "scheduler/logic/fired_one_time.h"
#include "scheduler/logic/stop_event.h"
#include "scheduler/logic/timers.h"
#include "tk/interp.h"

namespace tv::scheduler {

struct AutoBookBindings {
  tk::Interp& interp;
  const core::SharedLists& lists;
  std::string notice_icon;  // the picture file of the notice window's icon
  Clock& clock;
  Timers& timers;
  // Held by the hub for the life of the process, across restarts.
  FiredOneTimeTasks& fired_once;
  // The scheduler's launcher; `window` owns its failure box.
  std::function<void(const std::string& window, const std::string& book_name,
                     const std::string& book_path)>
      open_book;
};

// One scheduler run on the calling thread: passes once a second until `stop` is set.
void auto_book_main(const AutoBookBindings& bindings, const StopEvent& stop);

// The restart's "排程已重新啟動!" box: shown at once on the GUI thread, handed to it
// from any other. It belongs to `box_owner`, the window that asked for the restart,
// while that window exists; otherwise (the tray's menu) to the root window.
void show_scheduler_restarted(tk::Interp& interp, const std::string& box_owner = "");

}  // namespace tv::scheduler

#pragma once
// The schedule editor: the user picks a catalogue book and types when it is to open
// by itself, weekly (weekday:hour:minute) or once (year:month:day:hour:minute). The
// line goes into config.ini and the schedule list, and the scheduler is restarted so
// that it takes effect at once. Each call opens a further, independent window.
#include <optional>
#include <string>
#include <vector>

#include "tk/widget.h"

namespace tv {

// What the schedule editor needs of the application around it.
class AutomaticWindowHost {
 public:
  virtual ~AutomaticWindowHost() = default;
  // The catalogue's names, one per book line, in file order.
  virtual std::vector<std::string> schedulable_books() const = 0;
  // The book chosen in the editor. One choice is shared by every editor window.
  virtual std::optional<std::string>& chosen_book() = 0;
  // Appends the line at the end of config.ini; throws when it cannot.
  virtual void write_schedule_line(const std::string& line) = 0;
  // Adds the line to the schedule list that the scheduler reads when it starts.
  virtual void add_to_schedule_list(const std::string& line) = 0;
  // Stops the scheduler and starts it again on the schedule list, then says so over
  // `window`. Holds up the calling thread meanwhile.
  virtual void restart_scheduler(const std::string& window) = 0;
};

// Builds the window; `icon` is the picture file of its icon. Gives the toplevel.
tk::Widget automatic_window(tk::Interp& interp, const std::string& icon, AutomaticWindowHost& host);

}  // namespace tv

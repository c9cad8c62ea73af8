#pragma once
// What the schedule editor needs of the application around it; apart from the editor
// so that the application's header does not depend on the editor's.
#include <optional>
#include <string>
#include <vector>

namespace tv::scheduler {

class AutomaticWindowHost {
 public:
  virtual ~AutomaticWindowHost() = default;
  // The catalogue's names, one per book line, in file order.
  virtual std::vector<std::string> schedulable_books() const = 0;
  // The book chosen in the editor. One choice is shared by every editor window; each
  // opening forgets it.
  virtual void choose_book(const std::string& book_name) = 0;
  virtual std::optional<std::string> chosen_book() const = 0;
  virtual void forget_chosen_book() = 0;
  // Appends the line at the end of config.ini; throws when it cannot.
  virtual void write_new_line_to_config(const std::string& new_data) = 0;
  // Adds the line to the schedule list that the scheduler reads when it starts.
  virtual void append_auto_open_line(const std::string& line) = 0;
  // Stops the scheduler and starts it again on the schedule list, then says so over
  // `box_owner`. Holds up the calling thread meanwhile.
  virtual void reset_auto_book_thread(const std::string& box_owner) = 0;
};

}  // namespace tv::scheduler

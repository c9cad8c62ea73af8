#pragma once
// The built tool as a user runs it: a tool folder of its own holding a copy of the
// executable (the single-instance lock belongs to the executable's path), started as
// a real process on the test display, its windows found and closed from outside.
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace tv::e2e {

namespace fs = std::filesystem;

// How long a test waits for the tool before it fails: a start of the tool on a loaded
// two-core machine, with room to spare. Every wait ends as soon as what it waits for
// is there.
inline constexpr int kDeadlineMs = 30000;

class ToolFolder {
 public:
  // A fresh temporary folder with a copy of the tool; `name_part` goes into the
  // folder's name (blanks, for instance).
  explicit ToolFolder(const std::string& name_part = "");
  ToolFolder(const ToolFolder&) = delete;
  ToolFolder& operator=(const ToolFolder&) = delete;

  const fs::path& dir() const { return dir_.path(); }
  fs::path executable() const { return dir_ / "tomevault"; }
  void write_file(const std::string& name, const std::string& bytes) const;
  std::string read_file(const std::string& name) const;

 private:
  test::TempFolder dir_;
};

// What the system allows the process, beyond the defaults.
struct ProcessLimits {
  // Writes past this size fail with EFBIG (SIGXFSZ ignored), as on a full disk.
  std::optional<long> max_file_bytes;
};

// Variables set (or replaced) in the tool's environment.
using Environment = std::map<std::string, std::string>;

class ToolProcess {
 public:
  ToolProcess(const ToolFolder& folder, const std::vector<std::string>& args,
              const ProcessLimits& limits = {}, const Environment& environment = {});
  // `argv` started in `working_dir`, as a desktop session starts an autostart entry.
  ToolProcess(const std::vector<std::string>& argv, const fs::path& working_dir,
              const Environment& environment = {});
  ~ToolProcess();  // kills the process if it still runs
  ToolProcess(const ToolProcess&) = delete;
  ToolProcess& operator=(const ToolProcess&) = delete;

  pid_t pid() const { return pid_; }
  // The exit code once the process ended within `timeout_ms`.
  std::optional<int> wait_exit(int timeout_ms = kDeadlineMs);
  bool running();
  std::string out() const;  // standard output so far
  std::string err() const;  // error stream so far

  // Ids of the mapped windows titled `title`, waiting up to `timeout_ms` for at
  // least one. The display is the test program's own, so they belong to the tools it
  // started.
  std::vector<std::string> windows(const std::string& title, int timeout_ms = kDeadlineMs) const;
  // As the title bar's close button does.
  void close_window(const std::string& id) const;
  // Gives the window the keyboard focus and presses Return, as a user accepting a
  // box's default button does.
  void press_return(const std::string& id) const;
  // The pointer moved to (`x`, `y`) inside the window, and a click of the first button.
  void click(const std::string& id, int x, int y) const;
  // Gives the window the keyboard focus and presses the keys (xdotool's names).
  void press_keys(const std::string& id, const std::vector<std::string>& keys) const;

 private:
  void start(const std::vector<std::string>& argv, const fs::path& working_dir,
             const ProcessLimits& limits, const Environment& environment);

  pid_t pid_ = -1;
  std::optional<int> exit_code_;
  test::TempFolder streams_{"tv_e2e_streams"};
  fs::path out_file_ = streams_ / "out", err_file_ = streams_ / "err";
};

// Runs the program `argv[0]` (a full path) with its arguments, waits for it and gives
// its standard output.
std::string run_capture(const std::vector<std::string>& argv);

// Mapped windows titled `title` on the test program's display, right now.
std::vector<std::string> windows_now(const std::string& title);
// Waits up to `timeout_ms` until at least `count` such windows are mapped.
std::vector<std::string> wait_windows(const std::string& title, std::size_t count,
                                      int timeout_ms = kDeadlineMs);

// The window that window `id` is transient for (its owner); empty when none.
std::string transient_for(const std::string& id);
// Whether window `upper` lies above window `lower` on the screen right now.
bool stands_above(const std::string& upper, const std::string& lower);

}  // namespace tv::e2e

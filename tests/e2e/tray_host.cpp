/*
 * Runs a real notification area for the tray tests and makes the pointer and keyboard gestures on
 * it. TrayHost forks trayer and polls, through the X11 driver's tray-host query, until the area is
 * taken or trayer dies; end, freeze and thaw signal that child. The free functions read the
 * driver's line output (an id and a geometry per window, or popup ids) and poll it every 50 ms.
 * Gestures go to xdotool one call at a time.
 */
#include "e2e/tray_host.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>

#include "e2e/tool_process.h"
#include "support/eventually.h"
#include "support/precondition.h"

namespace tv::e2e {
namespace {

constexpr const char* kXdotool = "/usr/bin/xdotool";

// Polls `done` every 50 ms until it holds or `timeout_ms` passes, and gives whether it held.
bool wait_until(const std::function<bool()>& done, int timeout_ms) {
  return test::eventually(done, std::chrono::milliseconds(timeout_ms),
                          std::chrono::milliseconds(50));
}

}  // namespace

TrayHost::TrayHost(int height) {
  const std::string h = std::to_string(height);
  pid_ = fork();
  // In the child, trayer's output is dropped, and a failed exec ends with 127, which the parent
  // sees as an early end.
  if (pid_ == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execlp("trayer", "trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
           "--height", h.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // A test that starts the tool before the tray is up tries something else than it
  // means to: without the area, the icon has nowhere to dock.
  int status = 0;
  bool ended = false;
  const bool present = wait_until(
      [&] {
        // Reaping with WNOHANG catches a trayer that died at once, so the wait does not run out
        // the full deadline.
        ended = waitpid(pid_, &status, WNOHANG) == pid_;
        return ended || tray_host_present();
      },
      kTrayDeadlineMs);
  if (ended) {
    // The child is already reaped, so the destructor's end() must not signal or wait on this pid
    // again.
    pid_ = -1;
    test::give_up("trayer ended at its start (status " + std::to_string(status) +
                  "): no notification area for the test");
  }
  if (!present) {
    end();
    test::give_up("trayer did not take the notification area in time");
  }
}

TrayHost::~TrayHost() { end(); }

bool TrayHost::end() {
  // With no child, end() only reports whether some other tray is still there.
  if (pid_ <= 0) return !tray_host_present();
  // SIGCONT comes first because a frozen trayer would hold SIGTERM pending, and waitpid would then
  // block forever.
  kill(pid_, SIGCONT);
  kill(pid_, SIGTERM);
  int status;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  return wait_until([] { return !tray_host_present(); }, kTrayDeadlineMs);
}

void TrayHost::freeze() {
  if (pid_ > 0) kill(pid_, SIGSTOP);
}

void TrayHost::thaw() {
  if (pid_ > 0) kill(pid_, SIGCONT);
}

bool tray_host_present() { return !run_capture({X11_DRIVER, "tray-host"}).empty(); }

std::vector<Place> windows_of_class(const std::string& window_class) {
  std::vector<Place> places;
  std::istringstream lines(run_capture({X11_DRIVER, "find-class", window_class}));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    Place p;
    // Lines that do not read as id, x, y, width and height are skipped.
    if (words >> p.id >> p.x >> p.y >> p.width >> p.height) places.push_back(p);
  }
  return places;
}

std::optional<Place> docked_icon(const std::string& name, int timeout_ms,
                                 bool (*fits)(const Place&)) {
  std::optional<Place> found;
  wait_until(
      [&] {
        for (const Place& p : windows_of_class(name))
          if (!fits || fits(p)) {
            found = p;
            return true;
          }
        return false;
      },
      timeout_ms);
  return found;
}

std::vector<std::string> popups_now(const std::string& title) {
  std::vector<std::string> ids;
  std::istringstream lines(run_capture({X11_DRIVER, "find-popup", title}));
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) ids.push_back(line);
  return ids;
}

std::vector<Place> open_menus() { return windows_of_class("Menu"); }

bool wait_menu_open(int timeout_ms) {
  return wait_until([] { return !open_menus().empty(); }, timeout_ms);
}

bool wait_menu_closed(int timeout_ms) {
  return wait_until([] { return open_menus().empty(); }, timeout_ms);
}

void move_pointer(int x, int y) {
  run_capture({kXdotool, "mousemove", std::to_string(x), std::to_string(y)});
}

void click(int x, int y, int button) {
  move_pointer(x, y);
  run_capture({kXdotool, "click", std::to_string(button)});
}

void press_keys(const std::vector<std::string>& keys) {
  for (const std::string& key : keys)
    run_capture({kXdotool, "key", key});
}

}  // namespace tv::e2e

#pragma once
// One Tcl interpreter with Tk loaded. Every call goes in as a list of words
// (Tcl_EvalObjv); there is deliberately no way to evaluate a script string built from
// pieces, so user text can never become code.
#include <tcl.h>

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "tk/obj.h"

namespace tv::tk {

// A Tcl call failed; `info` carries Tcl's own report (errorInfo).
class TclError : public std::runtime_error {
 public:
  TclError(const std::string& message, std::string info)
      : std::runtime_error(message), info_(std::move(info)) {}
  const std::string& info() const { return info_; }

 private:
  std::string info_;
};

// A C++ callback as Tcl sees it: the words after the command name in, a result out.
using Callback = std::function<Obj(const std::vector<Obj>& args)>;

class Interp {
 public:
  // Creates the interpreter and loads Tk, which opens the X display. The process must
  // have called tv::tk::prepare_process first.
  Interp();
  ~Interp();
  Interp(const Interp&) = delete;
  Interp& operator=(const Interp&) = delete;

  Tcl_Interp* raw() const { return interp_; }
  // The interpreter is being deleted or is gone: nothing may be called in it any more.
  bool deleted() const;

  Obj call(const std::vector<Obj>& words);
  Obj call(std::initializer_list<Obj> words) { return call(std::vector<Obj>(words)); }
  template <class... Words>
  Obj operator()(Words&&... words) {
    return call(std::vector<Obj>{Obj(std::forward<Words>(words))...});
  }

  // Makes a Tcl command with a fresh, never reused name that runs `fn`. A C++
  // exception leaving `fn` becomes a Tcl error with the exception's text, which ends
  // that callback only.
  std::string create_command(Callback fn, const std::string& hint = "cb");
  // Shorthand for callbacks that take no words and give no result.
  std::string create_command(std::function<void()> fn, const std::string& hint = "cb");
  void delete_command(const std::string& name);
  // Deletes the command once the event loop is idle: for a callback done with its
  // own commands, or a command a pending <Destroy> binding still names.
  void delete_command_when_idle(const std::string& name);
  // The command goes away when the widget at `path` is destroyed, so a window that is
  // opened many times does not leave a command behind each time.
  void tie_command_to_widget(const std::string& command, const std::string& path);
  // create_command + tie_command_to_widget.
  std::string widget_command(const std::string& path, std::function<void()> fn);
  std::string widget_command(const std::string& path, Callback fn);

  bool widget_exists(const std::string& path);

  // Runs the event loop until the main window is destroyed or quit_main_loop() is
  // called.
  void main_loop();
  // Ends main_loop after the event under way (at once, when called before it runs).
  void quit_main_loop() { quit_requested_ = true; }
  // Runs pending events; with `wait`, blocks until at least one arrives.
  bool do_one_event(bool wait = false);

  // Sends the requests made so far to the X server now, without waiting for the
  // event loop (nothing on Windows).
  void flush_display();
  // The X server's BadWindow errors on this interpreter's display are ignored instead
  // of ending the process: for a display connection that serves windows of another
  // program, which may end at any moment (nothing on Windows).
  void ignore_bad_window_errors();

 private:
  Tcl_Interp* interp_;
  bool quit_requested_ = false;
};

// Must run once at the start of the process, before any interpreter or thread exists:
// Xlib needs to know that several threads will use it.
void prepare_process(const char* argv0);

}  // namespace tv::tk

/*
 * Wraps one Tcl interpreter with Tk loaded. Calls go in as word lists through Tcl_EvalObjv, and
 * C++ callbacks become Tcl commands whose data holds the callback in a shared_ptr. A command tied
 * to a widget carries a heap WidgetTie. The widget's DestroyNotify handler, or
 * delete_command_when_idle, schedules that tie on the idle queue, where the command is deleted and
 * the tie freed. Tcl_Preserve keeps the interpreter's memory alive until then. Command names come
 * from one process-wide counter, so interpreters on different threads never hand out the same
 * name.
 */
#include "tk/interp.h"

#include <X11/Xlib.h>
#include <tk.h>

#include <atomic>
#include <cstdio>
#include <iostream>
#include <memory>

#include "tk/background_error.h"

namespace tv::tk {
namespace {

// Shared by every Interp in the process, and atomic because interpreters live on different
// threads.
std::atomic<unsigned long> next_command_id{0};

struct CommandData {
  std::shared_ptr<Callback> fn;
};

// Tcl calls this for every command made by create_command. objv[0] is the command's own name, so
// the callback sees only objv[1..objc-1]. Any C++ exception becomes TCL_ERROR with its text, so no
// exception crosses Tcl's C frames.
int run_command(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  // Our own reference: a callback that destroys its own widget deletes the command,
  // and with it the command's data, while it still runs.
  const std::shared_ptr<Callback> fn = static_cast<CommandData*>(data)->fn;
  std::vector<Obj> args;
  // Guards against objc of zero, where objc - 1 would become a huge size.
  args.reserve(static_cast<std::size_t>(objc > 0 ? objc - 1 : 0));
  for (int i = 1; i < objc; ++i)
    args.emplace_back(objv[i]);
  try {
    Obj result = (*fn)(args);
    Tcl_SetObjResult(interp, result.get());
    return TCL_OK;
  } catch (const TclError& e) {
    Tcl_SetObjResult(interp, Obj(e.what()).get());
  } catch (const std::exception& e) {
    Tcl_SetObjResult(interp, Obj(e.what()).get());
  } catch (...) {
    Tcl_SetObjResult(interp, Obj("unknown C++ exception").get());
  }
  return TCL_ERROR;
}

// Tcl calls this once when the command is deleted, which includes deletion of the interpreter. The
// callback itself survives while a running run_command still holds its copy.
void delete_command_data(ClientData data) { delete static_cast<CommandData*>(data); }

#ifndef _WIN32
// Returning 0 tells Tk the X error is handled, so it is dropped.
int ignore_x_error(ClientData, XErrorEvent*) { return 0; }
#endif

// A command to delete later, when its widget is gone or the loop is idle.
struct WidgetTie {
  Tcl_Interp* interp;
  std::string command;
};

void delete_tied_command(ClientData data) {
  auto* tie = static_cast<WidgetTie*>(data);
  // Skipped when the interpreter is already being deleted, since that deletion removes its
  // commands anyway.
  if (!Tcl_InterpDeleted(tie->interp)) Tcl_DeleteCommand(tie->interp, tie->command.c_str());
  // Matches the Tcl_Preserve taken when this deletion was scheduled.
  Tcl_Release(tie->interp);
  delete tie;
}

void on_widget_event(ClientData data, XEvent* event) {
  // The handler is registered with StructureNotifyMask, so other structure events arrive too and
  // are ignored.
  if (event->type != DestroyNotify) return;
  // Deleted once the destruction is over, so the widget's own <Destroy> bindings
  // still find the commands they name.
  auto* tie = static_cast<WidgetTie*>(data);
  Tcl_Preserve(tie->interp);
  Tcl_DoWhenIdle(delete_tied_command, tie);
}

}  // namespace

void prepare_process(const char* argv0) {
#ifndef _WIN32
  // Must come before any other Xlib call for Xlib's locking to take effect.
  XInitThreads();
#endif
  // This also lets Tcl_GetNameOfExecutable give the executable's path, which the Windows branch of
  // the constructor uses.
  Tcl_FindExecutable(argv0);
}

Interp::Interp() : interp_(Tcl_CreateInterp()) {
#ifdef _WIN32
  // The Tcl and Tk script libraries ship beside the executable, which a static Tcl
  // would otherwise look for one folder above it.
  const std::string folder = Tcl_GetNameOfExecutable() ? Tcl_GetNameOfExecutable() : "";
  // For "C:/app/tv.exe" this gives "C:/app/lib/". With no separator, npos + 1 wraps to 0, giving a
  // relative "lib/".
  const std::string lib = folder.substr(0, folder.find_last_of("/\\") + 1) + "lib/";
  Tcl_SetVar2(interp_, "tcl_library", nullptr, (lib + "tcl8.6").c_str(), TCL_GLOBAL_ONLY);
  Tcl_SetVar2(interp_, "tk_library", nullptr, (lib + "tk8.6").c_str(), TCL_GLOBAL_ONLY);
#endif
  if (Tcl_Init(interp_) != TCL_OK || Tk_Init(interp_) != TCL_OK) {
    // Copied before the deletion, because the result string belongs to the interpreter.
    std::string message = Tcl_GetStringResult(interp_);
    Tcl_DeleteInterp(interp_);
    interp_ = nullptr;
    throw TclError("cannot start Tk: " + message, message);
  }
  install_background_error_handler(*this);
}

Interp::~Interp() {
  // Skipped when interp_ is null or Tcl is already deleting the interpreter.
  if (interp_ && !Tcl_InterpDeleted(interp_)) Tcl_DeleteInterp(interp_);
}

bool Interp::deleted() const { return !interp_ || Tcl_InterpDeleted(interp_); }

Obj Interp::call(const std::vector<Obj>& words) {
  std::vector<Tcl_Obj*> raw_words;
  raw_words.reserve(words.size());
  for (const Obj& w : words)
    raw_words.push_back(w.get());
  // TCL_EVAL_GLOBAL runs the words at global level, so a variable name resolves to the global one
  // even when the call comes from a callback inside a proc.
  const int code =
      Tcl_EvalObjv(interp_, static_cast<int>(raw_words.size()), raw_words.data(), TCL_EVAL_GLOBAL);
  // Takes its own reference before Tcl_ResetResult, which would otherwise let the result object be
  // freed.
  Obj result(Tcl_GetObjResult(interp_));
  if (code != TCL_OK && code != TCL_RETURN) {
    // Prefers the stack trace in errorInfo. Without one, the error message serves as both.
    Obj info(Tcl_GetVar2Ex(interp_, "errorInfo", nullptr, TCL_GLOBAL_ONLY)
                 ? Tcl_GetVar2Ex(interp_, "errorInfo", nullptr, TCL_GLOBAL_ONLY)
                 : result.get());
    Tcl_ResetResult(interp_);
    throw TclError(result.str(), info.str());
  }
  Tcl_ResetResult(interp_);
  return result;
}

std::string Interp::create_command(Callback fn, const std::string& hint) {
  // Hint "tray_poll" with the counter at 4 gives "::tv::tray_poll5".
  const std::string name = "::tv::" + hint + std::to_string(++next_command_id);
  Tcl_CreateObjCommand(interp_, name.c_str(), run_command,
                       new CommandData{std::make_shared<Callback>(std::move(fn))},
                       delete_command_data);
  return name;
}

std::string Interp::create_command(std::function<void()> fn, const std::string& hint) {
  return create_command(
      [fn = std::move(fn)](const std::vector<Obj>&) {
        fn();
        return Obj();
      },
      hint);
}

void Interp::delete_command(const std::string& name) { Tcl_DeleteCommand(interp_, name.c_str()); }

void Interp::delete_command_when_idle(const std::string& name) {
  // Held until delete_tied_command releases it, so the tie's interpreter pointer stays valid even
  // if the interpreter is deleted first.
  Tcl_Preserve(interp_);
  Tcl_DoWhenIdle(delete_tied_command, new WidgetTie{interp_, name});
}

void Interp::tie_command_to_widget(const std::string& command, const std::string& path) {
  Tk_Window main = Tk_MainWindow(interp_);
  // Paths resolve relative to the main window. With no main window, every path counts as missing.
  Tk_Window window = main ? Tk_NameToWindow(interp_, path.c_str(), main) : nullptr;
  if (!window) {
    // Clears the lookup error Tk_NameToWindow left in the result. The new command is also deleted,
    // so a failed tie leaves nothing behind.
    Tcl_ResetResult(interp_);
    delete_command(command);
    throw TclError("no widget " + path, "");
  }
  // This tie is freed by delete_tied_command after the DestroyNotify.
  Tk_CreateEventHandler(window, StructureNotifyMask, on_widget_event,
                        new WidgetTie{interp_, command});
}

std::string Interp::widget_command(const std::string& path, std::function<void()> fn) {
  std::string name = create_command(std::move(fn));
  tie_command_to_widget(name, path);
  return name;
}

std::string Interp::widget_command(const std::string& path, Callback fn) {
  std::string name = create_command(std::move(fn));
  tie_command_to_widget(name, path);
  return name;
}

bool Interp::widget_exists(const std::string& path) {
  if (!interp_ || Tcl_InterpDeleted(interp_)) return false;
  Tk_Window main = Tk_MainWindow(interp_);
  if (!main) return false;
  Tk_Window window = Tk_NameToWindow(interp_, path.c_str(), main);
  // A miss leaves an error message in the result, which is cleared so a later read of the result
  // does not pick it up.
  Tcl_ResetResult(interp_);
  return window != nullptr;
}

void Interp::main_loop() {
  // The loop also ends once Tk has no main windows left.
  while (!quit_requested_ && Tk_GetNumMainWindows() > 0)
    Tcl_DoOneEvent(TCL_ALL_EVENTS);
  // Reset so that a later main_loop runs instead of returning at once.
  quit_requested_ = false;
}

bool Interp::do_one_event(bool wait) {
  // True when an event was handled. Without wait, false means nothing was pending.
  return Tcl_DoOneEvent(wait ? TCL_ALL_EVENTS : (TCL_ALL_EVENTS | TCL_DONT_WAIT)) != 0;
}

void Interp::flush_display() {
#ifndef _WIN32
  if (Tk_Window main = Tk_MainWindow(interp_)) XFlush(Tk_Display(main));
#endif
}

void Interp::ignore_bad_window_errors() {
#ifndef _WIN32
  // Request and minor codes of -1 match BadWindow from any request.
  if (Tk_Window main = Tk_MainWindow(interp_))
    Tk_CreateErrorHandler(Tk_Display(main), BadWindow, -1, -1, ignore_x_error, nullptr);
#endif
}

}  // namespace tv::tk

#include "core/orbextra.h"

#include <charconv>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "base/diagnostics.h"
#include "tk/gui_thread.h"
#include "tk/widget.h"

namespace tv::core {
namespace {

using tk::Obj;

// Tk's own message box is modal and waits inside itself, so it cannot be closed from
// outside cleanly nor shown without waiting. Ours is built the way Tk builds its box
// on X11 (same widgets, names, icons and helpers), so it looks the same and whatever
// recognises a Tk message box by its window name and parts also finds this one.
constexpr const char* kBoxName = "__tk__messagebox";

const char* icon_image(const std::string& type) {
  if (type == "info") return "::tk::icons::information";
  if (type == "warning") return "::tk::icons::warning";
  if (type == "error") return "::tk::icons::error";
  return nullptr;
}

void print_unknown_usage(const std::string& type) {
  diag::line("[orb]Unknown usage. Use type 'info' or 'warning' or 'error' not " + type);
}

void print_exception(const std::exception& e) {
  diag::line(std::string("[orb]Exception: ") + e.what());
}

int timeout_ms(const OrbTimeout& timeout) {
  if (const int* ms = std::get_if<int>(&timeout)) return *ms;
  const std::string& text = std::get<std::string>(timeout);
  int ms = 0;
  const char* end = text.data() + text.size();
  const bool all_digits =
      !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
  const auto [stop, problem] = std::from_chars(text.data(), end, ms);
  if (!all_digits || problem != std::errc() || stop != end)
    throw std::invalid_argument("bad timeout \"" + text +
                                "\": must be milliseconds in decimal digits");
  return ms;
}

Obj words(std::vector<Obj> list) { return Obj(list); }

// Builds the box, withdrawn, laid out as Tk lays out its own: icon and message on
// top, one OK button below. The button, the window's close button, Return and
// Escape all destroy the box.
void build_box(tk::Interp& tcl, const std::string& box, const std::string& title,
               const std::string& message, const char* icon) {
  const Obj background = tcl.call({"ttk::style", "lookup", ".", "-background"});
  tcl.call({"toplevel", box, "-class", "Dialog", "-bg", background});
  tcl.call({"wm", "withdraw", box});
  tcl.call({"wm", "title", box, title});
  tcl.call({"wm", "iconname", box, "Dialog"});
  const std::string ok = box + ".ok";
  const Obj press_ok = words({ok, "invoke"});
  tcl.call({"wm", "protocol", box, "WM_DELETE_WINDOW", press_ok});
  if (tcl.call({"tk", "windowingsystem"}).str() == "x11")
    tcl.call({"wm", "attributes", box, "-type", "dialog"});

  const std::string bottom = box + ".bot", top = box + ".top";
  tcl.call({"ttk::frame", bottom});
  tcl.call({"grid", "anchor", bottom, "center"});
  tcl.call({"pack", bottom, "-side", "bottom", "-fill", "both"});
  tcl.call({"ttk::frame", top});
  tcl.call({"pack", top, "-side", "top", "-fill", "both", "-expand", 1});

  tcl.call({"option", "add", "*Dialog.msg.wrapLength", "3i", "widgetDefault"});
  tcl.call({"option", "add", "*Dialog.msg.font", "TkCaptionFont", "widgetDefault"});
  const std::string text = box + ".msg", bitmap = box + ".bitmap";
  tcl.call({"ttk::label", text, "-anchor", "nw", "-justify", "left", "-text", message});
  tcl.call({"ttk::label", bitmap, "-image", icon});
  tcl.call({"grid", bitmap, text, "-in", top, "-sticky", "news", "-padx", "2m", "-pady", "2m"});
  tcl.call({"grid", "configure", bitmap, "-sticky", "nw"});
  tcl.call({"grid", "columnconfigure", top, 1, "-weight", 1});
  tcl.call({"grid", "rowconfigure", top, 0, "-weight", 1});

  // The button's label in the user's language, with its keyboard accelerator.
  const Obj label = tcl.call({"namespace", "eval", "::tk", words({"::msgcat::mc", "&OK"})});
  tcl.call({"::tk::AmpWidget", "ttk::button", ok, "-text", label, "-command",
            words({"destroy", box}), "-default", "active"});
  tcl.call({"grid", ok, "-in", bottom, "-row", 0, "-column", 0, "-padx", "3m", "-pady", "2m",
            "-sticky", "ew"});
  tcl.call({"grid", "columnconfigure", bottom, 0, "-uniform", "buttons"});

  tcl.call({"bind", box, "<Alt-Key>", words({"::tk::AltKeyInDialog", box, "%A"})});
  tcl.call({"bind", box, "<Return>", press_ok});
  tcl.call({"bind", box, "<Escape>", press_ok});
}

// Centred on the screen, like Tk's box whose owner is not on screen.
void show_box(tk::Interp& tcl, const std::string& box) { tcl.call({"::tk::PlaceWindow", box}); }

// As Tk's box with a parent on the screen: kept above it and centred over it. A
// window manager stacks a box that belongs to a hidden toplevel wherever it likes,
// often behind the window the user is looking at.
void show_box_over(tk::Interp& tcl, const std::string& box, const std::string& owner) {
  if (owner.empty() || !tcl.widget_exists(owner) ||
      !tcl.call({"winfo", "viewable", owner}).to_bool()) {
    show_box(tcl, box);
    return;
  }
  const std::string top = tcl.call({"winfo", "toplevel", owner}).str();
  tcl.call({"wm", "transient", box, top});
  tcl.call({"::tk::PlaceWindow", box, "widget", top});
}

struct FocusAndGrab {
  std::string focus;
  std::string grab;
  bool global = false;
};

FocusAndGrab take_focus_and_grab(tk::Interp& tcl, const std::string& box) {
  FocusAndGrab before;
  before.focus = tcl.call({"focus"}).str();
  before.grab = tcl.call({"grab", "current", box}).str();
  if (!before.grab.empty() && tcl.widget_exists(before.grab))
    before.global = tcl.call({"grab", "status", before.grab}).str() == "global";
  try {
    tcl.call({"grab", "set", box});
  } catch (const tk::TclError&) {
    // Another application holds the grab: the box still shows, as Tk's does.
  }
  tcl.call({"focus", box + ".ok"});
  return before;
}

void give_back_focus_and_grab(tk::Interp& tcl, const FocusAndGrab& before) {
  try {
    if (!before.focus.empty() && tcl.widget_exists(before.focus)) tcl.call({"focus", before.focus});
    if (!before.grab.empty() && tcl.widget_exists(before.grab) &&
        tcl.call({"winfo", "ismapped", before.grab}).to_bool()) {
      if (before.global)
        tcl.call({"grab", "set", "-global", before.grab});
      else
        tcl.call({"grab", "set", before.grab});
    }
  } catch (const tk::TclError&) {
    // The windows went away meanwhile; there is nothing to give back to.
  }
}

// Modal: holds the grab and waits in a nested event loop (timers keep firing) until
// the box is gone.
void wait_for_box(tk::Interp& tcl, const std::string& box) {
  const FocusAndGrab before = take_focus_and_grab(tcl, box);
  try {
    if (tcl.widget_exists(box)) tcl.call({"tkwait", "window", box});
  } catch (...) {
    give_back_focus_and_grab(tcl, before);
    throw;
  }
  give_back_focus_and_grab(tcl, before);
}

void show_and_wait(tk::Interp& tcl, const std::string& message, const std::string& title,
                   const std::string& type, const OrbTimeout& timeout, const std::string& owner) {
  // The hidden root of this call. Failing to make or hide it is the caller's problem;
  // a half-made one is not left behind.
  const tk::Widget root = tk::Widget::create(tcl, "toplevel", ".", {}, "orbroot");
  try {
    tcl.call({"wm", "withdraw", root.path()});
  } catch (...) {
    root.destroy();
    throw;
  }

  std::string timer_command, timer_id;
  try {
    const int ms = timeout_ms(timeout);
    // Not tied to the root: the root is destroyed from inside this very command.
    timer_command = tcl.create_command([&tcl, path = root.path()] {
      if (tcl.widget_exists(path)) tcl.call({"destroy", path});
    });
    timer_id = tcl.call({"after", ms, timer_command}).str();
    if (const char* icon = icon_image(type)) {
      const std::string box = root.path() + "." + kBoxName;
      build_box(tcl, box, title, message, icon);
      show_box_over(tcl, box, owner);
      wait_for_box(tcl, box);
    } else {
      print_unknown_usage(type);
    }
  } catch (const std::exception& e) {
    print_exception(e);
  }

  if (!timer_id.empty()) tcl.call({"after", "cancel", timer_id});
  if (!timer_command.empty()) tcl.delete_command(timer_command);
  // Gone already when the timer closed the box.
  if (tcl.widget_exists(root.path())) tcl.call({"destroy", root.path()});
}

// What a box shown without waiting needs after the call has returned.
struct OpenBox {
  tk::Interp* tcl = nullptr;
  std::string path;
  std::function<void()> on_closed;
  std::string timer_command;
  std::string timer_id;
  std::string watch_command;  // sees the box go, then tells the caller

  void finish() {
    std::function<void()> done = std::exchange(on_closed, nullptr);
    if (done) done();
  }

  // The box is gone: cancels its timer and lets the commands go. The caller is told
  // from the idle loop, not from inside Tk's destruction of windows, so it may show
  // the next box from there (and is not told at all when the whole application is
  // being torn down).
  void release() {
    if (!timer_id.empty()) tcl->call({"after", "cancel", std::exchange(timer_id, "")});
    if (!timer_command.empty()) tcl->delete_command_when_idle(std::exchange(timer_command, ""));
    if (!watch_command.empty()) {
      const std::string watch = std::exchange(watch_command, "");
      tcl->call({"after", "idle", words({watch, "closed"})});
      tcl->delete_command_when_idle(watch);
    }
  }
};

void show_no_wait(tk::Interp& tcl, const std::string& message, const std::string& title,
                  const std::string& type, const OrbTimeout& timeout,
                  std::function<void()> on_closed) {
  auto box = std::make_shared<OpenBox>();
  box->tcl = &tcl;
  box->path = tk::child_path(".", "orb") + kBoxName;
  box->on_closed = std::move(on_closed);

  int ms = 0;
  try {
    ms = timeout_ms(timeout);
  } catch (const std::exception& e) {
    print_exception(e);
    box->finish();
    return;
  }
  const char* icon = icon_image(type);
  if (!icon) {
    print_unknown_usage(type);
    box->finish();
    return;
  }

  try {
    build_box(tcl, box->path, title, message, icon);
    // However the box goes (button, timer, someone destroying it), this sees it.
    box->watch_command = tcl.create_command(
        [box](const std::vector<Obj>& args) {
          const std::string what = args.empty() ? "" : args[0].str();
          if (what == box->path) box->release();  // <Destroy> also comes for the children
          if (what == "closed") box->finish();
          return Obj();
        },
        "orbwatch");
    tcl.call({"bind", box->path, "<Destroy>", words({box->watch_command, "%W"})});
    box->timer_command = tcl.create_command([box] {
      if (box->tcl->widget_exists(box->path)) box->tcl->call({"destroy", box->path});
    });
    box->timer_id = tcl.call({"after", ms, box->timer_command}).str();
    show_box(tcl, box->path);
  } catch (const std::exception& e) {
    print_exception(e);
    try {
      if (tcl.widget_exists(box->path)) tcl.call({"destroy", box->path});
    } catch (const tk::TclError&) {
    }
    box->release();
    box->finish();
  }
}

// The dialog's button: closes it. `dialog` is taken by value because the command
// that calls this is deleted together with the dialog.
void send(tk::Interp& tcl, const std::string dialog) {
  if (tcl.widget_exists(dialog)) tcl.call({"destroy", dialog});
}

}  // namespace

void orb_message_with_timeout(tk::Interp& interp, const std::string& message,
                              const std::string& title, const std::string& type,
                              const OrbTimeout& timeout, const std::string& owner) {
  tk::post_and_wait([&] { show_and_wait(interp, message, title, type, timeout, owner); });
}

void orb_message_with_timeout_no_wait(tk::Interp& interp, const std::string& message,
                                      const std::string& title, const std::string& type,
                                      const OrbTimeout& timeout, std::function<void()> on_closed) {
  if (tk::on_gui_thread()) {
    show_no_wait(interp, message, title, type, timeout, std::move(on_closed));
    return;
  }
  const bool queued = tk::post(
      [&interp, message, title, type, timeout, on_closed = std::move(on_closed)]() mutable {
        show_no_wait(interp, message, title, type, timeout, std::move(on_closed));
      });
  if (!queued) throw tk::GuiThreadClosed();
}

void orb_input_window(tk::Interp& interp, const std::string& main_window,
                      const std::string& string_var, const std::string& title,
                      const std::string& input_info, const std::string& send_info) {
  const tk::Widget dialog = tk::Widget::create(interp, "toplevel", main_window, {}, "orbinput");
  const std::string& path = dialog.path();
  interp.call({"wm", "title", path, title});
  interp.call({"wm", "geometry", path, "400x200"});
  interp.call({"wm", "resizable", path, 0, 0});

  const tk::Widget info = tk::Widget::create(
      interp, "label", path,
      {"-text", input_info, "-font", words({"Arabic Transparent", 15, "bold"})}, "info");
  interp.call({"grid", info.path(), "-column", 0, "-row", 0, "-pady", 40});

  const tk::Widget entry = tk::Widget::create(interp, "entry", path,
                                              {"-width", 50, "-textvariable", string_var}, "entry");
  interp.call({"grid", entry.path(), "-column", 0, "-row", 1, "-padx", 20, "-ipady", 3});

  const std::string send_command =
      dialog.command([&interp, path = dialog.path()] { send(interp, path); });
  const tk::Widget button = tk::Widget::create(
      interp, "button", path,
      {"-text", send_info, "-height", 1, "-width", 10, "-command", send_command}, "send");
  interp.call(
      {"grid", button.path(), "-column", 0, "-row", 2, "-padx", 20, "-pady", 15, "-ipady", 3});

  interp.call({"grab", "set", path});
}

}  // namespace tv::core

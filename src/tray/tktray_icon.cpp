// The tray icon on X11: tktray's freedesktop icon in a Tcl interpreter of its own,
// with its own Tk and its own display connection, made and run on the tray thread.
// The GUI thread's interpreter never sees it, so the icon's menu keeps working while
// the GUI thread is busy, and a menu callback that waits holds up only the icon.
//
// The Linux build's make_tray_icon and remove_tray_icons of platform/tray_icon.h are
// defined here, at the end; the Windows build's are in platform/win32/tray_icon.cpp.
#include <algorithm>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/diagnostics.h"
#include "imaging/photo.h"
#include "platform/tray_icon.h"
#include "platform/tray_loop_state.h"
#include "tk/interp.h"
#include "tk/thread_events.h"

namespace tv::tray {
namespace {

using platform::TrayIconError;
using tk::Obj;

// A usual tray height, for the first picture; corrected as soon as the icon docks.
constexpr int kFirstHeight = 22;
// How often the icon looks whether it is docked and how high its place in the tray is.
constexpr int kPollMs = 500;
constexpr int kTooltipDelayMs = 600;
// Heights outside this range are a tray in the middle of a change, not a size to draw.
constexpr int kMinHeight = 8;
constexpr int kMaxHeight = 256;

constexpr const char* kIcon = ".icon";
constexpr const char* kMenu = ".menu";
constexpr const char* kTooltip = ".tooltip";
constexpr const char* kTooltipText = ".tooltip.text";
constexpr const char* kPicture = "tvtray_picture";

tk::Interp start_tk() {
  try {
    return tk::Interp();
  } catch (const tk::TclError& e) {
    throw TrayIconError("cannot start Tk for the tray icon: " + e.info());
  }
}

std::optional<int> int_of(const Obj& word) {
  try {
    return static_cast<int>(word.to_int());
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

class TktrayIcon final : public platform::TrayIcon {
 public:
  explicit TktrayIcon(platform::TrayIconSpec spec);
  TktrayIcon(const TktrayIcon&) = delete;
  TktrayIcon& operator=(const TktrayIcon&) = delete;

  void run() override;
  void stop() override;

 private:
  // One command as words; gives its result, throws TrayIconError with Tcl's message.
  std::string call(const std::vector<Obj>& words);
  void build();
  void put_picture(int height);
  void choose(std::size_t index);
  void gesture(const std::string& kind, int x, int y);
  void on_poll();
  void poll();
  void on_tooltip_due();
  void show_tooltip();
  void hide_tooltip();
  // Cancels a timer of `after`, when there is one.
  void cancel(std::string& timer);
  void cancel_timers();

  platform::TrayIconSpec spec_;
  platform::TrayLoopState state_;
  tk::Interp interp_;
  tk::ThreadEvents events_;  // how a stop from another thread reaches the loop

  // The tray thread's own state.
  std::string poll_command_;
  std::string tooltip_command_;
  bool tooltip_shown_ = false;
  int picture_height_ = 0;
  int pointer_x_ = 0;
  int pointer_y_ = 0;
  std::string poll_timer_;  // the timers' `after` names; empty when none is due
  std::string tooltip_timer_;
};

TktrayIcon::TktrayIcon(platform::TrayIconSpec spec)
    : spec_(std::move(spec)), state_(spec_.on_shown_changed), interp_(start_tk()) {
  build();
  // Due only once the loop runs: no event is served before.
  poll_timer_ = call({"after", kPollMs, poll_command_});
  state_.set_shown(call({kIcon, "docked"}) == "1");
}

std::string TktrayIcon::call(const std::vector<Obj>& words) {
  try {
    return interp_.call(words).str();
  } catch (const tk::TclError& e) {
    throw TrayIconError(e.what());
  }
}

void TktrayIcon::build() {
  // The tray's windows belong to another program, which may end at any moment. A
  // request on one that has just gone fails with BadWindow, which Tk hands to Xlib's
  // default handler, and that ends the whole process. On this connection, which
  // serves the icon alone, it only means that the tray is gone, as the next look at
  // the icon finds.
  interp_.ignore_bad_window_errors();
  const std::string choose_command = interp_.create_command(
      [this](const std::vector<Obj>& args) {
        const std::optional<int> index = args.size() == 1 ? int_of(args[0]) : std::nullopt;
        if (index && *index >= 0) choose(static_cast<std::size_t>(*index));
        return Obj();
      },
      "tray_choose");
  const std::string gesture_command = interp_.create_command(
      [this](const std::vector<Obj>& args) {
        if (args.size() != 3) return Obj();
        const std::optional<int> x = int_of(args[1]);
        const std::optional<int> y = int_of(args[2]);
        if (x && y) gesture(args[0].str(), *x, *y);
        return Obj();
      },
      "tray_gesture");
  const std::string error_command = interp_.create_command(
      [](const std::vector<Obj>& args) {
        diag::error("tray icon: " + (args.empty() ? std::string() : args[0].str()));
        return Obj();
      },
      "tray_error");
  poll_command_ = interp_.create_command([this] { on_poll(); }, "tray_poll");
  tooltip_command_ = interp_.create_command([this] { on_tooltip_due(); }, "tray_tooltip");
  // Tk's own handler would open a dialog box for an error in a binding.
  call({"interp", "bgerror", "", error_command});
  call({"wm", "withdraw", "."});
  try {
    call({"package", "require", "tktray"});
  } catch (const TrayIconError& e) {
    throw TrayIconError(std::string("no tray support (tktray): ") + e.what());
  }

  call({"menu", kMenu, "-tearoff", "0"});
  for (std::size_t i = 0; i < spec_.menu.size(); ++i)
    call({kMenu, "add", "command", "-label", spec_.menu[i].label, "-command",
          Obj(std::vector<Obj>{choose_command, static_cast<int>(i)})});

  call({"toplevel", kTooltip, "-borderwidth", "0"});
  call({"wm", "withdraw", kTooltip});
  call({"wm", "overrideredirect", kTooltip, 1});
  call({"wm", "title", kTooltip, spec_.title});
  call({"label", kTooltipText, "-text", spec_.title, "-background", "#ffffe1", "-foreground",
        "#000000", "-borderwidth", 1, "-relief", "solid", "-padx", 4, "-pady", 1});
  call({"pack", kTooltipText});

  call({"image", "create", "photo", kPicture});
  put_picture(kFirstHeight);
  std::vector<Obj> icon{"tktray::icon", kIcon, "-image", kPicture, "-docked", 1};
  if (!spec_.name.empty()) {
    // The class is the name trays remember the icon by.
    icon.emplace_back("-class");
    icon.emplace_back(spec_.name);
  }
  call(icon);
  const std::vector<std::pair<const char*, const char*>> gestures = {
      {"<ButtonPress-3>", "menu"}, {"<ButtonPress-1>", "press"}, {"<ButtonPress-2>", "press"},
      {"<Enter>", "hover"},        {"<Motion>", "hover"},        {"<Leave>", "leave"}};
  for (const auto& [sequence, kind] : gestures)
    call({"bind", kIcon, sequence, Obj(std::vector<Obj>{gesture_command, kind, "%X", "%Y"})});
}

void TktrayIcon::put_picture(int height) {
  if (!spec_.picture) throw TrayIconError("the tray icon has no picture");
  platform::TrayPicture picture = spec_.picture(height);
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgba.size() !=
          static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4)
    throw TrayIconError("the tray icon's picture has no pixels");
  try {
    imaging::put_photo(interp_, kPicture,
                       imaging::Rgba{picture.width, picture.height, std::move(picture.rgba)});
  } catch (const tk::TclError& e) {
    throw TrayIconError(std::string("cannot draw the tray icon: ") + e.what());
  }
  picture_height_ = height;
}

void TktrayIcon::run() {
  if (!state_.begin_loop()) return;
  while (!state_.stopping())
    interp_.do_one_event(true);
  state_.loop_ended();
  // A stop that raced the end of the loop left its event behind.
  events_.drop_pending();
  try {
    cancel_timers();
    hide_tooltip();
    call({"destroy", kIcon});
    call({"update", "idletasks"});
    interp_.flush_display();
  } catch (const TrayIconError& e) {
    diag::error(e.what());
  }
}

void TktrayIcon::stop() {
  state_.request_stop([this] {
    if (events_.on_own_thread()) {
      state_.end_loop();
      return;
    }
    // Only the tray thread may touch its interpreter: the stop travels as an event of
    // its queue, which wakes its loop.
    events_.post([this] { state_.end_loop(); });
  });
}

void TktrayIcon::choose(std::size_t index) {
  state_.choose(
      *this, spec_.menu, index,
      [this] {
        hide_tooltip();
        // The menu is already taken down; the server must see that before the callback
        // holds the loop, or the menu would stay on screen meanwhile.
        call({"update", "idletasks"});
        interp_.flush_display();
      },
      // Clicks made while the callback ran are read now, and dropped while busy.
      [this] { call({"update"}); });
}

void TktrayIcon::gesture(const std::string& kind, int x, int y) {
  if (state_.deaf()) return;
  try {
    if (kind == "menu") {
      hide_tooltip();
      if (!spec_.menu.empty()) call({"tk_popup", kMenu, x, y});
    } else if (kind == "hover") {
      pointer_x_ = x;
      pointer_y_ = y;
      if (!tooltip_shown_ && !spec_.title.empty()) {
        cancel(tooltip_timer_);
        tooltip_timer_ = call({"after", kTooltipDelayMs, tooltip_command_});
      }
    } else {
      hide_tooltip();
    }
  } catch (const std::exception& e) {
    diag::error(e.what());
  }
}

void TktrayIcon::on_poll() {
  poll_timer_.clear();
  try {
    poll();
  } catch (const std::exception& e) {
    diag::error(e.what());
  }
  if (!state_.stopping()) poll_timer_ = call({"after", kPollMs, poll_command_});
}

void TktrayIcon::poll() {
  const bool docked = call({kIcon, "docked"}) == "1";
  state_.set_shown(docked);
  if (!docked) return;
  std::istringstream box(call({kIcon, "bbox"}));
  int left = 0, top = 0, right = 0, bottom = 0;
  if (!(box >> left >> top >> right >> bottom)) return;
  // A vertical tray fixes the width of its places, a horizontal one their height.
  const bool vertical = call({kIcon, "orientation"}) == "vertical";
  const int height = vertical ? right - left + 1 : bottom - top + 1;
  if (height < kMinHeight || height > kMaxHeight || height == picture_height_) return;
  put_picture(height);
}

void TktrayIcon::on_tooltip_due() {
  tooltip_timer_.clear();
  try {
    show_tooltip();
  } catch (const std::exception& e) {
    diag::error(e.what());
  }
}

void TktrayIcon::show_tooltip() {
  if (state_.deaf()) return;
  call({"update", "idletasks"});
  const int width = std::stoi(call({"winfo", "reqwidth", kTooltip}));
  const int height = std::stoi(call({"winfo", "reqheight", kTooltip}));
  const int screen_width = std::stoi(call({"winfo", "screenwidth", kTooltip}));
  const int screen_height = std::stoi(call({"winfo", "screenheight", kTooltip}));
  // Below the pointer, or above it at the bottom of the screen; never off the screen.
  const int x = std::clamp(pointer_x_ + 12, 0, std::max(0, screen_width - width));
  int y = pointer_y_ + 20;
  if (y + height > screen_height) y = std::max(0, pointer_y_ - height - 8);
  std::string place(1, '+');
  place += std::to_string(x);
  place += '+';
  place += std::to_string(y);
  call({"wm", "geometry", kTooltip, place});
  call({"wm", "deiconify", kTooltip});
  call({"raise", kTooltip});
  tooltip_shown_ = true;
}

void TktrayIcon::hide_tooltip() {
  cancel(tooltip_timer_);
  if (!tooltip_shown_) return;
  tooltip_shown_ = false;
  call({"wm", "withdraw", kTooltip});
}

void TktrayIcon::cancel(std::string& timer) {
  if (timer.empty()) return;
  const std::string name = std::move(timer);
  timer.clear();
  call({"after", "cancel", name});
}

void TktrayIcon::cancel_timers() {
  cancel(poll_timer_);
  cancel(tooltip_timer_);
}

}  // namespace
}  // namespace tv::tray

namespace tv::platform {

std::unique_ptr<TrayIcon> make_tray_icon(TrayIconSpec spec) {
  return std::make_unique<tray::TktrayIcon>(std::move(spec));
}

// On X11 the notification area drops the icons with the process's connection.
void remove_tray_icons() {}

}  // namespace tv::platform

// The tray icon on X11: tktray's freedesktop icon in a Tcl interpreter of its own,
// with its own Tk and its own display connection, made and run on the tray thread.
// The GUI thread's interpreter never sees it, so the icon's menu keeps working while
// the GUI thread is busy, and a menu callback that waits holds up only the icon.
#include "platform/tray_icon.h"

#include <X11/Xlib.h>
#include <tcl.h>
#include <tk.h>

#include <algorithm>
#include <iostream>
#include <mutex>
#include <sstream>
#include <vector>

namespace tv::platform {
namespace {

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
constexpr const char* kChoose = "tvtray_choose";
constexpr const char* kGesture = "tvtray_gesture";
constexpr const char* kError = "tvtray_error";

// One word for Tcl, holding its own reference.
class Word {
 public:
  Word(const std::string& text)
      : obj_(Tcl_NewStringObj(text.data(), static_cast<int>(text.size()))) {
    Tcl_IncrRefCount(obj_);
  }
  Word(const char* text) : Word(std::string(text)) {}
  Word(int value) : obj_(Tcl_NewIntObj(value)) { Tcl_IncrRefCount(obj_); }
  // A list of words, which as a script is exactly one command with those words.
  Word(const std::vector<Word>& elements) : obj_(Tcl_NewListObj(0, nullptr)) {
    Tcl_IncrRefCount(obj_);
    for (const Word& w : elements)
      Tcl_ListObjAppendElement(nullptr, obj_, w.get());
  }
  Word(const Word& other) : obj_(other.obj_) { Tcl_IncrRefCount(obj_); }
  Word& operator=(const Word&) = delete;
  ~Word() { Tcl_DecrRefCount(obj_); }
  Tcl_Obj* get() const { return obj_; }

 private:
  Tcl_Obj* obj_;
};

std::string result_of(Tcl_Interp* interp) { return Tcl_GetStringResult(interp); }

int ignore_x_error(ClientData, XErrorEvent*) { return 0; }

}  // namespace

class TktrayIcon final : public TrayIcon {
 public:
  explicit TktrayIcon(TrayIconSpec spec);
  ~TktrayIcon() override;
  TktrayIcon(const TktrayIcon&) = delete;
  TktrayIcon& operator=(const TktrayIcon&) = delete;

  void run() override;
  void stop() override;

 private:
  struct StopEvent {
    Tcl_Event header;  // must come first: Tcl frees the event through this pointer
    TktrayIcon* icon;
  };
  static int on_stop_event(Tcl_Event* event, int flags);
  static int is_stop_event(Tcl_Event* event, ClientData icon);
  static int choose_command(ClientData data, Tcl_Interp*, int objc, Tcl_Obj* const objv[]);
  static int gesture_command(ClientData data, Tcl_Interp*, int objc, Tcl_Obj* const objv[]);
  static int error_command(ClientData data, Tcl_Interp*, int objc, Tcl_Obj* const objv[]);
  static void on_poll(ClientData data);
  static void on_tooltip_due(ClientData data);

  // One command as words; gives its result, throws TrayIconError with Tcl's message.
  std::string call(const std::vector<Word>& words);
  void build();
  void put_picture(int height);
  void choose(std::size_t index);
  void gesture(const std::string& kind, int x, int y);
  void poll();
  void tell_shown();
  void show_tooltip();
  void hide_tooltip();
  void cancel_timers();

  TrayIconSpec spec_;
  Tcl_Interp* interp_ = nullptr;
  Tcl_ThreadId thread_;

  std::mutex mutex_;  // guards loop_ and stop_requested_, which stop() reads
  enum class Loop { not_started, running, ended } loop_ = Loop::not_started;
  bool stop_requested_ = false;

  // The tray thread's own state.
  bool stopping_ = false;
  bool busy_ = false;  // a menu callback runs: gestures are dropped
  bool shown_ = false;
  bool tooltip_shown_ = false;
  int picture_height_ = 0;
  int pointer_x_ = 0;
  int pointer_y_ = 0;
  Tcl_TimerToken poll_timer_ = nullptr;
  Tcl_TimerToken tooltip_timer_ = nullptr;
};

TktrayIcon::TktrayIcon(TrayIconSpec spec)
    : spec_(std::move(spec)), interp_(Tcl_CreateInterp()), thread_(Tcl_GetCurrentThread()) {
  try {
    build();
    shown_ = call({kIcon, "docked"}) == "1";
  } catch (...) {
    Tcl_DeleteInterp(interp_);
    throw;
  }
  tell_shown();
}

TktrayIcon::~TktrayIcon() {
  cancel_timers();
  if (!Tcl_InterpDeleted(interp_)) Tcl_DeleteInterp(interp_);
}

std::string TktrayIcon::call(const std::vector<Word>& words) {
  std::vector<Tcl_Obj*> objv;
  objv.reserve(words.size());
  for (const Word& w : words)
    objv.push_back(w.get());
  if (Tcl_EvalObjv(interp_, static_cast<int>(objv.size()), objv.data(), TCL_EVAL_GLOBAL) !=
      TCL_OK) {
    const std::string message = result_of(interp_);
    Tcl_ResetResult(interp_);
    throw TrayIconError(message);
  }
  std::string result = result_of(interp_);
  Tcl_ResetResult(interp_);
  return result;
}

void TktrayIcon::build() {
  if (Tcl_Init(interp_) != TCL_OK || Tk_Init(interp_) != TCL_OK)
    throw TrayIconError("cannot start Tk for the tray icon: " + result_of(interp_));
  // The tray's windows belong to another program, which may end at any moment. A
  // request on one that has just gone fails with BadWindow, which Tk hands to Xlib's
  // default handler, and that ends the whole process. On this connection, which
  // serves the icon alone, it only means that the tray is gone, as the next look at
  // the icon finds.
  Tk_CreateErrorHandler(Tk_Display(Tk_MainWindow(interp_)), BadWindow, -1, -1, ignore_x_error,
                        nullptr);
  Tcl_CreateObjCommand(interp_, kChoose, choose_command, this, nullptr);
  Tcl_CreateObjCommand(interp_, kGesture, gesture_command, this, nullptr);
  Tcl_CreateObjCommand(interp_, kError, error_command, this, nullptr);
  // Tk's own handler would open a dialog box for an error in a binding.
  call({"interp", "bgerror", "", kError});
  call({"wm", "withdraw", "."});
  try {
    call({"package", "require", "tktray"});
  } catch (const TrayIconError& e) {
    throw TrayIconError(std::string("no tray support (tktray): ") + e.what());
  }

  call({"menu", kMenu, "-tearoff", "0"});
  for (std::size_t i = 0; i < spec_.menu.size(); ++i)
    call({kMenu, "add", "command", "-label", spec_.menu[i].label, "-command",
          Word(std::vector<Word>{kChoose, static_cast<int>(i)})});

  call({"toplevel", kTooltip, "-borderwidth", "0"});
  call({"wm", "withdraw", kTooltip});
  call({"wm", "overrideredirect", kTooltip, 1});
  call({"wm", "title", kTooltip, spec_.title});
  call({"label", kTooltipText, "-text", spec_.title, "-background", "#ffffe1", "-foreground",
        "#000000", "-borderwidth", 1, "-relief", "solid", "-padx", 4, "-pady", 1});
  call({"pack", kTooltipText});

  call({"image", "create", "photo", kPicture});
  put_picture(kFirstHeight);
  std::vector<Word> icon{"tktray::icon", kIcon, "-image", kPicture, "-docked", 1};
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
    call({"bind", kIcon, sequence, Word(std::vector<Word>{kGesture, kind, "%X", "%Y"})});
}

void TktrayIcon::put_picture(int height) {
  if (!spec_.picture) throw TrayIconError("the tray icon has no picture");
  TrayPicture picture = spec_.picture(height);
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgba.size() !=
          static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4)
    throw TrayIconError("the tray icon's picture has no pixels");
  Tk_PhotoHandle photo = Tk_FindPhoto(interp_, kPicture);
  if (!photo) throw TrayIconError("the tray icon's photo is gone");
  Tk_PhotoImageBlock block{};
  block.pixelPtr = picture.rgba.data();
  block.width = picture.width;
  block.height = picture.height;
  block.pitch = picture.width * 4;
  block.pixelSize = 4;
  block.offset[0] = 0;
  block.offset[1] = 1;
  block.offset[2] = 2;
  block.offset[3] = 3;
  if (Tk_PhotoSetSize(interp_, photo, picture.width, picture.height) != TCL_OK ||
      Tk_PhotoPutBlock(interp_, photo, &block, 0, 0, picture.width, picture.height,
                       TK_PHOTO_COMPOSITE_SET) != TCL_OK) {
    const std::string message = result_of(interp_);
    Tcl_ResetResult(interp_);
    throw TrayIconError("cannot draw the tray icon: " + message);
  }
  picture_height_ = height;
}

void TktrayIcon::run() {
  {
    std::lock_guard lock(mutex_);
    if (loop_ != Loop::not_started) return;
    if (stop_requested_) {
      loop_ = Loop::ended;
      return;
    }
    loop_ = Loop::running;
  }
  poll_timer_ = Tcl_CreateTimerHandler(kPollMs, on_poll, this);
  while (!stopping_)
    Tcl_DoOneEvent(TCL_ALL_EVENTS);
  {
    std::lock_guard lock(mutex_);
    loop_ = Loop::ended;
  }
  // A stop that raced the end of the loop left its event behind.
  Tcl_DeleteEvents(is_stop_event, this);
  cancel_timers();
  try {
    hide_tooltip();
    call({"destroy", kIcon});
    call({"update", "idletasks"});
    XFlush(Tk_Display(Tk_MainWindow(interp_)));
  } catch (const TrayIconError& e) {
    std::cerr << "[err]" << e.what() << std::endl;
  }
}

void TktrayIcon::stop() {
  std::lock_guard lock(mutex_);
  if (loop_ == Loop::ended) return;
  if (loop_ == Loop::not_started) {
    stop_requested_ = true;
    return;
  }
  if (Tcl_GetCurrentThread() == thread_) {
    stopping_ = true;
    return;
  }
  // Only the tray thread may touch its interpreter: the stop travels as an event of
  // its queue, and the alert wakes its loop.
  auto* event = static_cast<StopEvent*>(static_cast<void*>(Tcl_Alloc(sizeof(StopEvent))));
  event->header.proc = on_stop_event;
  event->header.nextPtr = nullptr;
  event->icon = this;
  Tcl_ThreadQueueEvent(thread_, &event->header, TCL_QUEUE_TAIL);
  Tcl_ThreadAlert(thread_);
}

int TktrayIcon::on_stop_event(Tcl_Event* event, int) {
  reinterpret_cast<StopEvent*>(event)->icon->stopping_ = true;
  return 1;
}

int TktrayIcon::is_stop_event(Tcl_Event* event, ClientData icon) {
  return event->proc == on_stop_event && reinterpret_cast<StopEvent*>(event)->icon == icon;
}

int TktrayIcon::choose_command(ClientData data, Tcl_Interp*, int objc, Tcl_Obj* const objv[]) {
  int index = -1;
  if (objc == 2 && Tcl_GetIntFromObj(nullptr, objv[1], &index) == TCL_OK && index >= 0)
    static_cast<TktrayIcon*>(data)->choose(static_cast<std::size_t>(index));
  return TCL_OK;
}

int TktrayIcon::gesture_command(ClientData data, Tcl_Interp*, int objc, Tcl_Obj* const objv[]) {
  int x = 0, y = 0;
  if (objc == 4 && Tcl_GetIntFromObj(nullptr, objv[2], &x) == TCL_OK &&
      Tcl_GetIntFromObj(nullptr, objv[3], &y) == TCL_OK)
    static_cast<TktrayIcon*>(data)->gesture(Tcl_GetString(objv[1]), x, y);
  return TCL_OK;
}

int TktrayIcon::error_command(ClientData, Tcl_Interp*, int objc, Tcl_Obj* const objv[]) {
  std::cerr << "[err]tray icon: " << (objc > 1 ? Tcl_GetString(objv[1]) : "") << std::endl;
  return TCL_OK;
}

void TktrayIcon::choose(std::size_t index) {
  if (busy_ || stopping_ || index >= spec_.menu.size()) return;
  const TrayMenuItem& item = spec_.menu[index];
  busy_ = true;
  try {
    hide_tooltip();
    // The menu is already taken down; the server must see that before the callback
    // holds the loop, or the menu would stay on screen meanwhile.
    call({"update", "idletasks"});
    XFlush(Tk_Display(Tk_MainWindow(interp_)));
  } catch (const std::exception& e) {
    std::cerr << "[err]" << e.what() << std::endl;
  }
  try {
    if (item.on_choose) item.on_choose(*this, item);
  } catch (const std::exception& e) {
    std::cerr << "[err]" << e.what() << std::endl;
  } catch (...) {
    std::cerr << "[err]unknown error in a tray menu item" << std::endl;
  }
  try {
    // Clicks made while the callback ran are read now, and dropped while busy.
    call({"update"});
  } catch (const std::exception& e) {
    std::cerr << "[err]" << e.what() << std::endl;
  }
  busy_ = false;
}

void TktrayIcon::gesture(const std::string& kind, int x, int y) {
  if (busy_ || stopping_) return;
  try {
    if (kind == "menu") {
      hide_tooltip();
      if (!spec_.menu.empty()) call({"tk_popup", kMenu, x, y});
    } else if (kind == "hover") {
      pointer_x_ = x;
      pointer_y_ = y;
      if (!tooltip_shown_ && !spec_.title.empty()) {
        if (tooltip_timer_) Tcl_DeleteTimerHandler(tooltip_timer_);
        tooltip_timer_ = Tcl_CreateTimerHandler(kTooltipDelayMs, on_tooltip_due, this);
      }
    } else {
      hide_tooltip();
    }
  } catch (const std::exception& e) {
    std::cerr << "[err]" << e.what() << std::endl;
  }
}

void TktrayIcon::on_poll(ClientData data) {
  auto* icon = static_cast<TktrayIcon*>(data);
  icon->poll_timer_ = nullptr;
  try {
    icon->poll();
  } catch (const std::exception& e) {
    std::cerr << "[err]" << e.what() << std::endl;
  }
  if (!icon->stopping_) icon->poll_timer_ = Tcl_CreateTimerHandler(kPollMs, on_poll, icon);
}

void TktrayIcon::poll() {
  const bool docked = call({kIcon, "docked"}) == "1";
  if (docked != shown_) {
    shown_ = docked;
    tell_shown();
  }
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

void TktrayIcon::tell_shown() {
  if (!spec_.on_shown_changed) return;
  try {
    spec_.on_shown_changed(shown_);
  } catch (const std::exception& e) {
    std::cerr << "[err]" << e.what() << std::endl;
  }
}

void TktrayIcon::on_tooltip_due(ClientData data) {
  auto* icon = static_cast<TktrayIcon*>(data);
  icon->tooltip_timer_ = nullptr;
  try {
    icon->show_tooltip();
  } catch (const std::exception& e) {
    std::cerr << "[err]" << e.what() << std::endl;
  }
}

void TktrayIcon::show_tooltip() {
  if (busy_ || stopping_) return;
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
  if (tooltip_timer_) {
    Tcl_DeleteTimerHandler(tooltip_timer_);
    tooltip_timer_ = nullptr;
  }
  if (!tooltip_shown_) return;
  tooltip_shown_ = false;
  call({"wm", "withdraw", kTooltip});
}

void TktrayIcon::cancel_timers() {
  if (poll_timer_) Tcl_DeleteTimerHandler(poll_timer_);
  if (tooltip_timer_) Tcl_DeleteTimerHandler(tooltip_timer_);
  poll_timer_ = tooltip_timer_ = nullptr;
}

std::unique_ptr<TrayIcon> make_tray_icon(TrayIconSpec spec) {
  return std::make_unique<TktrayIcon>(std::move(spec));
}

void remove_tray_icons() {}

}  // namespace tv::platform

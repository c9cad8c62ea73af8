// The tray icon on Windows: a Shell_NotifyIconW icon owned by a message-only window,
// made and run on the tray thread with a message loop of its own. The GUI thread
// never sees it, so the icon's menu keeps working while the GUI thread is busy.
#include "platform/tray_icon.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/tray_loop_state.h"
#include "platform/win32/wide.h"

namespace tv::platform {
namespace {

constexpr UINT kIconId = 1;
constexpr UINT kNotifyMessage = WM_APP + 1;  // the icon's mouse messages
constexpr UINT kStopMessage = WM_APP + 2;
// A message-only window hears no broadcast, so no "TaskbarCreated" either: the icon
// looks this often whether the notification area still holds it, as a restarted
// shell forgets every icon.
constexpr UINT_PTR kPollTimer = 1;
constexpr UINT kPollMs = 2000;
constexpr wchar_t kWindowClass[] = L"TomevaultTrayWindow";

// The picture as an icon: a 32-bit top-down colour bitmap with its alpha, and an
// empty mask, which the alpha overrides.
HICON make_icon(const TrayPicture& picture) {
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgba.size() !=
          static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4)
    throw TrayIconError("the tray icon's picture has no pixels");
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof header;
  header.bV5Width = picture.width;
  header.bV5Height = -picture.height;
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  header.bV5RedMask = 0x00ff0000;
  header.bV5GreenMask = 0x0000ff00;
  header.bV5BlueMask = 0x000000ff;
  header.bV5AlphaMask = 0xff000000;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP color = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS,
                                   &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (!color || !bits) throw TrayIconError("cannot make the tray icon's bitmap");
  auto* out = static_cast<unsigned char*>(bits);
  for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
    out[i + 0] = picture.rgba[i + 2];
    out[i + 1] = picture.rgba[i + 1];
    out[i + 2] = picture.rgba[i + 0];
    out[i + 3] = picture.rgba[i + 3];
  }
  HBITMAP mask = CreateBitmap(picture.width, picture.height, 1, 1, nullptr);
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmMask = mask;
  info.hbmColor = color;
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(mask);
  DeleteObject(color);
  if (!icon) throw TrayIconError("cannot make the tray icon: " + win32::error_text(GetLastError()));
  return icon;
}

// The icons in the notification area, by their windows: the end of the process takes
// them out from whatever thread ends it.
class IconsShown {
 public:
  void add(HWND window) {
    std::lock_guard lock(mutex_);
    if (std::find(windows_.begin(), windows_.end(), window) == windows_.end())
      windows_.push_back(window);
  }
  void forget(HWND window) {
    std::lock_guard lock(mutex_);
    windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
  }
  void remove_all() {
    std::lock_guard lock(mutex_);
    for (HWND window : windows_)
      remove_icon_of(window);
    windows_.clear();
  }
  static void remove_icon_of(HWND window) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = kIconId;
    Shell_NotifyIconW(NIM_DELETE, &data);
  }

 private:
  std::mutex mutex_;
  std::vector<HWND> windows_;
};

IconsShown& icons_shown() {
  static IconsShown* const icons = new IconsShown;  // never destroyed: used at the end
  return *icons;
}

class NotifyTrayIcon final : public TrayIcon {
 public:
  explicit NotifyTrayIcon(TrayIconSpec spec);
  ~NotifyTrayIcon() override;
  NotifyTrayIcon(const NotifyTrayIcon&) = delete;
  NotifyTrayIcon& operator=(const NotifyTrayIcon&) = delete;

  void run() override;
  void stop() override;

 private:
  static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT on_message(UINT message, WPARAM w, LPARAM l);
  NOTIFYICONDATAW icon_data(UINT flags) const;
  bool add_icon();
  void poll();
  void show_menu();
  void choose(std::size_t index);

  TrayIconSpec spec_;
  HWND window_ = nullptr;
  HMENU menu_ = nullptr;
  HICON icon_ = nullptr;
  int icon_height_ = 0;
  TrayLoopState state_;
};

NotifyTrayIcon::NotifyTrayIcon(TrayIconSpec spec)
    : spec_(std::move(spec)), state_(spec_.on_shown_changed) {
  if (!spec_.picture) throw TrayIconError("the tray icon has no picture");
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = window_procedure;
  window_class.hInstance = instance;
  window_class.lpszClassName = kWindowClass;
  // A second icon in the same process finds the class registered already.
  if (!RegisterClassExW(&window_class) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    throw TrayIconError("cannot register the tray window: " + win32::error_text(GetLastError()));
  window_ = CreateWindowExW(0, kWindowClass, win32::widen(spec_.name).c_str(), 0, 0, 0, 0, 0,
                            HWND_MESSAGE, nullptr, instance, nullptr);
  if (!window_)
    throw TrayIconError("cannot make the tray window: " + win32::error_text(GetLastError()));
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  try {
    icon_height_ = GetSystemMetrics(SM_CYSMICON);
    if (icon_height_ <= 0) icon_height_ = 16;
    icon_ = make_icon(spec_.picture(icon_height_));
    menu_ = CreatePopupMenu();
    for (std::size_t i = 0; i < spec_.menu.size(); ++i)
      AppendMenuW(menu_, MF_STRING, static_cast<UINT_PTR>(i + 1),
                  win32::widen(spec_.menu[i].label).c_str());
  } catch (...) {
    if (icon_) DestroyIcon(icon_);
    if (menu_) DestroyMenu(menu_);
    DestroyWindow(window_);
    throw;
  }
  state_.set_shown(add_icon());
}

NotifyTrayIcon::~NotifyTrayIcon() {
  icons_shown().forget(window_);
  IconsShown::remove_icon_of(window_);
  KillTimer(window_, kPollTimer);
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  DestroyWindow(window_);
  DestroyMenu(menu_);
  DestroyIcon(icon_);
}

NOTIFYICONDATAW NotifyTrayIcon::icon_data(UINT flags) const {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = window_;
  data.uID = kIconId;
  data.uFlags = flags;
  data.uCallbackMessage = kNotifyMessage;
  data.hIcon = icon_;
  std::wstring tip;
  try {
    tip = win32::widen(spec_.title);
  } catch (...) {
  }
  // The tooltip has room for 127 units; a cut never splits a surrogate pair.
  std::size_t length = std::min<std::size_t>(tip.size(), std::size(data.szTip) - 1);
  if (length > 0 && length < tip.size() && IS_HIGH_SURROGATE(tip[length - 1])) --length;
  tip.copy(data.szTip, length);
  return data;
}

bool NotifyTrayIcon::add_icon() {
  NOTIFYICONDATAW data = icon_data(NIF_ICON | NIF_TIP | NIF_MESSAGE);
  if (Shell_NotifyIconW(NIM_ADD, &data) == FALSE) return false;
  icons_shown().add(window_);
  return true;
}

void NotifyTrayIcon::run() {
  if (!state_.begin_loop()) return;
  SetTimer(window_, kPollTimer, kPollMs, nullptr);
  MSG message;
  while (!state_.stopping()) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0 || got == -1) break;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  KillTimer(window_, kPollTimer);
  state_.loop_ended();
}

void NotifyTrayIcon::stop() {
  // Only the tray thread touches its state: the stop travels as a message, which
  // also wakes the loop when it waits.
  state_.request_stop([this] { PostMessageW(window_, kStopMessage, 0, 0); });
}

LRESULT CALLBACK NotifyTrayIcon::window_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  auto* icon = reinterpret_cast<NotifyTrayIcon*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!icon) return DefWindowProcW(window, message, w, l);
  return icon->on_message(message, w, l);
}

LRESULT NotifyTrayIcon::on_message(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case kStopMessage:
      state_.end_loop();
      return 0;
    case WM_TIMER:
      if (w == kPollTimer) poll();
      return 0;
    case kNotifyMessage:
      if (state_.deaf()) return 0;
      if (LOWORD(l) == WM_RBUTTONUP || LOWORD(l) == WM_CONTEXTMENU) show_menu();
      return 0;
    default:
      return DefWindowProcW(window_, message, w, l);
  }
}

void NotifyTrayIcon::poll() {
  // Modifying an icon the area no longer holds fails; it is added again then.
  NOTIFYICONDATAW data = icon_data(NIF_TIP);
  state_.set_shown(Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE || add_icon());
}

void NotifyTrayIcon::show_menu() {
  if (spec_.menu.empty()) return;
  POINT at{};
  GetCursorPos(&at);
  // The menu closes on a click elsewhere only while its owner is in the foreground.
  SetForegroundWindow(window_);
  const UINT chosen = static_cast<UINT>(TrackPopupMenuEx(
      menu_, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, window_, nullptr));
  PostMessageW(window_, WM_NULL, 0, 0);
  if (chosen > 0) choose(chosen - 1);
}

void NotifyTrayIcon::choose(std::size_t index) {
  state_.choose(*this, spec_.menu, index, {}, [this] {
    // Clicks made while the callback ran are dropped, not replayed.
    MSG dropped;
    while (PeekMessageW(&dropped, window_, kNotifyMessage, kNotifyMessage, PM_REMOVE)) {
    }
  });
}

}  // namespace

std::unique_ptr<TrayIcon> make_tray_icon(TrayIconSpec spec) {
  return std::make_unique<NotifyTrayIcon>(std::move(spec));
}

void remove_tray_icons() { icons_shown().remove_all(); }

}  // namespace tv::platform

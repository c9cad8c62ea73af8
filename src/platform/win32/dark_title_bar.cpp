#include "platform/dark_title_bar.h"

#include <windows.h>
// After windows.h, which it needs.
#include <dwmapi.h>

#include <cstdio>

#include "platform/win32/wide.h"

namespace tv::platform {
namespace {

// DWMWA_USE_IMMERSIVE_DARK_MODE, as Windows 10 20H1 and later number it.
constexpr DWORD kUseImmersiveDarkMode = 20;

}  // namespace

std::optional<std::string> set_dark_title_bar(unsigned long native_window) {
  // Tk's handle is the client window; the frame with the title bar is its parent.
  HWND child = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(native_window));
  HWND frame = GetParent(child);
  if (!frame) return "the window has no frame: " + win32::error_text(GetLastError());
  const BOOL dark = TRUE;
  const HRESULT result = DwmSetWindowAttribute(frame, kUseImmersiveDarkMode, &dark, sizeof dark);
  if (FAILED(result)) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lx", static_cast<unsigned long>(result));
    return std::string("DwmSetWindowAttribute failed: ") + code;
  }
  return std::nullopt;
}

}  // namespace tv::platform

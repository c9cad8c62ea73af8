#include "platform/shell_open.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/win32/wide.h"

namespace tv::platform {

StartResult shell_open(const std::string& file_folder_or_url) {
  std::wstring target;
  try {
    target = win32::widen(file_folder_or_url);
  } catch (const std::exception&) {
    return {false, static_cast<int>(ERROR_NO_UNICODE_TRANSLATION),
            win32::error_text(ERROR_NO_UNICODE_TRANSLATION)};
  }
  // Some handlers of the shell are COM objects; a thread that already chose another
  // apartment keeps it.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  const DWORD error = GetLastError();
  if (SUCCEEDED(com)) CoUninitialize();
  if (result > 32) return {true, 0, {}};
  const DWORD code = error ? error : static_cast<DWORD>(result);
  return {false, static_cast<int>(code), win32::error_text(code)};
}

}  // namespace tv::platform

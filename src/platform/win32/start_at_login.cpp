// The start at login on Windows: a value under the current user's Run key.
#include "platform/start_at_login.h"

#include <system_error>

#include "platform/win32/wide.h"

namespace tv::platform {

void register_start_at_login(const StartAtLoginEntry& entry) {
  // The data first: a path the value cannot hold touches nothing in the registry.
  const std::wstring data = win32::widen(run_value_data(entry));
  const std::wstring name = win32::widen(entry.name);
  HKEY key = nullptr;
  LSTATUS status =
      RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", 0,
                    KEY_SET_VALUE, &key);
  if (status != ERROR_SUCCESS)
    throw std::system_error(
        static_cast<int>(status), std::system_category(),
        "RegOpenKeyExW HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
  // The size counts the terminating null, which REG_SZ data carries.
  status = RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                          static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  if (status != ERROR_SUCCESS)
    throw std::system_error(static_cast<int>(status), std::system_category(),
                            "RegSetValueExW " + entry.name);
}

}  // namespace tv::platform

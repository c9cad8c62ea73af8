// One instance per executable: a named mutex whose name comes from the executable's
// full path. The system closes it with the process, however the process ends.
#include "platform/instance_lock.h"

#include <cstdint>
#include <cstdio>
#include <system_error>

#include "platform/win32/wide.h"

namespace tv::platform {
namespace {

class MutexInstanceLock : public InstanceLock {
 public:
  explicit MutexInstanceLock(HANDLE mutex) : mutex_(mutex) {}
  ~MutexInstanceLock() override { CloseHandle(mutex_); }

 private:
  HANDLE mutex_;
};

// FNV-1a over the UTF-16 units: a mutex name cannot hold a backslash and has a
// length limit that a long path would pass.
std::wstring path_hash(const std::wstring& text) {
  std::uint64_t h = 1469598103934665603ull;
  for (const wchar_t unit : text) {
    h ^= static_cast<std::uint16_t>(unit);
    h *= 1099511628211ull;
  }
  wchar_t buffer[17];
  std::swprintf(buffer, 17, L"%016llx", static_cast<unsigned long long>(h));
  return buffer;
}

}  // namespace

std::filesystem::path current_executable() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD got = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (got == 0)
      throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                              "GetModuleFileNameW");
    if (got < buffer.size()) {
      buffer.resize(got);
      return std::filesystem::path(buffer);
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::unique_ptr<InstanceLock> take_instance_lock(const std::filesystem::path& executable) {
  std::wstring full(32768, L'\0');
  const DWORD got =
      GetFullPathNameW(executable.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (got == 0 || got >= full.size())
    full = executable.wstring();
  else
    full.resize(got);
  // Paths differ in case only on the same file.
  CharUpperBuffW(full.data(), static_cast<DWORD>(full.size()));
  const std::wstring name = L"Local\\Tomevault-" + path_hash(full);
  HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
  const DWORD error = GetLastError();
  if (!mutex) {
    // The name exists in a form this process may not open: another instance.
    if (error == ERROR_ACCESS_DENIED) return nullptr;
    throw std::system_error(static_cast<int>(error), std::system_category(), "CreateMutexW");
  }
  if (error == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return nullptr;
  }
  return std::make_unique<MutexInstanceLock>(mutex);
}

}  // namespace tv::platform

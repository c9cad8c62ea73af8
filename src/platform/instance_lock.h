#pragma once
// One running instance per executable: the lock belongs to the executable's full
// path (a copy of the tool in another folder runs on its own) and is released by the
// system when the process ends, however it ends.
#include <filesystem>
#include <memory>

namespace tv::platform {

class InstanceLock {
 public:
  virtual ~InstanceLock() = default;
};

// The lock for `executable`, or nullptr when another running instance holds it.
// Any other failure throws std::system_error.
std::unique_ptr<InstanceLock> take_instance_lock(const std::filesystem::path& executable);

// The full path of the running executable.
std::filesystem::path current_executable();

}  // namespace tv::platform

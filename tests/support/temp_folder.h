#pragma once
// A fresh folder of its own under the system's temporary folder, removed with all it
// holds when the helper goes. Made by mkdtemp, so test programs running side by side
// never share one.
#include <stdlib.h>

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace tv::test {

class TempFolder {
 public:
  explicit TempFolder(std::string_view prefix = "tv_test")
      : TempFolder(std::filesystem::temp_directory_path(), prefix) {}
  // Below `base` instead, for a test that needs a particular file system.
  TempFolder(const std::filesystem::path& base, std::string_view prefix) {
#ifdef _WIN32
    // No mkdtemp: a random name, taken only when create_directory made it.
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
      const auto candidate = base / (std::string(prefix) + "_" + std::to_string(random()));
      if (std::filesystem::create_directory(candidate)) {
        path_ = candidate;
        return;
      }
    }
    throw std::runtime_error("no fresh temporary folder in " + base.string());
#else
    std::string pattern = (base / (std::string(prefix) + "_XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
      throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    path_ = pattern;
#endif
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace tv::test

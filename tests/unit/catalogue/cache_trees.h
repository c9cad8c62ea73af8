#pragma once
// Folder trees for the cache copy's tests: made from a list of relative paths, and
// read back as a sorted list; checks run where a write fails midway; and the encodings
// the logs are written in. Names are UTF-8 text on both systems: a narrow path on
// Windows would go through the ANSI code page, which holds no 한글.
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <windows.h>
#endif

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/file_io.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"
#ifndef _WIN32
#include "support/ordinary_user.h"
#endif

namespace tv::test {

namespace fs = std::filesystem;

// The encodings by the names each system gives them: Latin-1 (the code page of
// Western Windows), and Big5, the ANSI code page of Windows in Traditional Chinese.
#ifdef _WIN32
inline constexpr const char* kLatin1 = "cp1252";
inline constexpr const char* kBig5 = "cp950";
#else
inline constexpr const char* kLatin1 = "ISO-8859-1";
inline constexpr const char* kBig5 = "BIG5";
#endif

// `relative` (UTF-8, folders separated by "/") below `root`, with the separators a
// walk of `root` gives its paths.
inline fs::path in_tree(const fs::path& root, std::string_view relative) {
  return (root / file::from_u8(relative)).make_preferred();
}

// Writes `bytes` at `file`, making its folders.
inline void put_file(const fs::path& file, std::string_view bytes) {
  fs::create_directories(file.parent_path());
  write_bytes(file, bytes);
}

// A tree from relative paths: a path ending in "/" is a folder, any other a file whose
// content is its own path.
inline void make_tree(const fs::path& root, const std::vector<std::string>& paths) {
  fs::create_directories(root);
  for (const std::string& p : paths) {
    if (!p.empty() && p.back() == '/') {
      fs::create_directories(in_tree(root, p));
    } else {
      put_file(in_tree(root, p), p);
    }
  }
}

// Every path below `root`, relative, folders ending in "/", sorted.
inline std::vector<std::string> tree_of(const fs::path& root) {
  std::vector<std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::u8string generic = entry.path().lexically_relative(root).generic_u8string();
    std::string rel(generic.begin(), generic.end());
    if (entry.is_directory() && !entry.is_symlink()) rel += "/";
    out.push_back(rel);
  }
  std::sort(out.begin(), out.end());
  return out;
}

#ifndef _WIN32

inline unsigned mode_of(const fs::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

// Runs `body` in a child process in which a write past `bytes` into any file fails
// with EFBIG, as a full disk fails one midway (SIGXFSZ ignored), and fails when a check
// inside it failed.
inline void with_file_size_limit(rlim_t bytes, const std::function<void()>& body) {
  EXPECT_EXIT(
      {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = bytes;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(3);
        body();
        std::fflush(nullptr);
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

#else

// Windows' read-only attribute, the mark a file gets not to be changed.
inline bool is_read_only(const fs::path& file) {
  const DWORD attributes = ::GetFileAttributesW(file.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}
inline void set_read_only(const fs::path& file, bool read_only) {
  const DWORD attributes = ::GetFileAttributesW(file.c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << file;
  const DWORD mark = read_only ? attributes | FILE_ATTRIBUTE_READONLY
                               : attributes & ~DWORD{FILE_ATTRIBUTE_READONLY};
  ASSERT_TRUE(::SetFileAttributesW(file.c_str(), mark)) << file;
}

// `file` held open, while it lives, as a program holds a file it lets no one else
// open meanwhile.
class HeldWithoutSharing {
 public:
  explicit HeldWithoutSharing(const fs::path& file)
      : handle_(::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {
    EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << file;
  }
  ~HeldWithoutSharing() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  HeldWithoutSharing(const HeldWithoutSharing&) = delete;
  HeldWithoutSharing& operator=(const HeldWithoutSharing&) = delete;

 private:
  HANDLE handle_;
};

#endif  // _WIN32

// The entries of `folder` itself, sorted: a temporary file left behind shows here.
inline std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(file::u8(entry.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tv::test

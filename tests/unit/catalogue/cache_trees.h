#pragma once
// Folder trees for the cache copy's tests: made from a list of relative paths, and
// read back as a sorted list; and checks run where a write fails midway.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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

#include "support/file_bytes.h"
#include "support/ordinary_user.h"
#include "support/temp_folder.h"

namespace tv::test {

namespace fs = std::filesystem;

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
      fs::create_directories(root / p);
    } else {
      put_file(root / p, p);
    }
  }
}

// Every path below `root`, relative, folders ending in "/", sorted.
inline std::vector<std::string> tree_of(const fs::path& root) {
  std::vector<std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    std::string rel = entry.path().lexically_relative(root).generic_string();
    if (entry.is_directory() && !entry.is_symlink()) rel += "/";
    out.push_back(rel);
  }
  std::sort(out.begin(), out.end());
  return out;
}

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

// The entries of `folder` itself, sorted: a temporary file left behind shows here.
inline std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tv::test

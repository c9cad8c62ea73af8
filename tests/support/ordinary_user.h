#pragma once
// Checks that mean nothing as root, who reads and writes any file whatever its bits
// say: they run in a child process as a user the bits bind, "nobody" when the tests
// run as root (as CI does), the user itself otherwise.
#include <grp.h>
#include <stdlib.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace tv::test {

inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNoGroup = 65534;

inline bool running_as_root() { return ::geteuid() == 0; }

// Runs `body` in the child and fails the test when a check inside it failed.
//
// The child works in a folder of its own, its working directory, which is also its
// temporary folder: every path it makes (a TempFolder, say) is relative to it. On some
// machines the root folder itself is closed to other users, and no absolute path
// would reach anything. `prepare`, when given, runs first, as the tests' own user, on
// that folder (its absolute path): to put there what the child's user could not make,
// a file of another user.
inline void as_ordinary_user(
    const std::function<void()>& body,
    const std::function<void(const std::filesystem::path&)>& prepare = {}) {
  const TempFolder home("tv_user");
  if (running_as_root() && ::chown(home.path().c_str(), kNobody, kNoGroup) != 0)
    FAIL() << "cannot give " << home.path() << " to nobody";
  if (prepare) prepare(home.path());
  EXPECT_EXIT(
      {
        if (::chdir(home.path().c_str()) != 0) std::_Exit(4);
        ::setenv("TMPDIR", ".", 1);
        if (running_as_root() &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNoGroup) != 0 || ::setuid(kNobody) != 0))
          std::_Exit(3);
        body();
        std::fflush(nullptr);
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace tv::test

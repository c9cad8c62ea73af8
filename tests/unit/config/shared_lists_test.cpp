// The lists the scheduler thread reads while the GUI thread reloads them.
#include "core/logic/shared_lists.h"

#include <atomic>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tv::core {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A new object gives a snapshot whose three list pointers can be dereferenced at once: the lists
// are empty, not null.
TEST(SharedLists, StartEmpty) {
  SharedLists lists;
  const ListsSnapshot s = lists.snapshot();
  EXPECT_THAT(*s.auto_open_list, IsEmpty());
  EXPECT_THAT(*s.book_name_list, IsEmpty());
  EXPECT_THAT(*s.book_executable_list, IsEmpty());
}

TEST(SharedLists, ASnapshotStaysAsItWasWhenTheListsChange) {
  SharedLists lists;
  lists.replace_catalogue({"a"}, {"1"});
  lists.replace_auto_open_list({"AutoOpen>x"});
  // Taken before the changes below; it must keep the contents it saw.
  const ListsSnapshot before = lists.snapshot();

  // Appending and replacing after the snapshot change only what later snapshots see.
  lists.append_auto_open_line("AutoOpen>y");
  lists.replace_catalogue({"b", "c"}, {"2", "3"});

  EXPECT_THAT(*before.auto_open_list, ElementsAre("AutoOpen>x"));
  EXPECT_THAT(*before.book_name_list, ElementsAre("a"));
  const ListsSnapshot after = lists.snapshot();
  EXPECT_THAT(*after.auto_open_list, ElementsAre("AutoOpen>x", "AutoOpen>y"));
  EXPECT_THAT(*after.book_name_list, ElementsAre("b", "c"));
  EXPECT_THAT(*after.book_executable_list, ElementsAre("2", "3"));

  // An empty replacement empties the auto-open list.
  lists.replace_auto_open_list({});
  EXPECT_THAT(*lists.snapshot().auto_open_list, IsEmpty());
}

// A reader on another thread sees the names and paths of one and the same load.
TEST(SharedLists, AReaderNeverSeesNamesOfOneLoadWithPathsOfAnother) {
  SharedLists lists;
  std::atomic<bool> done{false};
  std::atomic<int> mismatches{0};
  // Each snapshot must hold names and paths of equal count and, position by position, the same tag
  // after the first character.
  std::thread reader([&] {
    while (!done) {
      const ListsSnapshot s = lists.snapshot();
      if (s.book_name_list->size() != s.book_executable_list->size()) {
        ++mismatches;
        continue;
      }
      for (std::size_t i = 0; i < s.book_name_list->size(); ++i) {
        if ((*s.book_name_list)[i].substr(1) != (*s.book_executable_list)[i].substr(1)) {
          ++mismatches;
        }
      }
    }
  });
  for (int load = 0; load < 20000; ++load) {
    // Counts cycle from 0 to 6, so a mix of two loads usually shows unequal sizes, and equal sizes
    // still differ in the tag.
    const std::size_t count = static_cast<std::size_t>(load % 7);
    const std::string tag = std::to_string(load);
    // "n" plus the load number, for example n42 for load 42, paired with p42; substr(1) drops the
    // letter so both compare as 42.
    std::vector<std::string> names(count, std::string(1, 'n') += tag);
    std::vector<std::string> paths(count, std::string(1, 'p') += tag);
    lists.replace_catalogue(std::move(names), std::move(paths));
  }
  done = true;
  reader.join();
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace tv::core

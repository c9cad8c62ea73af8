// The cache window's copy run without the window, for bench/cache_copy_vs_cp.sh:
//
//   cache_copy_run copy SOURCE TOOL_FOLDER    copies SOURCE into TOOL_FOLDER/cache as a
//                                              click on the start button does
//   cache_copy_run make-small FOLDER COUNT    writes COUNT small files, 100 to a folder
//
// Each status text is kept under a lock as the window's hand-over to the GUI thread
// keeps it (which then shows about 30 a second; there is no GUI thread here), the
// console lines go to standard output. The outcome box's text goes to standard error;
// the exit code is 1 when a file failed. Nothing of the toolkit is linked, so the
// process starts as fast as cp does.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <random>
#include <string>

#include "catalogue/logic/cache_run.h"

namespace {

namespace fs = std::filesystem;

class NoWindow : public tv::catalogue::RunWindow {
 public:
  void add_status_label(const std::string&) override {}
  void set_status(const std::string& text) override {
    const std::lock_guard lock(status_mutex_);
    status_ = text;
  }
  void show_box(tv::catalogue::BoxKind kind, const std::string&,
                const std::string& message) override {
    std::cerr << message << "\n";
    if (kind != tv::catalogue::BoxKind::info) failed = true;
  }
  void close() override {}
  bool failed = false;

 private:
  std::mutex status_mutex_;
  std::string status_;
};

int copy(const std::string& source, const fs::path& tool_folder) {
  tv::catalogue::CacheRequest request;
  request.source_folder = source;
  request.cache_folder = fs::absolute(tool_folder) / "cache";
  request.log_file = fs::absolute(tool_folder) / "logs" / "error.txt";
  fs::create_directories(request.cache_folder);
  NoWindow window;
  std::mutex turns;
  tv::catalogue::do_cache(request, window, std::cout, turns);
  return window.failed ? 1 : 0;
}

// Sizes from a few hundred bytes to 16 KiB, as the text and picture files of an e-book.
int make_small(const fs::path& folder, int count) {
  std::mt19937 random(2026);
  std::uniform_int_distribution<int> size(200, 16 * 1024);
  std::string bytes;
  for (int i = 0; i < count; ++i) {
    const fs::path sub = folder / ("part" + std::to_string(i / 100));
    if (i % 100 == 0) fs::create_directories(sub);
    bytes.resize(static_cast<std::size_t>(size(random)));
    for (char& c : bytes)
      c = static_cast<char>(random());
    std::ofstream(sub / ("page" + std::to_string(i) + ".bin"), std::ios::binary) << bytes;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  try {
    if (command == "copy" && argc == 4) return copy(argv[2], argv[3]);
    if (command == "make-small" && argc == 4) return make_small(argv[2], std::atoi(argv[3]));
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 2;
  }
  std::cerr << "usage: cache_copy_run copy SOURCE TOOL_FOLDER | make-small FOLDER COUNT\n";
  return 2;
}

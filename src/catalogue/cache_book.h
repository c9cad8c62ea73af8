#pragma once
// The cache window: asks for a folder of books as it opens, and at a press of its start
// button copies that folder with everything below it into the tool's cache folder on a
// worker thread of its own, then says how it went and closes. The copy itself is
// catalogue::do_cache; this is the window around it.
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "catalogue/cache_book_host.h"
#include "core/logic/txe.h"
#include "tk/interp.h"

namespace tv::catalogue {

class CacheWindows {
 public:
  CacheWindows(tk::Interp& interp, CacheBookHost& host);

  // Opens one more cache window ("緩存電子書檔案") and asks for its source folder at
  // once; the cache folder is created here. GUI thread.
  void cache_book();

  // One copy run of the cache window `window`, on the calling (worker) thread: the
  // window's operations are handed to the GUI thread, each box waited for. Runs of all
  // windows take turns.
  void do_cache(const std::string& source_folder, const std::filesystem::path& cache_folder,
                const std::string& window);

 private:
  tk::Interp& interp_;
  CacheBookHost& host_;
  // Held by a run for its whole length; shared with the workers, which may outlive this.
  std::shared_ptr<std::mutex> turns_ = std::make_shared<std::mutex>();
};

}  // namespace tv::catalogue

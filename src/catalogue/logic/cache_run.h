#pragma once
// One copy run of the cache window, from its status label to the closing of the window,
// as the worker thread lives it. The window is reached only through RunWindow, so the
// run needs no toolkit and its order of boxes can be checked without a display.
#include <filesystem>
#include <mutex>
#include <ostream>
#include <string>

#include "catalogue/logic/cache_log.h"

namespace tv::catalogue {

enum class BoxKind { info, warning, error };

// What a run does to its window. Each call returns once it is done; a box returns when
// the user has dismissed it, and the window then takes the focus back. A window the
// user has closed meanwhile is left alone: its boxes then belong to the main window.
class RunWindow {
 public:
  virtual ~RunWindow() = default;
  // Adds the status label, below the start button.
  virtual void add_status_label(const std::string& text) = 0;
  // Called for every file: thousands of times a second on small files.
  virtual void set_status(const std::string& text) = 0;
  virtual void show_box(BoxKind kind, const std::string& title, const std::string& message) = 0;
  virtual void close() = 0;
};

struct CacheRequest {
  std::string source_folder;           // as the chooser gave it; empty when cancelled
  std::filesystem::path cache_folder;  // absolute
  std::filesystem::path log_file;      // "logs/error.txt" of the tool folder
  std::string log_encoding = system_text_encoding();
};

// Copies the source folder into the cache (see copy_tree), then tells the outcome:
// "緩存成功!", or "某些文件緩存失敗。" followed by the log written to `log_file` and
// "請檢查logs/error.txt以獲得更多資訊。" (or "儲存日誌失敗! {}" when it could not be
// written), and closes the window. Each file's "拷貝{}..." goes to the status label and
// as a line to `console`. `turns` is held from the status label's "等待中...." until the
// window is closed: runs of several windows wait for one another, so two runs never
// write the same file, nor the same log, at once.
void do_cache(const CacheRequest& request, RunWindow& window, std::ostream& console,
              std::mutex& turns);

}  // namespace tv::catalogue

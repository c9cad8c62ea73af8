/*
 * Runs one cache copy for a window. It computes the destination and shows the waiting label before
 * taking `turns`. Then it copies the tree with each status sent to the window and reports the
 * outcome in boxes. The lock is released only when the function returns, after window.close().
 */
#include "catalogue/logic/cache_run.h"

#include <exception>
#include <optional>

#include "base/diagnostics.h"
#include "catalogue/logic/cache_copy.h"

namespace tv::catalogue {

void do_cache(const CacheRequest& request, RunWindow& window, std::ostream& console,
              std::mutex& turns) {
  const std::filesystem::path dest_path =
      destination_path(request.cache_folder, request.source_folder);
  window.add_status_label("等待中....");
  const std::lock_guard turn(turns);

  CopyHooks hooks;
  hooks.status = [&window](const std::string& text) { window.set_status(text); };
  hooks.console = &console;
  const CopyReport report =
      copy_tree(request.source_folder, dest_path, request.cache_folder, hooks);

  if (!report.failed()) {
    window.show_box(BoxKind::info, "資訊", "緩存成功!");
  } else {
    window.show_box(BoxKind::warning, "警告", "某些文件緩存失敗。");
    std::optional<std::string> not_saved;
    // An exception from writing the log becomes the error box's text instead of leaving the run,
    // so the window is still closed.
    try {
      write_error_log(request.log_file, report.error_log, request.log_encoding);
    } catch (const std::exception& e) {
      not_saved = e.what();
    }
    if (not_saved) {
      window.show_box(BoxKind::error, "錯誤", "儲存日誌失敗! " + *not_saved);
    } else {
      window.show_box(BoxKind::warning, "警告", "請檢查logs/error.txt以獲得更多資訊。");
    }
  }
  window.close();
}

}  // namespace tv::catalogue

#include "app/start_program.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <system_error>

#include "app/tomevault.h"
#include "base/error_report.h"
#include "base/errors.h"
#include "core/logic/base64_assets_data.h"
#include "core/logic/globals.h"
#include "platform/instance_lock.h"
#include "tk/dialogs.h"
#include "tk/gui_thread.h"
#include "tk/interp.h"

namespace tv {
namespace {

constexpr const char* already_running =
    "啟動卷閣失敗，因為已有卷閣的背景程式在執行。如需打開視窗，請查看系統托盤是否有已開啟的程式並右"
    "鍵>打開視窗。"
    "您也可以關閉背景程式來釋放執行權限。";

bool assets_missing() {
  std::error_code ec;
  return !std::filesystem::exists(globals().root_dir / "assets", ec);
}

// The boxes of a failed start. The root window made by the constructor stays; the
// boxes belong to it.
void report_start_failure(tk::Interp& interp, std::exception_ptr error) {
  const ErrorReport report = describe_error(error);
  bool file_not_found = false;
  try {
    std::rethrow_exception(report.innermost ? report.innermost : error);
  } catch (const FileNotFoundError&) {
    file_not_found = true;
  } catch (...) {
  }
  if (file_not_found) {
    const bool again = tk::ask_yes_no(interp, "要重新解壓縮材質嗎?",
                                      "新版本的卷閣可能需要更多新材質，解壓縮新材質通常在第一次啟動"
                                      "卷閣時才執行(不會在更新後再次執行)，需要重新解壓縮材嗎?");
    if (again) {
      assets::auto_extract();
      tk::show_info(interp, "資訊", "解壓縮成功! 請重新打開卷閣。");
    }
    return;
  }
  tk::show_error(interp, "錯誤", "無法啟動工具主函數。 " + report.message);
  tk::show_error(interp, "Traceback", report.text());
}

}  // namespace

int start_program(const char* argv0, const std::vector<std::string>& options) {
  tk::prepare_process(argv0);
  fix_globals();

  std::unique_ptr<platform::InstanceLock> me;
  try {
    me = platform::take_instance_lock(platform::current_executable());
  } catch (const std::exception& e) {
    std::cerr << "[err]" << e.what() << std::endl;
    return 1;
  }
  tk::Interp interp;
  tk::open_gui_thread_queue();
  if (!me) {
    interp.call({"wm", "withdraw", "."});
    tk::show_error(interp, "錯誤", already_running);
    return 0;
  }

  if (assets_missing()) assets::auto_extract();

  try {
    // Not destroyed when the event loop ends: the background threads are abandoned
    // with the process, not waited for (the scheduler may be in a 3-second wait).
    new Tomevault(interp, options);
  } catch (const ProcessExit& exit) {
    return exit.code;
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    try {
      report_start_failure(interp, error);
    } catch (const std::exception& e) {
      std::cerr << "[err]" << e.what() << std::endl;
      return 1;
    }
  }
  tk::close_gui_thread_queue();
  return 0;
}

}  // namespace tv

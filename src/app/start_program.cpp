#include "app/start_program.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "app/start_pictures.h"
#include "app/tomevault.h"
#include "base/background_thread.h"
#include "base/diagnostics.h"
#include "base/error_report.h"
#include "base/errors.h"
#include "base/file_io.h"
#include "core/logic/base64_assets_data.h"
#include "core/logic/globals.h"
#include "platform/fonts.h"
#include "platform/instance_lock.h"
#include "platform/start_at_login.h"
#include "scheduler/start_at_login.h"
#include "tk/dialogs.h"
#include "tk/gui_thread.h"
#include "tk/interp.h"

namespace tv::app {
namespace {

constexpr const char* already_running =
    "啟動卷閣失敗，因為已有卷閣的背景程式在執行。如需打開視窗，請查看系統托盤是否有已開啟的程式並右"
    "鍵>打開視窗。"
    "您也可以關閉背景程式來釋放執行權限。";

bool assets_missing() {
  std::error_code ec;
  return !std::filesystem::exists(core::globals().root_dir / "assets", ec);
}

// The boxes of a failed start belong to the root window made by the constructor,
// which stays on screen behind them. The user may close that window while a box
// shows: the box goes with it and the interpreter has no Tk left. A later box then
// comes without an owner, on a hidden root of an interpreter of its own.
class StartBoxes {
 public:
  explicit StartBoxes(tk::Interp& interp) : interp_(interp) {}

  // Shows the box that `box` makes on a live interpreter. A box that went with its
  // owner counts as closed.
  template <class Box>
  void show(Box&& box) {
    tk::Interp& owner = live();
    try {
      box(owner);
    } catch (const tk::TclError&) {
      if (owner.widget_exists(".")) throw;
    }
  }

 private:
  tk::Interp& live() {
    if (interp_.widget_exists(".")) return interp_;
    if (!own_ || !own_->widget_exists(".")) {
      own_ = std::make_unique<tk::Interp>();
      own_->call({"wm", "withdraw", "."});
    }
    return *own_;
  }

  tk::Interp& interp_;
  std::unique_ptr<tk::Interp> own_;
};

// A failed writing-out of the pictures ends the process; the box says why first.
int report_extraction_failure(StartBoxes& boxes, const std::exception& error) {
  diag::error(error.what());
  boxes.show([&](tk::Interp& interp) {
    tk::show_error(interp, "錯誤", std::string("解壓縮材質失敗! ") + error.what());
  });
  return 1;
}

// The boxes of a failed start; gives the exit code.
int report_start_failure(tk::Interp& interp, std::exception_ptr error) {
  const ErrorReport report = describe_error(error);
  bool file_not_found = false;
  try {
    std::rethrow_exception(report.innermost ? report.innermost : error);
  } catch (const FileNotFoundError&) {
    file_not_found = true;
  } catch (...) {
  }
  StartBoxes boxes(interp);
  if (file_not_found) {
    bool again = false;
    boxes.show([&](tk::Interp& owner) {
      again = tk::ask_yes_no(owner, "要重新解壓縮材質嗎?",
                             "新版本的卷閣可能需要更多新材質，解壓縮新材質通常在第一次啟動"
                             "卷閣時才執行(不會在更新後再次執行)，需要重新解壓縮材嗎?");
    });
    if (again) {
      try {
        core::auto_extract();
      } catch (const std::exception& e) {
        return report_extraction_failure(boxes, e);
      }
      boxes.show(
          [](tk::Interp& owner) { tk::show_info(owner, "資訊", "解壓縮成功! 請重新打開卷閣。"); });
    }
    return 0;
  }
  boxes.show([&](tk::Interp& owner) {
    tk::show_error(owner, "錯誤", "無法啟動工具主函數。 " + report.message);
  });
  boxes.show([&](tk::Interp& owner) { tk::show_error(owner, "Traceback", report.text()); });
  return 0;
}

// The process as the tool expects it, in the tool folder.
void settle_process(const char* argv0, const std::vector<std::string>& options) {
  tk::prepare_process(argv0);
  // A start from the Windows Run value, before the tool folder is taken from the
  // working directory the system gave it.
  if (const auto folder = platform::login_start_folder(options, scheduler::login_arguments()))
    std::filesystem::current_path(*folder);
  core::fix_globals();
}

// Leaves `me` empty when another instance holds the lock. Gives false, having said
// why, when the lock could not be asked for at all.
bool lock_instance(std::unique_ptr<platform::InstanceLock>& me) {
  try {
    me = platform::take_instance_lock(platform::current_executable());
  } catch (const std::exception& e) {
    diag::error(e.what());
    return false;
  }
  return true;
}

int refuse_second_start(tk::Interp& interp) {
  interp.call({"wm", "withdraw", "."});
  tk::show_error(interp, "錯誤", already_running);
  return 0;
}

// The pictures a first start writes out; gives the exit code when that failed.
std::optional<int> extract_missing_assets(tk::Interp& interp) {
  if (!assets_missing()) return std::nullopt;
  try {
    core::auto_extract();
  } catch (const std::exception& e) {
    // No window of the tool but this box.
    interp.call({"wm", "withdraw", "."});
    StartBoxes boxes(interp);
    return report_extraction_failure(boxes, e);
  }
  return std::nullopt;
}

// Builds the application object and, with the event loop ended, gives the exit code.
int run_tomevault(tk::Interp& interp, const std::vector<std::string>& options) {
  try {
    // Not destroyed when the event loop ends: the background threads are abandoned
    // with the process, not waited for (the scheduler may be in a 3-second wait).
    new Tomevault(interp, options);
  } catch (const ProcessExit& exit) {
    return exit.code;
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    int code = 0;
    try {
      code = report_start_failure(interp, error);
    } catch (const std::exception& e) {
      diag::error(e.what());
      return 1;
    }
    tk::close_gui_thread_queue();
    return code;
  }
  tk::close_gui_thread_queue();
  return 0;
}

}  // namespace

int start_program(const char* argv0, const std::vector<std::string>& options) {
  settle_process(argv0, options);
  std::unique_ptr<platform::InstanceLock> me;
  if (!lock_instance(me)) return 1;
  // While Tk starts: the font configuration, which the window's first text needs, and
  // the pictures (a refused second start shows none, and a first start writes them
  // later).
  BackgroundThread(platform::read_font_configuration).start();
  if (me && !assets_missing())
    prepare_start_pictures(core::globals().root_dir, core::globals().config);
  tk::Interp interp;
  tk::open_gui_thread_queue();
  if (!me) return refuse_second_start(interp);
  // What rewrites of config.ini killed midway left; with the lock held, no other
  // instance is writing the file.
  file::remove_leftover_temporaries(core::globals().config);
  if (const std::optional<int> failed = extract_missing_assets(interp)) return *failed;
  return run_tomevault(interp, options);
}

}  // namespace tv::app

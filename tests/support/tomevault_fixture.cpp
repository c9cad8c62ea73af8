/*
 * Sets up and tears down the temporary tool folder that each ToolFolderTest runs in, and builds
 * the application object on the test interpreter.
 */
#include "support/tomevault_fixture.h"

#include <sstream>

#include "core/logic/base64_assets_data.h"
#include "core/logic/embedded_assets.h"
#include "core/logic/globals.h"
#include "support/file_bytes.h"

namespace tv::test {

void ToolFolderTest::SetUp() {
  GuiTest::SetUp();
  // The working directory moves into the fresh folder before the embedded assets are written
  // there; extract's report goes to a stream that is thrown away.
  folder_.emplace("tv_gui");
  old_cwd_ = std::filesystem::current_path();
  std::filesystem::current_path(folder());
  core::fix_globals();
  std::ostringstream quiet;
  core::extract(core::embedded_asset_data(), folder(), quiet);
}

void ToolFolderTest::TearDown() {
  // The application goes first, while its windows and folder still exist; the old working
  // directory is restored before the folder is removed.
  tomevault.reset();
  GuiTest::TearDown();
  std::filesystem::current_path(old_cwd_);
  folder_.reset();
}

app::Tomevault& ToolFolderTest::start_tomevault(std::vector<std::string> args,
                                                std::unique_ptr<scheduler::Clock> scheduler_clock) {
  tomevault = std::make_unique<app::Tomevault>(
      interp(), std::move(args), app::Tomevault::RunMode::build_only, std::move(scheduler_clock));
  return *tomevault;
}

void ToolFolderTest::write_config(const std::string& text) {
  write_bytes(folder() / "config.ini", text);
}

std::string ToolFolderTest::read_config() const { return read_bytes(folder() / "config.ini"); }

}  // namespace tv::test

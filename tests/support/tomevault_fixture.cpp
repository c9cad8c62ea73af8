#include "support/tomevault_fixture.h"

#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

#include "core/logic/base64_assets_data.h"
#include "core/logic/embedded_assets.h"
#include "core/logic/globals.h"

namespace tv::test {

void ToolFolderTest::SetUp() {
  GuiTest::SetUp();
  std::random_device rd;
  folder_ = std::filesystem::temp_directory_path() /
            ("tv_gui_" + std::to_string(getpid()) + "_" + std::to_string(rd()));
  std::filesystem::create_directories(folder_);
  old_cwd_ = std::filesystem::current_path();
  std::filesystem::current_path(folder_);
  fix_globals();
  std::ostringstream quiet;
  assets::extract(assets::embedded_asset_data(), folder_, quiet);
}

void ToolFolderTest::TearDown() {
  tomevault.reset();
  GuiTest::TearDown();
  std::filesystem::current_path(old_cwd_);
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

Tomevault& ToolFolderTest::start_tomevault(std::vector<std::string> args) {
  tomevault =
      std::make_unique<Tomevault>(interp(), std::move(args), Tomevault::RunMode::build_only);
  return *tomevault;
}

void ToolFolderTest::write_config(const std::string& text) {
  std::ofstream(folder_ / "config.ini", std::ios::binary) << text;
}

std::string ToolFolderTest::read_config() const {
  std::ifstream in(folder_ / "config.ini", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace tv::test

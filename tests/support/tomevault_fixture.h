#pragma once
// A GUI test with the application object built for real: a temporary tool folder
// (the working directory) with the pictures written out, an optional config.ini, and
// a Tomevault built on the test interpreter with --no-background, whose constructor
// returns once the main window is built so the test drives the event loop itself.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tomevault.h"
#include "support/temp_folder.h"
#include "support/tk_harness.h"

namespace tv::test {

class ToolFolderTest : public GuiTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Builds the application object. Call after writing config.ini if the test needs one.
  app::Tomevault& start_tomevault(std::vector<std::string> args = {"--no-background"},
                                  std::unique_ptr<scheduler::Clock> scheduler_clock = nullptr);

  void write_config(const std::string& text);  // written as is (give CR LF yourself)
  std::string read_config() const;
  const std::filesystem::path& folder() const { return folder_->path(); }

  std::unique_ptr<app::Tomevault> tomevault;

 private:
  std::optional<TempFolder> folder_;
  std::filesystem::path old_cwd_;
};

}  // namespace tv::test

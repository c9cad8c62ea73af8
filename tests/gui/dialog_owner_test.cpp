// The message boxes and choosers of the Tk binding and the window that asked for
// them: a window made a moment ago, not yet on the screen, still gets its dialog above
// it; and closing the window under its chooser is a cancelled choice.
#include <optional>
#include <ostream>
#include <string>

#include "gui/file_chooser_answerer.h"
#include "gui/folder_chooser_answerer.h"
#include "support/precondition.h"
#include "support/tk_harness.h"
#include "tk/dialogs.h"
#include "tk/widget.h"

namespace tv::test {
namespace {

// Where the dialog stood when it was first seen.
struct SeenDialog {
  std::string path;
  Stacking stacking;
};

struct DialogCase {
  const char* name;
  const char* dialog;  // the last part of the dialog's path
  SeenDialog (*open)(const std::string& owner);
};
void PrintTo(const DialogCase& c, std::ostream* out) { *out << c.name; }

std::optional<std::string> choose_folder(const std::string& owner) {
  return tk::choose_directory(interp(), owner, "");
}

std::optional<std::string> choose_file(const std::string& owner) {
  return tk::choose_open_file(interp(), owner, "");
}

SeenDialog open_box(const std::string& owner) {
  BoxAnswerer boxes;
  tk::show_info(interp(), "資訊", "好", owner);
  if (boxes.seen().empty()) give_up("the box was never seen");
  return {boxes.seen()[0].path, boxes.seen()[0]};
}

SeenDialog open_folder_chooser(const std::string& owner) {
  FolderChooserAnswerer chooser({std::nullopt});
  choose_folder(owner);
  if (chooser.openings().empty()) give_up("the folder chooser was never seen");
  return {chooser.openings()[0].path, chooser.openings()[0]};
}

SeenDialog open_file_chooser(const std::string& owner) {
  FileChooserAnswerer chooser({std::nullopt});
  choose_file(owner);
  if (chooser.openings().empty()) give_up("the file chooser was never seen");
  return {chooser.openings()[0].path, chooser.openings()[0]};
}

class DialogOwner : public GuiTest, public ::testing::WithParamInterface<DialogCase> {
 protected:
  // A window as a window of the tool is made: asked for, not yet mapped, which the
  // event loop does when it is next idle.
  std::string new_window() {
    const tk::Widget window = tk::Widget::create(tcl(), "toplevel", ".", {}, "asking");
    tcl().call({"wm", "geometry", window.path(), "700x500"});
    return window.path();
  }
};

TEST_P(DialogOwner, AWindowNotYetOnTheScreenGetsItsDialogAboveIt) {
  const std::string window = new_window();
  const SeenDialog seen = GetParam().open(window);
  EXPECT_EQ(seen.path, window + "." + GetParam().dialog);
  EXPECT_EQ(seen.stacking.transient_for, window);
  EXPECT_TRUE(stands_above(seen.stacking.stack_order, seen.path, window));
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogOwner,
    ::testing::Values(DialogCase{"message_box", "__tk__messagebox", open_box},
                      DialogCase{"folder_chooser", "__tk_choosedir", open_folder_chooser},
                      DialogCase{"file_chooser", "__tk_filedialog", open_file_chooser}),
    [](const auto& info) { return std::string(info.param.name); });

struct ChooserCase {
  const char* name;
  const char* dialog;
  std::optional<std::string> (*choose)(const std::string& owner);
};
void PrintTo(const ChooserCase& c, std::ostream* out) { *out << c.name; }

class ChooserOwnerClosed : public GuiTest, public ::testing::WithParamInterface<ChooserCase> {};

// The chooser goes with the window it belongs to.
TEST_P(ChooserOwnerClosed, ClosingTheAskingWindowIsACancelledChoice) {
  const tk::Widget window = tk::Widget::create(tcl(), "toplevel", ".", {}, "asking");
  ASSERT_TRUE(wait_shown(window.path()));
  ChooserWindowCloser closer(GetParam().dialog, [&] { return window.path(); });
  std::optional<std::string> chosen = "(no answer)";
  EXPECT_NO_THROW(chosen = GetParam().choose(window.path()));
  EXPECT_EQ(chosen, std::nullopt);
  EXPECT_EQ(closer.closed(), window.path());
  EXPECT_FALSE(closer.chooser_outlived_it());
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, ChooserOwnerClosed,
    ::testing::Values(ChooserCase{"folder_chooser", "__tk_choosedir", choose_folder},
                      ChooserCase{"file_chooser", "__tk_filedialog", choose_file}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tv::test

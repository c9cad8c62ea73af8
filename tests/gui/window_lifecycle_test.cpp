// The main window's life beside the tray icon, on a real Tk: a toplevel of the test
// stands for the main window (the test program's root window must outlive the test).
#include "core/window_lifecycle.h"

#include <iostream>
#include <sstream>
#include <thread>

#include "app/tomevault.h"
#include "platform/tray_icon.h"
#include "support/tk_harness.h"
#include "support/tomevault_fixture.h"

namespace tv::test {
namespace {

// Sends std::cout into a string stream while alive, so a test can compare exactly what the
// lifecycle printed. The destructor puts the previous buffer back.
class CoutCapture {
 public:
  // Members are initialised in declaration order, so text_ exists before its rdbuf() is taken.
  // old_ keeps the buffer that rdbuf replaced.
  CoutCapture() : old_(std::cout.rdbuf(text_.rdbuf())) {}
  ~CoutCapture() { std::cout.rdbuf(old_); }
  std::string text() const { return text_.str(); }

 private:
  std::ostringstream text_;
  std::streambuf* old_;
};

class WindowLifecycle : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    tcl().call({"toplevel", ".main"});
    // update processes pending events so that the new toplevel is mapped before the lifecycle
    // takes it.
    tcl().call({"update"});
    lifecycle = std::make_unique<core::MainWindowLifecycle>(tcl(), tk::Widget(tcl(), ".main"));
  }
  void TearDown() override {
    // The lifecycle goes first, while the interpreter and the window it refers to still exist.
    lifecycle.reset();
    GuiTest::TearDown();
  }
  std::string state() { return tcl().call({"wm", "state", ".main"}).str(); }
  bool exists() { return tcl().widget_exists(".main"); }
  // Runs `work` on a thread of its own, as the tray thread would.
  static void from_another_thread(const std::function<void()>& work) { std::thread(work).join(); }

  std::unique_ptr<core::MainWindowLifecycle> lifecycle;
};

TEST_F(WindowLifecycle, TheCloseButtonHidesOnlyWhileTheIconIsInATray) {
  struct Case {
    core::TrayPresence presence;
    bool hides;
  };
  // Only TrayPresence::shown hides the window. Each of the other three destroys it and prints the
  // info line.
  for (const Case c :
       {Case{core::TrayPresence::shown, true}, Case{core::TrayPresence::starting, false},
        Case{core::TrayPresence::not_shown, false}, Case{core::TrayPresence::failed, false}}) {
    SCOPED_TRACE(static_cast<int>(c.presence));
    // Every case ends with .main destroyed, so each later case makes it again. The first case
    // finds the one from SetUp.
    if (!exists()) tcl().call({"toplevel", ".main"});
    lifecycle = std::make_unique<core::MainWindowLifecycle>(tcl(), tk::Widget(tcl(), ".main"));
    lifecycle->set_tray_presence(c.presence);
    // The handler is requested from another thread, as the tray would request it. It is installed
    // only when the GUI thread services its queue, hence the pump below.
    from_another_thread(
        [&] { lifecycle->install_close_handler_later([&] { lifecycle->close_window(); }); });
    ASSERT_TRUE(pump_until([&] {
      return !tcl().call({"wm", "protocol", ".main", "WM_DELETE_WINDOW"}).str().empty();
    }));
    CoutCapture out;
    // The inner call fetches the WM_DELETE_WINDOW script and the outer call runs it, as the close
    // button would.
    tcl().call({tcl().call({"wm", "protocol", ".main", "WM_DELETE_WINDOW"})});
    if (c.hides) {
      EXPECT_EQ(state(), "withdrawn");
      EXPECT_EQ(out.text(), "");
      // Destroyed here as well, so the next case starts from a new toplevel.
      tcl().call({"destroy", ".main"});
    } else {
      EXPECT_FALSE(exists());
      EXPECT_EQ(out.text(), "[info]系統托盤中沒有卷閣的圖示，關閉主視窗即結束卷閣\n");
    }
  }
}

TEST_F(WindowLifecycle, ShowWindowBringsAHiddenOrIconifiedWindowBackAtTheNextTurn) {
  // The "deiconify" case starts from a window already shown, which the show must leave normal.
  for (const char* how : {"withdraw", "iconify", "deiconify"}) {
    SCOPED_TRACE(how);
    tcl().call({"wm", how, ".main"});
    // update applies the state change before the show is handed over.
    tcl().call({"update"});
    from_another_thread([&] { lifecycle->show_window_later(); });
    // The show may take effect on a later turn through a timer, hence the longer deadline.
    EXPECT_TRUE(pump_until([&] { return state() == "normal"; }, 10000)) << state();
  }
  // The root's only child is still .main, so showing never made a second window.
  EXPECT_EQ(tcl().call({"winfo", "children", "."}).elements().size(), 1u) << "still one window";
}

TEST_F(WindowLifecycle, QuitDestroysTheWindowWithItsSecondaryWindows) {
  // A child toplevel of .main; destroying .main takes its descendants with it.
  tcl().call({"toplevel", ".main.secondary"});
  from_another_thread([&] { lifecycle->quit_later(); });
  EXPECT_TRUE(pump_until([&] { return !exists(); }, 10000));
  EXPECT_FALSE(tcl().widget_exists(".main.secondary"));
}

TEST_F(WindowLifecycle, LosingTheIconBringsAHiddenWindowBack) {
  // Starting from shown makes not_shown a loss of the icon while the window is hidden.
  lifecycle->set_tray_presence(core::TrayPresence::shown);
  tcl().call({"wm", "withdraw", ".main"});
  CoutCapture out;
  from_another_thread([&] { lifecycle->tray_presence_later(core::TrayPresence::not_shown); });
  // The presence changes on the GUI thread, which is also where the window is shown again and both
  // lines are printed.
  ASSERT_TRUE(
      pump_until([&] { return lifecycle->tray_presence() == core::TrayPresence::not_shown; }));
  EXPECT_EQ(state(), "normal");
  EXPECT_EQ(out.text(),
            "[info]卷閣的圖示已不在系統托盤中: 關閉主視窗將結束卷閣\n"
            "[info]系統托盤中沒有卷閣的圖示，主視窗已重新顯示\n");
}

TEST_F(WindowLifecycle, AnIconInATrayLeavesAHiddenWindowHidden) {
  tcl().call({"wm", "withdraw", ".main"});
  // Set directly on the GUI thread; gaining the icon must not show a withdrawn window.
  lifecycle->set_tray_presence(core::TrayPresence::shown);
  EXPECT_EQ(state(), "withdrawn");
}

TEST_F(WindowLifecycle, HandOversAfterTheObjectIsGoneDoNothing) {
  tcl().call({"wm", "withdraw", ".main"});
  from_another_thread([&] {
    lifecycle->show_window_later();
    lifecycle->tray_presence_later(core::TrayPresence::failed);
  });
  // The lifecycle is destroyed while both hand-overs are still queued, so those hand-overs must
  // then do nothing.
  lifecycle.reset();
  ASSERT_TRUE(run_posted_closures());
  ASSERT_TRUE(pump_past_timers(0));  // and the 0 ms timer a show would have made
  EXPECT_EQ(state(), "withdrawn");
}

class TrayIconSpec : public ToolFolderTest {};

TEST_F(TrayIconSpec, NamesTitleAndTheThreeItemsInOrder) {
  app::Tomevault& app = start_tomevault();
  const platform::TrayIconSpec spec =
      app.tray_icon_spec(imaging::open_picture(app.textures().tomevault));
  EXPECT_EQ(spec.name, "卷閣");
  EXPECT_EQ(spec.title, "卷閣");
  ASSERT_EQ(spec.menu.size(), 3u);
  EXPECT_EQ(spec.menu[0].label, "打開視窗");
  EXPECT_EQ(spec.menu[1].label, "重新啟動排程");
  EXPECT_EQ(spec.menu[2].label, "退出");
  // Each requested height gives a square picture of 4 bytes a pixel: height 16 gives 16 * 16 * 4 =
  // 1024 bytes.
  for (const int height : {16, 22, 30, 48}) {
    const platform::TrayPicture picture = spec.picture(height);
    EXPECT_EQ(picture.height, height);
    EXPECT_EQ(picture.width, height) << "the program icon is square";
    EXPECT_EQ(picture.rgba.size(), static_cast<std::size_t>(height * height * 4));
  }
}

}  // namespace
}  // namespace tv::test

/*
 * Exercises the Tk binding layer on the real interpreter of the GuiTest fixture. It covers text
 * that reaches widgets as literal words and closures handed from worker threads to the GUI thread
 * through tk::post, post_and_wait and post_for_widget. It also covers callback commands tied to a
 * widget's life, exceptions reported as background errors, event fields substituted into bindings,
 * and message boxes answered by a BoxAnswerer. Posted work and idle callbacks run only while the
 * GUI thread services events, so the tests drive the loop with pump_until or run_ready_events
 * before they check what the closures did.
 */
#include <atomic>
#include <sstream>
#include <thread>

#include "support/tk_harness.h"
#include "tk/background_error.h"
#include "tk/dialogs.h"
#include "tk/gui_thread.h"
#include "tk/widget.h"

namespace tv::test {
namespace {

using tk::Obj;
using tk::Widget;

class TkBinding : public GuiTest {};

TEST_F(TkBinding, TextWithTclSyntaxReachesAWidgetUnchangedAndIsNeverRun) {
  // Starts ::ran at "no", so the final check can tell whether the "[set ::ran yes]" inside the
  // text was ever evaluated.
  tcl().call({"set", "::ran", "no"});
  // The text mixes command substitution, a variable reference, an unbalanced brace, a backslash, a
  // quote, a semicolon and a non-ASCII character, with blanks at both ends that must also survive.
  const std::string text = "  [set ::ran yes] [exit] $x { \\ } \" ;{ 書 ";
  Widget label = Widget::create(tcl(), "label", ".", {"-text", text});
  EXPECT_EQ(label.cget("-text").str(), text);
  Widget entry = Widget::create(tcl(), "entry", ".");
  // The entry takes the text through its insert subcommand, a second route besides a -text option.
  entry("insert", 0, text);
  EXPECT_EQ(entry("get").str(), text);
  // Lets any queued event run, so an evaluation of the text, had one been scheduled, would have
  // happened before the check.
  run_ready_events();
  EXPECT_EQ(tcl().call({"set", "::ran"}).str(), "no");
}

TEST_F(TkBinding, PostedClosuresRunOnTheGuiThreadInOrderFromSeveralThreads) {
  const auto gui = std::this_thread::get_id();
  std::vector<std::pair<int, int>> runs;  // (thread, sequence)
  bool all_on_gui = true;
  // Four threads of 50 closures each, so 200 runs are expected.
  constexpr int threads = 4, per_thread = 50;
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      for (int i = 0; i < per_thread; ++i) {
        tk::post([&, t, i] {
          // all_on_gui and runs are written only from the posted closures. If those all run on the
          // GUI thread, as checked, no two writes race.
          all_on_gui = all_on_gui && std::this_thread::get_id() == gui;
          runs.emplace_back(t, i);
        });
      }
    });
  }
  for (auto& w : workers)
    w.join();
  // Only the GUI thread runs posted closures, so it must pump until all 200 have run. A false
  // result stops the test here.
  ASSERT_TRUE(pump_until([&] { return runs.size() == threads * per_thread; }));
  EXPECT_TRUE(all_on_gui);
  // Only the order within each thread is checked: threads may interleave, but after (2, 5) the
  // next entry for thread 2 must be (2, 6).
  std::vector<int> last(threads, -1);
  for (auto [t, i] : runs) {
    EXPECT_EQ(i, last[t] + 1) << "thread " << t << " out of order";
    last[t] = i;
  }
}

TEST_F(TkBinding, PostAndWaitGivesTheResultAndTheException) {
  int result = 0;
  bool threw = false;
  // done is atomic because the GUI thread polls it while the worker writes it; result and threw
  // are read only after the join.
  std::atomic<bool> done{false};
  std::thread worker([&] {
    // post_and_wait blocks the worker until the GUI thread, busy in pump_until below, runs the
    // closure; "expr 6*7" gives 42.
    result = tk::post_and_wait([&] { return tcl().call({"expr", "6*7"}).to_int(); });
    try {
      // The Tcl error raised on the GUI thread is expected back in the worker as a tk::TclError
      // whose message is "boom".
      tk::post_and_wait([&] { tcl().call({"error", "boom"}); });
    } catch (const tk::TclError& e) {
      threw = std::string(e.what()) == "boom";
    }
    done = true;
  });
  // The main thread pumps before it joins: joining first would leave the worker waiting for
  // closures that only pumping runs.
  ASSERT_TRUE(pump_until([&] { return done.load(); }));
  worker.join();
  EXPECT_EQ(result, 42);
  EXPECT_TRUE(threw);
  // On the GUI thread itself it runs at once instead of waiting for ever.
  EXPECT_EQ(tk::post_and_wait([] { return 7; }), 7);
}

TEST_F(TkBinding, AClosureForADestroyedWidgetDoesNothing) {
  Widget label = Widget::create(tcl(), "label", ".", {"-text", "before"});
  bool ran = false;
  // Posted from a worker so that it is queued, not run at once, and tied to the label's path.
  std::thread worker([&] { tk::post_for_widget(tcl(), label.path(), [&] { ran = true; }); });
  worker.join();
  // The label is destroyed before any pumping, so the widget is gone by the time the queued
  // closure comes up.
  label.destroy();
  bool marker = false;
  // The marker is posted after the worker was joined, so once it has run, the earlier closure has
  // had its turn.
  tk::post([&] { marker = true; });
  ASSERT_TRUE(pump_until([&] { return marker; }));
  EXPECT_FALSE(ran);
}

TEST_F(TkBinding, ACallbackCommandIsDeletedWithItsWidget) {
  Widget frame = Widget::create(tcl(), "frame", ".");
  int calls = 0;
  // command registers the closure as a Tcl command and returns the command's name, which Tcl can
  // call like any other command.
  const std::string command = frame.command([&] { ++calls; });
  tcl().call({command});
  EXPECT_EQ(calls, 1);
  // "info commands" with an exact name returns that name while the command exists and an empty
  // string once it is deleted.
  EXPECT_EQ(tcl().call({"info", "commands", command}).str(), command);
  frame.destroy();
  // Deleted when the loop is next idle, not in the middle of the destruction.
  EXPECT_TRUE(pump_until([&] { return tcl().call({"info", "commands", command}).str().empty(); }));
  EXPECT_EQ(tcl().call({"info", "commands", command}).str(), "");
}

TEST_F(TkBinding, AnExceptionInACallbackIsReportedAndTheLoopGoesOn) {
  BackgroundErrors errors;
  Widget button = Widget::create(tcl(), "button", ".");
  // The C++ exception must not escape through Tcl; the test expects it to be reported with its
  // message instead.
  button.configure({"-command", button.command([] { throw std::runtime_error("handler broke"); })});
  // Invoking from an "after 0" timer puts the failure inside the event loop, not in this call. The
  // Obj built from a vector makes the path and "invoke" one list, that is, one script.
  tcl().call({"after", "0", tk::Obj(std::vector<tk::Obj>{button.path(), "invoke"})});
  // Tcl reports a background error when the loop is next idle; only after the report
  // does the test ask the loop for more, so a busy machine cannot reorder the two.
  ASSERT_TRUE(pump_until([&] { return errors.text().find("handler broke") != std::string::npos; }))
      << "the handler's error was not reported: " << errors.text();
  bool later = false;
  // A second callback, scheduled after the failure, shows that the loop still runs events.
  tcl().call({"after", "0", button.command([&] { later = true; })});
  EXPECT_TRUE(pump_until([&] { return later; }));
}

TEST_F(TkBinding, EventFieldsReachABindingAsWords) {
  // A frame with a size, once packed, is mapped and so can receive a generated event.
  Widget frame = Widget::create(tcl(), "frame", ".", {"-width", 50, "-height", 40});
  tcl().call({"pack", frame.path()});
  std::vector<std::string> got;
  frame.bind("<<Poke>>",
             [&](const std::vector<Obj>& args) {
               for (const auto& a : args)
                 got.push_back(a.str());
               return Obj();
             },
             {"%W", "%d"});
  // Tk delivers a generated event only to a window on the screen.
  ASSERT_TRUE(wait_shown(frame.path()));
  // The data holds Tcl syntax and must arrive as one literal word, unsubstituted.
  tcl().call({"event", "generate", frame.path(), "<<Poke>>", "-data", "a [b] $c {"});
  EXPECT_EQ(got, (std::vector<std::string>{frame.path(), "a [b] $c {"}));
}

TEST_F(TkBinding, AMessageBoxIsAnsweredAndGivesTheButton) {
  BoxAnswerer answerer({"no"});
  // The answerer replies "no", so ask_yes_no gives false and the box's title and message are
  // recorded.
  EXPECT_FALSE(tk::ask_yes_no(tcl(), "問題", "要嗎?"));
  ASSERT_EQ(answerer.seen().size(), 1u);
  EXPECT_EQ(answerer.seen()[0].title, "問題");
  EXPECT_EQ(answerer.seen()[0].message, "要嗎?");
  // The message must be recorded exactly as given, showing that its bracketed command was not
  // evaluated.
  tk::show_info(tcl(), "資訊", "好 [exit] $x");
  ASSERT_EQ(answerer.seen().size(), 2u);
  EXPECT_EQ(answerer.seen()[1].message, "好 [exit] $x");
}

}  // namespace
}  // namespace tv::test

namespace tv::test {
namespace {

class TkBindingLifetimes : public GuiTest {};

TEST_F(TkBindingLifetimes, AWidgetsOwnDestroyBindingStillRunsItsCommand) {
  bool ran = false;
  {
    tk::Widget frame = tk::Widget::create(tcl(), "frame", ".");
    // The binding's command belongs to the same widget. It must still run on the Destroy event,
    // which comes before the command is deleted at the next idle turn.
    frame.bind("<Destroy>", [&](const std::vector<tk::Obj>&) {
      ran = true;
      return tk::Obj();
    });
    frame.destroy();
  }
  run_ready_events();
  EXPECT_TRUE(ran);
}

TEST_F(TkBindingLifetimes, ACallbackMayDestroyItsOwnWidgetAndGoOn) {
  tk::Widget button = tk::Widget::create(tcl(), "button", ".");
  std::string after_destroy;
  const std::string text = "still here";
  // text is captured by value, so its copy lives inside the closure object. Reading it after the
  // button is destroyed checks that the closure outlives its widget's destruction while it runs.
  button.configure({"-command", button.command([&, text] {
                      button.destroy();
                      after_destroy = text;  // the closure's own capture, after the destroy
                    })});
  // invoke runs the -command at once, inside this call.
  button("invoke");
  run_ready_events();
  EXPECT_EQ(after_destroy, "still here");
}

}  // namespace
}  // namespace tv::test

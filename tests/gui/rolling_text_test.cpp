// The rolling text canvas and the rainbow strips on a real Tk, driven by its timers.
#include "core/rolling_text.h"

#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/precondition.h"
#include "support/tk_harness.h"
#include "tk/background_error.h"

namespace tv::test {
namespace {

using tk::Obj;
using tk::Widget;

// One canvas text item as read back from Tk: its text and its first coordinate pair, which is the
// top-left corner because the items use the nw anchor.
struct Item {
  std::string text;
  double x = 0, y = 0;
};

// Walks the ids in the order text_items gives them and asks the canvas for each one's -text and
// coords; coords.at throws if an item has fewer than two coordinates, so the test stops there
// instead of reading past the list.
std::vector<Item> items(const core::DynamicRollingText& rolling) {
  std::vector<Item> out;
  for (int id : rolling.text_items()) {
    const auto coords = rolling("coords", id).elements();
    out.push_back({rolling("itemcget", id, "-text").str(), coords.at(0).to_double(),
                   coords.at(1).to_double()});
  }
  return out;
}

// Every line mixes CJK and ASCII, so both kinds of glyph are drawn; n = 2 gives 第 0 行 line and 第 1
// 行 line.
std::vector<std::string> numbered_lines(int n) {
  std::vector<std::string> lines;
  for (int i = 0; i < n; ++i)
    lines.push_back("第 " + std::to_string(i) + " 行 line");
  return lines;
}

// Turns a Tcl list into a set of its words, so duplicates collapse and order does not matter when
// two snapshots of timers or commands are compared.
std::set<std::string> words_of(const Obj& list) {
  std::set<std::string> out;
  for (const auto& w : list.elements())
    out.insert(w.str());
  return out;
}

// The first wrap as the timers bring it: the step count up to and including it, and
// the items just before and just after it. One timer step per event at most, so the
// state is seen after every step.
struct Wrap {
  int steps = 0;
  std::vector<Item> before, after;
};

// The predicate runs once per pumped event, and a call where the offset has not moved counts
// nothing. Each rise in the offset counts a step and refreshes before. So when the offset first
// falls, before still holds the items from the last step ahead of the wrap, and steps includes the
// wrap step itself.
Wrap watch_first_wrap(const core::DynamicRollingText& rolling) {
  Wrap wrap;
  int last_offset = rolling.offset_y();
  wrap.before = items(rolling);
  const bool wrapped = pump_until([&] {
    if (rolling.offset_y() == last_offset) return false;
    ++wrap.steps;
    if (rolling.offset_y() < last_offset) {
      wrap.after = items(rolling);
      return true;
    }
    last_offset = rolling.offset_y();
    wrap.before = items(rolling);
    return false;
  });
  // pump_until returns false when the offset never fell within its time limit.
  if (!wrapped) test::give_up("the text never wrapped");
  return wrap;
}

// Steps every `delay` ms and no pause at the wrap, so the loop runs at test speed.
core::RollingTextSettings quick(int delay) {
  core::RollingTextSettings settings;
  settings.delay = delay;
  settings.next_time_delay = 0;
  return settings;
}

class RollingText : public GuiTest {
 protected:
  Widget root() { return Widget(tcl(), "."); }
};

// At the default Arial 14, three lines are 22 pixels apart. The six items therefore sit at y = 0,
// 22, …, 110, and the two copies together are 6 × 22 = 132 pixels high.
TEST_F(RollingText, DrawsTwoCopiesOfTheLinesOneLineHeightApart) {
  const auto lines = numbered_lines(3);
  const core::DynamicRollingText rolling(root(), lines, quick(60000));
  const auto drawn = items(rolling);
  ASSERT_EQ(drawn.size(), 6u);
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_EQ(drawn[i].text, lines[i % 3]);
    EXPECT_EQ(drawn[i].x, 10);
    EXPECT_EQ(drawn[i].y, 22.0 * i);
    const int id = rolling.text_items()[i];
    EXPECT_EQ(rolling("itemcget", id, "-anchor").str(), "nw");
    EXPECT_EQ(rolling("itemcget", id, "-fill").str(), "black");
    EXPECT_EQ(rolling("itemcget", id, "-font").str(), "Arial 14");
  }
  EXPECT_EQ(rolling.total_height(), 132);
  EXPECT_EQ(rolling.offset_y(), 0);
  EXPECT_EQ(rolling.cget("-width").str(), "300");
  EXPECT_EQ(rolling.cget("-height").str(), "100");
  EXPECT_EQ(rolling.cget("-highlightthickness").str(), "0");
  // No colour given: the canvas keeps Tk's own background.
  const Widget plain = Widget::create(tcl(), "canvas", ".");
  // A fresh canvas gives Tk's default background on this platform, so the expected colour is read
  // rather than written into the test.
  EXPECT_EQ(rolling.cget("-bg").str(), plain.cget("-bg").str());
  // Not placed: the caller packs or grids it.
  EXPECT_EQ(tcl().call({"winfo", "manager", rolling.path()}).str(), "");
}

TEST_F(RollingText, TakesTheSizeAndColourItIsGiven) {
  core::RollingTextSettings settings;
  settings.width = 120;
  settings.height = 40;
  settings.delay = 60000;
  settings.bg = "#5203fc";
  const core::DynamicRollingText rolling(root(), {"x"}, settings);
  EXPECT_EQ(rolling.cget("-width").str(), "120");
  EXPECT_EQ(rolling.cget("-height").str(), "40");
  EXPECT_EQ(rolling.cget("-bg").str(), "#5203fc");
}

// Arial 14 gives 22-pixel lines, so 16 lines make a 352-pixel copy and 704 pixels in all, and at
// speed 1 the wrap comes at step 352. Arial 10 gives 18-pixel lines, 288 pixels per copy. With one
// 22-pixel line at speed 3, seven steps reach offset 21 and the eighth would reach 24, which is 2
// past the copy, so the wrap comes at step 8 with a jump of 2.
TEST_F(RollingText, WrapsAfterOneCopysHeightAndJumpsOnlyByTheOvershoot) {
  struct Case {
    const char* name;
    int lines;
    int font_size;
    int speed;
    int total_height;
    int wrap_step;
    int jump;
  };
  const Case cases[] = {
      {"16 lines, default font", 16, 14, 1, 704, 352, 0},
      {"16 lines, the about box's font", 16, 10, 1, 576, 288, 0},
      {"speed 3 on a 22-pixel copy", 1, 14, 3, 44, 8, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = c.lines;
    // A one-millisecond delay lets 352 steps finish quickly; the speed and the font come from the
    // case.
    core::RollingTextSettings settings = quick(1);
    settings.speed = c.speed;
    settings.font = {"Arial", c.font_size};
    core::DynamicRollingText rolling(root(), numbered_lines(n), settings);
    tcl().call({"pack", rolling.path()});
    EXPECT_EQ(rolling.total_height(), c.total_height);
    const std::vector<int> ids_before = rolling.text_items();

    const Wrap wrap = watch_first_wrap(rolling);
    // wrap.after is filled only on the wrap step, with both copies of the n lines.
    ASSERT_EQ(wrap.after.size(), 2u * n) << "no wrap seen";
    EXPECT_EQ(wrap.steps, c.wrap_step);
    EXPECT_EQ(rolling.offset_y(), 0);
    EXPECT_NE(rolling.text_items(), ids_before) << "the lines are drawn anew at the wrap";
    // The first copy now stands where the second copy would have moved to, give or
    // take the overshoot of a speed that does not divide the copy's height.
    for (int i = 0; i < n; ++i) {
      // Before the wrap, item i of the second copy stood at was.y. At speed 3 that is 22 − 21 = 1,
      // and the redrawn first copy lands at 1 − 3 + 2 = 0, which matches the offset reset to 0.
      const Item& was = wrap.before[n + i];
      const Item& now = wrap.after[i];
      EXPECT_EQ(now.text, was.text);
      EXPECT_EQ(now.x, 10);
      EXPECT_EQ(now.y, was.y - c.speed + c.jump) << "line " << i;
    }
    // Destroyed so that the next case's canvas is the only one packed in the root.
    rolling.destroy();
  }
}

// Every item moves up by exactly the current offset, so once at least five steps have run, the
// first item's y is its starting y minus offset_y.
TEST_F(RollingText, KeepsStepping) {
  const core::DynamicRollingText rolling(root(), {"a", "b"}, quick(1));
  const double first_y = items(rolling)[0].y;
  ASSERT_TRUE(pump_until([&] { return rolling.offset_y() >= 5; }));
  EXPECT_EQ(items(rolling)[0].y, first_y - rolling.offset_y());
}

// The timers and ::tv commands that exist before the canvas is made are recorded, so only those
// left behind by this canvas count against it.
TEST_F(RollingText, DestroyingTheWindowEndsTheLoopQuietly) {
  BackgroundErrors errors;
  const auto timers_before = words_of(tcl().call({"after", "info"}));
  const auto commands_before = words_of(tcl().call({"info", "commands", "::tv::*"}));

  const Widget window = Widget::create(tcl(), "toplevel", ".");
  const core::DynamicRollingText rolling(window, numbered_lines(4), quick(5));
  tcl().call({"pack", rolling.path()});
  ASSERT_TRUE(pump_until([&] { return rolling.offset_y() >= 3; }));
  // Destroying the toplevel takes the canvas with it, so the offset read right after is the last
  // value any step may leave.
  window.destroy();
  const int offset = rolling.offset_y();
  // At a 5 ms delay, 100 ms covers about twenty step periods, in which a stray step would change
  // the offset.
  ASSERT_TRUE(pump_past_timers(100));  // many step periods

  EXPECT_EQ(errors.text(), "");
  EXPECT_EQ(rolling.offset_y(), offset) << "a step ran after the canvas was gone";
  for (const auto& t : words_of(tcl().call({"after", "info"})))
    EXPECT_TRUE(timers_before.count(t)) << "a step is still armed: " << t;
  for (const auto& c : words_of(tcl().call({"info", "commands", "::tv::*"})))
    EXPECT_TRUE(commands_before.count(c)) << "command left: " << c;
}

class SuperWeirdDynamicText : public GuiTest {};

// The strip colours in the order each call uses them: strip k of a call takes kRainbow[k].
const std::vector<std::string> kRainbow = {"red",  "#fc8403", "yellow", "green",
                                           "blue", "#0313fc", "#5203fc"};

// pack slaves lists a master's packed windows in packing order, which with -side top is top to
// bottom.
std::vector<std::string> packed(const std::string& master) {
  std::vector<std::string> out;
  for (const auto& s : interp().call({"pack", "slaves", master}).elements())
    out.push_back(s.str());
  return out;
}

// pack info returns an option dictionary such as -side top -fill none, and dict get picks one
// value from it.
std::string pack_option(const std::string& path, const std::string& option) {
  return interp().call({"dict", "get", interp().call({"pack", "info", path}), option}).str();
}

// The fifteen packed windows are the label plus two calls of seven strips each. Strip i (counting
// from 1) takes kRainbow[(i − 1) % 7], so strip 8 starts again at red, and strips 1–7 carry the
// first call's text.
TEST_F(SuperWeirdDynamicText, TwoCallsStackTwoRainbowsBelowWhatIsThere) {
  const Widget window = Widget::create(tcl(), "toplevel", ".");
  const Widget label = Widget::create(tcl(), "label", window.path(), {"-text", "already here"});
  tcl().call({"pack", label.path()});

  // The two literals join into one string, so the first call has a single line of text.
  core::super_weird_dynamic_text(window,
                                 "?????????"
                                 "!!!!!!!!!");
  core::super_weird_dynamic_text(window, "🌈✨🎉");
  EXPECT_EQ(packed(window.path()), std::vector<std::string>{label.path()})
      << "the call must return before any strip is shown";

  ASSERT_TRUE(pump_until([&] { return packed(window.path()).size() == 15; }));
  const auto strips = packed(window.path());
  EXPECT_EQ(strips[0], label.path());
  for (int i = 1; i < 15; ++i) {
    SCOPED_TRACE(strips[i]);
    const std::string& strip = strips[i];
    EXPECT_EQ(tcl().call({"winfo", "class", strip}).str(), "Canvas");
    EXPECT_EQ(tcl().call({strip, "cget", "-bg"}).str(), kRainbow[(i - 1) % 7]);
    EXPECT_EQ(tcl().call({strip, "cget", "-width"}).str(), "300");
    EXPECT_EQ(tcl().call({strip, "cget", "-height"}).str(), "100");
    EXPECT_EQ(pack_option(strip, "-side"), "top");
    EXPECT_EQ(pack_option(strip, "-fill"), "none");
    EXPECT_EQ(pack_option(strip, "-expand"), "0");
    EXPECT_EQ(pack_option(strip, "-anchor"), "center");
    const auto ids = tcl().call({strip, "find", "all"}).elements();
    // Two items per strip: the single line is drawn twice, once for each copy.
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(tcl().call({strip, "itemcget", ids[0], "-text"}).str(), i <= 7 ? "?????????"
                                                                               "!!!!!!!!!"
                                                                             : "🌈✨🎉");
    EXPECT_EQ(tcl().call({strip, "itemcget", ids[0], "-font"}).str(), "Arial 14");
  }
  // They roll.
  const std::string first = strips[1];
  // The item ids are fetched again inside the loop because a wrap redraws the items under new ids.
  const Obj id = tcl().call({first, "find", "all"}).elements()[0];
  const double y0 = tcl().call({first, "coords", id}).elements()[1].to_double();
  EXPECT_TRUE(pump_until([&] {
    const auto now = tcl().call({first, "find", "all"}).elements();
    return !now.empty() && tcl().call({first, "coords", now[0]}).elements()[1].to_double() != y0;
  }));
}

TEST_F(SuperWeirdDynamicText, CanBeCalledFromAnyThread) {
  const Widget window = Widget::create(tcl(), "toplevel", ".");
  // The caller thread ends before any event is pumped; the seven strips still arrive through the
  // test thread's event loop.
  std::thread caller([&] { core::super_weird_dynamic_text(window, "x"); });
  caller.join();
  ASSERT_TRUE(pump_until([&] { return packed(window.path()).size() == 7; }));
}

TEST_F(SuperWeirdDynamicText, AWindowGoneBeforeTheStripsArriveGetsNone) {
  // Background errors are collected for the whole test, so a strip aimed at the destroyed window
  // that raised an error would show up in errors.text().
  BackgroundErrors errors;
  const Widget window = Widget::create(tcl(), "toplevel", ".");
  core::super_weird_dynamic_text(window, "x");
  window.destroy();
  // A later call's strips are handed over after this call's: once they are in place,
  // every strip of the window that went has had its turn.
  const Widget later = Widget::create(tcl(), "toplevel", ".");
  core::super_weird_dynamic_text(later, "y");
  ASSERT_TRUE(pump_until([&] { return packed(later.path()).size() == 7; }));
  EXPECT_EQ(errors.text(), "");
  // Only the later toplevel remains under the root, so nothing meant for the destroyed window was
  // created anywhere else.
  EXPECT_EQ(tcl().call({"winfo", "children", "."}).str(), later.path());
}

}  // namespace
}  // namespace tv::test

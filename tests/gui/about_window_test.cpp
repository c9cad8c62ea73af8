// The about box on a real Tk: its text, picture and fixed size, the picture animation
// with its worker (frames in order, the question, "no" and "yes"), the bounded burst of
// self-closing boxes, closing the box under a running animation, and the tool bar's
// about button pressed as a user would.
#include "dialogs/about_window.h"

#include <tcl.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "base/utf8.h"
#include "core/logic/txe.h"
#include "core/main_window.h"
#include "dialogs/logic/about_text.h"
#include "support/stdout_capture.h"
#include "support/tomevault_fixture.h"
#include "tk/gui_thread.h"
#include "window_support.h"

namespace tv::test {
namespace {

using dialogs::AboutBox;
using dialogs::AboutBoxes;
using dialogs::EasterEggEnd;
using Outcome = EasterEggEnd::Outcome;
using tk::Obj;

constexpr const char* kPressLine = "[?\?\?]!!!!!!!!!!!!!!!!!!!!\n";
constexpr const char* kBoxSuffix = "__tk__messagebox";

bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

std::vector<char32_t> code_points(const std::string& text) {
  std::vector<char32_t> out;
  for (std::size_t pos = 0; pos < text.size();) {
    const utf8::Decoded d = utf8::decode_at(text, pos);
    if (d.length == 0) return {};
    out.push_back(d.code_point);
    pos += d.length;
  }
  return out;
}

class TestHost : public dialogs::AboutHost {
 public:
  explicit TestHost(const std::filesystem::path& folder) : textures_(folder) {}
  std::string main_window_path() const override { return "."; }
  const core::Textures& textures() const override { return textures_; }

 private:
  core::Textures textures_;
};

// The animations' ends, told on their workers' threads.
struct Ends {
  std::mutex mutex;
  std::vector<EasterEggEnd> ends;

  std::size_t size() {
    std::lock_guard lock(mutex);
    return ends.size();
  }
  EasterEggEnd at(std::size_t i) {
    std::lock_guard lock(mutex);
    return ends.at(i);
  }
};

// Does something once to the question of an about box as soon as it shows. A timer
// of the event loop, so it acts while the question waits in its own loop.
class OnQuestion {
 public:
  OnQuestion(std::string about, std::function<void(const std::string& box)> act)
      : box_(std::move(about) + "." + kBoxSuffix), act_(std::move(act)) {
    timer_ = Tcl_CreateTimerHandler(20, &OnQuestion::tick, this);
  }
  ~OnQuestion() {
    if (timer_) Tcl_DeleteTimerHandler(timer_);
  }
  OnQuestion(const OnQuestion&) = delete;
  OnQuestion& operator=(const OnQuestion&) = delete;

  bool acted() const { return acted_; }
  const std::string& title() const { return title_; }
  const std::string& message() const { return message_; }

 private:
  static void tick(ClientData self) {
    auto* me = static_cast<OnQuestion*>(self);
    me->timer_ = nullptr;
    tk::Interp& tcl = interp();
    if (tcl.widget_exists(me->box_) && tcl.call({"winfo", "ismapped", me->box_}).to_bool()) {
      me->title_ = tcl.call({"wm", "title", me->box_}).str();
      me->message_ = tcl.call({me->box_ + ".msg", "cget", "-text"}).str();
      me->acted_ = true;
      me->act_(me->box_);
      return;
    }
    me->timer_ = Tcl_CreateTimerHandler(20, &OnQuestion::tick, self);
  }

  std::string box_;
  std::function<void(const std::string&)> act_;
  Tcl_TimerToken timer_ = nullptr;
  bool acted_ = false;
  std::string title_, message_;
};

// Watches the burst's boxes as Tk makes and shows them, in whatever event loop that
// happens (the cycles' boxes wait in loops of their own): every box made, the most
// open at one moment, and what each showed.
class BurstWatch {
 public:
  struct Shown {
    std::string title, message, icon;
  };

  BurstWatch() {
    tk::Interp& tcl = interp();
    made_command_ = tcl.create_command([this](const std::vector<Obj>& args) {
      // The traced command's words, then the code, result and operation.
      const auto words = args.at(0).elements();
      if (words.size() >= 4 && words[0].str() == "toplevel" && words[2].str() == "-class" &&
          words[3].str() == "Dialog" && is_burst_box(words[1].str())) {
        made_.insert(words[1].str());
        most_open_ = std::max(most_open_, open_now());
      }
      return Obj();
    });
    tcl.call({"trace", "add", "execution", "toplevel", "leave", made_command_});
    shown_command_ = tcl.create_command([this](const std::vector<Obj>& args) {
      const std::string box = args.at(0).str();
      if (!is_burst_box(box)) return Obj();
      tk::Interp& t = interp();
      shown_.push_back({t.call({"wm", "title", box}).str(),
                        t.call({box + ".msg", "cget", "-text"}).str(),
                        t.call({box + ".bitmap", "cget", "-image"}).str()});
      return Obj();
    });
    tcl.call({"bind", "Dialog", "<Map>", Obj(std::vector<Obj>{shown_command_, "%W"})});
  }
  ~BurstWatch() {
    tk::Interp& tcl = interp();
    tcl.call({"trace", "remove", "execution", "toplevel", "leave", made_command_});
    tcl.call({"bind", "Dialog", "<Map>", ""});
    tcl.delete_command(made_command_);
    tcl.delete_command(shown_command_);
  }
  BurstWatch(const BurstWatch&) = delete;
  BurstWatch& operator=(const BurstWatch&) = delete;

  // The random boxes stand below the root, the cycles' boxes below a hidden toplevel of
  // their own; the question stands below its about box.
  static bool is_burst_box(const std::string& path) {
    if (!ends_with(path, kBoxSuffix)) return false;
    return path.rfind(".orb", 0) == 0;
  }
  static int open_now() {
    int open = 0;
    tk::Interp& tcl = interp();
    for (const auto& child : tcl.call({"winfo", "children", "."}).elements()) {
      const std::string path = child.str();
      if (is_burst_box(path)) ++open;
      if (path.rfind(".orbroot", 0) == 0)
        for (const auto& inner : tcl.call({"winfo", "children", path}).elements())
          if (is_burst_box(inner.str())) ++open;
    }
    return open;
  }

  std::size_t made() const { return made_.size(); }
  int most_open() const { return most_open_; }
  const std::vector<Shown>& shown() const { return shown_; }

 private:
  std::string made_command_, shown_command_;
  std::set<std::string> made_;
  int most_open_ = 0;
  std::vector<Shown> shown_;
};

class AboutWindow : public ToolFolderTest {
 protected:
  void SetUp() override {
    ToolFolderTest::SetUp();
    host_ = std::make_unique<TestHost>(folder());
  }
  void TearDown() override {
    // No worker is left to post into the next test or read the folder about to go.
    boxes_.reset();
    EXPECT_TRUE(pump_until([&] { return ends_->size() >= started_; }))
        << "an animation still ran at the test's end";
    ToolFolderTest::TearDown();
  }

  AboutBoxes& boxes(dialogs::EasterEggTimings timings = {}) {
    boxes_ = std::make_unique<AboutBoxes>(tcl(), *host_, std::move(timings));
    boxes_->on_animation_end([ends = ends_](const EasterEggEnd& end) {
      std::lock_guard lock(ends->mutex);
      ends->ends.push_back(end);
    });
    return *boxes_;
  }

  AboutBox open(AboutBoxes& b) {
    const AboutBox box = b.about_window();
    EXPECT_TRUE(wait_shown(box.about));
    EXPECT_TRUE(wait_shown(box.label));
    return box;
  }

  // A press of the left button on the picture, as the user's click gives it.
  void press(const AboutBox& box, bool starts = true) {
    tcl().call({"event", "generate", box.label, "<Button-1>", "-x", 100, "-y", 100});
    if (starts) ++started_;
  }

  std::string image_of(const std::string& label) {
    return tcl().call({label, "cget", "-image"}).str();
  }
  std::pair<long long, long long> size_of(const std::string& photo) {
    return {tcl().call({"image", "width", photo}).to_int(),
            tcl().call({"image", "height", photo}).to_int()};
  }
  void drop_boxes() { boxes_.reset(); }
  int room_taken() const { return boxes_->box_room().taken(); }
  bool ended(std::size_t n = 1) {
    return pump_until([&] { return ends_->size() >= n; });
  }

  // A few frames without pauses, down from 230 and back: the worker's road is the
  // same, and a test run under the thread checker keeps to its deadlines.
  static dialogs::EasterEggTimings quick() {
    dialogs::EasterEggTimings t;
    t.loops = {{230, 30, -50, {}}, {30, 230, 50, {}}};
    return t;
  }

  std::shared_ptr<Ends> ends_ = std::make_shared<Ends>();

 private:
  std::unique_ptr<TestHost> host_;
  std::unique_ptr<AboutBoxes> boxes_;
  std::size_t started_ = 0;
};

TEST_F(AboutWindow, TheTextScrollsInItsLinesWithTheVersion) {
  const AboutBox box = open(boxes());
  const tk::Widget rolling(tcl(), box.rolling);
  const auto items = rolling("find", "all").elements();
  // Two copies of the 16 lines, one below the other.
  ASSERT_EQ(items.size(), 32u);
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < 16; ++i) {
    lines.push_back(rolling("itemcget", items[i], "-text").str());
    EXPECT_EQ(rolling("itemcget", items[i], "-text").str(),
              rolling("itemcget", items[i + 16], "-text").str());
    EXPECT_EQ(rolling("itemcget", items[i], "-font").str(), "Arial 10");
  }
  EXPECT_EQ(lines, dialogs::split_lines(dialogs::about_text("3.1beta2")));
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[14].find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(lines[15].find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(lines[2], "        版本v3.1beta2");
  EXPECT_EQ(lines[1], "        卷閣");
  // The line height of ("Arial", 10): 18 canvas pixels.
  const auto y = [&](std::size_t i) {
    return rolling("coords", items[i]).elements().at(1).to_double();
  };
  EXPECT_DOUBLE_EQ(y(16) - y(0), 16 * 18.0);

  EXPECT_EQ(rolling.cget("-width").to_int(), 300);
  EXPECT_EQ(rolling.cget("-height").to_int(), 500);
  const std::string packed = tcl().call({"pack", "info", box.rolling}).str();
  EXPECT_NE(packed.find("-side right"), std::string::npos) << packed;
  EXPECT_NE(packed.find("-anchor center"), std::string::npos) << packed;
  // It scrolls: the text moves up with the timers.
  const double start = y(0);
  EXPECT_TRUE(pump_until([&] { return y(0) < start; }));
}

TEST_F(AboutWindow, AFixedBoxWithTheFullSizedPictureInItsFrame) {
  AboutBoxes& b = boxes();
  const AboutBox box = open(b);
  EXPECT_EQ(tcl().call({"winfo", "parent", box.about}).str(), ".");
  EXPECT_EQ(tcl().call({"wm", "title", box.about}).str(), "關於");
  EXPECT_EQ(tcl().call({"wm", "resizable", box.about}).str(), "0 0");
  EXPECT_TRUE(pump_until([&] {
    return tcl().call({"winfo", "width", box.about}).to_int() == 480 &&
           tcl().call({"winfo", "height", box.about}).to_int() == 320;
  }));
  // However tall the scrolling text asks to be, the box keeps its size.
  EXPECT_GT(tcl().call({"winfo", "reqheight", box.rolling}).to_int(), 320);
  EXPECT_TRUE(stays_false(
      [&] {
        return tcl().call({"winfo", "width", box.about}).to_int() != 480 ||
               tcl().call({"winfo", "height", box.about}).to_int() != 320;
      },
      1000));

  EXPECT_EQ(tcl().call({"winfo", "width", box.label_frame}).to_int(), 230);
  EXPECT_EQ(tcl().call({"winfo", "height", box.label_frame}).to_int(), 230);
  EXPECT_EQ(tcl().call({"pack", "propagate", box.label_frame}).to_int(), 0);
  EXPECT_NE(tcl().call({"pack", "info", box.label_frame}).str().find("-side left"),
            std::string::npos);
  EXPECT_EQ(size_of(image_of(box.label)), std::make_pair(230LL, 230LL));
  EXPECT_NE(tcl().call({"pack", "info", box.label}).str().find("-side right"), std::string::npos);
  // Neither blocks the main window, and each press of the button opens one more.
  EXPECT_EQ(tcl().call({"grab", "current"}).str(), "");
  const AboutBox second = open(b);
  EXPECT_NE(second.about, box.about);
  EXPECT_EQ(toplevels_titled("關於").size(), 2u);
}

// The whole animation at its own pace: too slow for the thread checker's run, which
// leaves this fixture out.
class AboutFrames : public AboutWindow {};

TEST_F(AboutFrames, FramesInOrderThenNoKeepsTheFlagSetAndThePictureWhole) {
  const AboutBox box = open(boxes());
  const std::string first_photo = image_of(box.label);
  StdoutCapture out;
  BoxAnswerer answerer({"no"});
  press(box);
  // A second press while the picture loops run: the line, and nothing else.
  press(box, false);
  std::vector<long long> sizes;
  std::string seen = first_photo;
  ASSERT_TRUE(pump_until([&] {
    if (tcl().widget_exists(box.label)) {
      const std::string now = image_of(box.label);
      if (now != seen) {
        seen = now;
        const auto [w, h] = size_of(now);
        EXPECT_EQ(w, h);
        sizes.push_back(w);
      }
    }
    return ends_->size() == 1;
  }));
  EXPECT_EQ(count_of(out.text(), kPressLine), 2u);

  // Every frame shown, in order: each was handed over as its own event.
  std::vector<long long> expected;
  for (int s : dialogs::all_frame_sizes(dialogs::EasterEggTimings{}))
    expected.push_back(s);
  EXPECT_EQ(sizes, expected);
  const EasterEggEnd end = ends_->at(0);
  EXPECT_EQ(end.outcome, Outcome::answered_no);
  EXPECT_EQ(end.frames_handed, 417);
  EXPECT_TRUE(end.asked);
  EXPECT_EQ(end.boxes_handed, 0);

  ASSERT_EQ(answerer.seen().size(), 1u);
  const SeenBox& question = answerer.seen()[0];
  EXPECT_EQ(question.path, box.about + "." + kBoxSuffix);
  EXPECT_EQ(question.title, "警告");
  EXPECT_EQ(
      question.message,
      "您確定要繼續嗎?\n(繼續極大可能會導致整個程式崩潰‼️‼️‼️)");
  EXPECT_EQ(question.icon, "::tk::icons::question");
  EXPECT_EQ(question.pressed, "no");

  // The last frame is as large as the first picture, which is freed.
  const std::string last = image_of(box.label);
  EXPECT_EQ(size_of(last), std::make_pair(230LL, 230LL));
  for (const auto& name : tcl().call({"image", "names"}).elements())
    EXPECT_NE(name.str(), first_photo);
  EXPECT_EQ(tcl().call({"winfo", "manager", box.label}).str(), "pack");

  // The flag stays set: later presses only print their line.
  press(box, false);
  press(box, false);
  EXPECT_EQ(count_of(out.text(), kPressLine), 4u);
  EXPECT_TRUE(
      stays_false([&] { return image_of(box.label) != last || answerer.seen().size() > 1; }, 1500));
  EXPECT_EQ(ends_->size(), 1u);
}

TEST_F(AboutWindow, YesHidesThePictureAddsTheStripsAndRunsTheBoundedBurst) {
  dialogs::EasterEggTimings t = quick();
  t.cycles = 2;
  t.random_boxes_per_cycle = 20;
  t.cycle_box_timeout_ms = 150;
  // Long enough for the GUI thread of a loaded machine to make a roomful of boxes
  // before the first closes, so the bound is reached.
  t.random_timeout_min_ms = 600;
  t.random_timeout_max_ms = 900;
  t.open_box_bound = 8;
  const AboutBox box = open(boxes(t));
  BurstWatch watch;
  int children_at_answer = 0;
  OnQuestion question(box.about, [&](const std::string& q) {
    children_at_answer =
        static_cast<int>(tcl().call({"winfo", "children", box.about}).elements().size());
    tcl().call({q + ".yes", "invoke"});
  });
  press(box);
  ASSERT_TRUE(pump_until(
      [&] { return ends_->size() == 1 && BurstWatch::open_now() == 0 && room_taken() == 0; }));
  EXPECT_EQ(question.title(), "警告");

  const EasterEggEnd end = ends_->at(0);
  EXPECT_EQ(end.outcome, Outcome::burst_done);
  EXPECT_EQ(end.frames_handed, 10);
  const std::size_t all = 2 * (2 + 20);
  EXPECT_EQ(end.boxes_handed, static_cast<int>(all));
  // No box dropped, and never more open than the bound, which the burst reaches.
  EXPECT_EQ(watch.made(), all);
  EXPECT_EQ(watch.most_open(), 8);

  // The picture is gone; its frame keeps its place, empty.
  EXPECT_EQ(tcl().call({"winfo", "manager", box.label}).str(), "");
  EXPECT_EQ(tcl().call({"winfo", "width", box.label_frame}).to_int(), 230);
  EXPECT_EQ(tcl().call({"winfo", "manager", box.label_frame}).str(), "pack");

  // Two sets of seven rainbow strips below what the box held.
  ASSERT_TRUE(pump_until([&] {
    return tcl().call({"pack", "slaves", box.about}).elements().size() == 2u + 14u;
  }));
  const auto packed = tcl().call({"pack", "slaves", box.about}).elements();
  const char* colours[] = {"red", "#fc8403", "yellow", "green", "blue", "#0313fc", "#5203fc"};
  for (std::size_t i = 0; i < 14; ++i) {
    const tk::Widget strip(tcl(), packed[2 + i].str());
    EXPECT_EQ(strip.cget("-background").str(), colours[i % 7]) << i;
    const auto items = strip("find", "all").elements();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(strip("itemcget", items[0], "-text").str(),
              i < 7 ? dialogs::kFirstStrips : dialogs::kSecondStrips);
  }
  EXPECT_EQ(children_at_answer, 3);  // frame, text and question: no strip before the yes

  // The cycles' boxes in order, and random texts from the ideographs' block.
  const auto& shown = watch.shown();
  int warnings = 0, errors = 0, random = 0;
  for (const auto& s : shown) {
    if (s.title == "警告") {
      ++warnings;
      EXPECT_EQ(s.message, dialogs::kCycleWarning);
      EXPECT_EQ(s.icon, "::tk::icons::warning");
    } else if (s.title == "錯誤") {
      ++errors;
      EXPECT_EQ(s.message, dialogs::kCycleError);
      EXPECT_EQ(s.icon, "::tk::icons::error");
    } else {
      ++random;
      for (const std::string& text : {s.message, s.title}) {
        const auto cps = code_points(text);
        EXPECT_EQ(cps.size(), 10u) << text;
        for (char32_t c : cps) {
          EXPECT_GE(c, 0x4E00u);
          EXPECT_LE(c, 0x9FFFu);
        }
      }
      const std::set<std::string> icons{"::tk::icons::information", "::tk::icons::warning",
                                        "::tk::icons::error"};
      EXPECT_EQ(icons.count(s.icon), 1u) << s.icon;
    }
  }
  EXPECT_EQ(warnings, 2);
  EXPECT_EQ(errors, 2);
  EXPECT_GE(random, 1);
  EXPECT_LE(random, 40);
}

TEST_F(AboutWindow, ClosingTheBoxDuringTheLoopsStopsTheFrames) {
  const AboutBox box = open(boxes());
  BoxAnswerer answerer;
  press(box);
  ASSERT_TRUE(pump_until([&] { return size_of(image_of(box.label)).first < 200; }));
  tcl().call({"destroy", box.about});
  ASSERT_TRUE(ended());
  const EasterEggEnd end = ends_->at(0);
  EXPECT_EQ(end.outcome, Outcome::about_closed);
  EXPECT_LT(end.frames_handed, 417);
  EXPECT_FALSE(end.asked);
  EXPECT_TRUE(run_posted_closures());
  EXPECT_TRUE(answerer.seen().empty());
}

TEST_F(AboutWindow, ClosingTheBoxBeforeTheAnswerEndsTheAnimation) {
  const AboutBox box = open(boxes(quick()));
  BurstWatch watch;
  OnQuestion question(box.about, [&](const std::string&) { tcl().call({"destroy", box.about}); });
  press(box);
  ASSERT_TRUE(ended());
  EXPECT_TRUE(question.acted());
  const EasterEggEnd end = ends_->at(0);
  EXPECT_EQ(end.outcome, Outcome::about_closed);
  EXPECT_TRUE(end.asked);
  EXPECT_EQ(end.boxes_handed, 0);
  EXPECT_TRUE(run_posted_closures());
  EXPECT_EQ(watch.made(), 0u);
  EXPECT_FALSE(tcl().widget_exists(box.about));
}

TEST_F(AboutWindow, TwoBoxesPlayAtOnceEachWithItsOwnFlag) {
  AboutBoxes& b = boxes(quick());
  const AboutBox one = open(b);
  const AboutBox two = open(b);
  BoxAnswerer answerer({"no", "no"});
  press(one);
  press(two);
  ASSERT_TRUE(ended(2));
  // One question after the other, each of its own box, each answered by its own press.
  ASSERT_EQ(answerer.seen().size(), 2u);
  EXPECT_NE(answerer.seen()[0].path, answerer.seen()[1].path);
  for (const SeenBox& q : answerer.seen()) {
    EXPECT_EQ(q.pressed, "no");
    EXPECT_TRUE(q.path == one.about + "." + kBoxSuffix || q.path == two.about + "." + kBoxSuffix)
        << q.path;
  }
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(ends_->at(i).outcome, Outcome::answered_no);
    EXPECT_EQ(ends_->at(i).frames_handed, 10);
  }
  // A new about box plays again after the others said no.
  const AboutBox three = open(b);
  answerer.plan("no");
  press(three);
  ASSERT_TRUE(ended(3));
  EXPECT_EQ(ends_->at(2).outcome, Outcome::answered_no);
}

TEST_F(AboutWindow, APictureThatCannotBeScaledEndsTheAnimationAtThatFrame) {
  const AboutBox box = open(boxes(quick()));
  const std::string before = image_of(box.label);
  std::filesystem::remove(folder() / "assets" / "tomevault.ico");
  BoxAnswerer answerer;
  StdoutCapture out;
  press(box);
  ASSERT_TRUE(ended());
  EXPECT_EQ(ends_->at(0).outcome, Outcome::picture_failed);
  EXPECT_EQ(ends_->at(0).frames_handed, 0);
  EXPECT_TRUE(run_posted_closures());
  EXPECT_EQ(image_of(box.label), before);
  EXPECT_TRUE(answerer.seen().empty());
  // The flag stays set.
  press(box, false);
  EXPECT_EQ(count_of(out.text(), kPressLine), 2u);
  EXPECT_TRUE(run_posted_closures());
  EXPECT_EQ(ends_->size(), 1u);
}

// The tool going away under a burst: the worker must not hold anything up. The hub
// dropping its about boxes wakes a worker that waits for room; the GUI thread no longer
// taking work (the event loop has ended) ends it at its next box.
TEST_F(AboutWindow, ABurstEndsWhenTheToolGoesAwayAndWaitsForNothing) {
  dialogs::EasterEggTimings t = quick();
  t.open_box_bound = 2;
  t.cycle_box_timeout_ms = 50;
  t.random_timeout_min_ms = 60000;  // the room stays full until the test ends
  t.random_timeout_max_ms = 60000;
  AboutBoxes& b = boxes(t);
  const AboutBox box = open(b);
  BurstWatch watch;
  OnQuestion question(box.about, [&](const std::string& q) { tcl().call({q + ".yes", "invoke"}); });
  press(box);
  ASSERT_TRUE(pump_until([&] { return watch.made() == 4u && room_taken() == 2; }));
  // Still waiting for room: no box is dropped to make progress.
  EXPECT_TRUE(stays_false([&] { return watch.made() > 4u || ends_->size() > 0; }, 1000));
  drop_boxes();
  ASSERT_TRUE(ended());
  EXPECT_EQ(ends_->at(0).outcome, Outcome::stopped);
  EXPECT_EQ(ends_->at(0).boxes_handed, 4);  // 2 cycle boxes, 2 random ones
}

TEST_F(AboutWindow, ABurstEndsWhenTheGuiThreadTakesNoMoreWork) {
  dialogs::EasterEggTimings t = quick();
  t.open_box_bound = 2;
  t.cycle_box_timeout_ms = 50;
  t.random_timeout_min_ms = 300;
  t.random_timeout_max_ms = 300;
  const AboutBox box = open(boxes(t));
  BurstWatch watch;
  OnQuestion question(box.about, [&](const std::string& q) { tcl().call({q + ".yes", "invoke"}); });
  press(box);
  ASSERT_TRUE(pump_until([&] { return watch.made() >= 4u; }));
  tk::close_gui_thread_queue();
  const bool stopped = pump_until([&] { return ends_->size() == 1; });
  tk::open_gui_thread_queue();
  ASSERT_TRUE(stopped);
  EXPECT_EQ(ends_->at(0).outcome, Outcome::stopped);
  EXPECT_LT(ends_->at(0).boxes_handed, 2 + 2 + 99);
}

TEST_F(AboutWindow, AMissingIconEndsTheOpeningAtItsStep) {
  AboutBoxes& b = boxes();
  std::filesystem::remove(folder() / "assets" / "about.ico");
  EXPECT_ANY_THROW(b.about_window());
  ASSERT_EQ(toplevels_titled("關於").size(), 1u);
  // What was built stays: the titled, sized window, nothing inside it yet.
  const std::string about = toplevels_titled("關於")[0];
  EXPECT_TRUE(tcl().call({"winfo", "children", about}).elements().empty());

  destroy_all_windows();
  ASSERT_TRUE(std::filesystem::copy_file(folder() / "assets" / "about.png",
                                         folder() / "assets" / "about.ico"));
  std::filesystem::remove(folder() / "assets" / "tomevault.ico");
  EXPECT_ANY_THROW(b.about_window());
  ASSERT_EQ(toplevels_titled("關於").size(), 1u);
  const std::string second = toplevels_titled("關於")[0];
  EXPECT_EQ(tcl().call({"winfo", "children", second}).elements().size(), 1u);  // the frame
}

class AboutButton : public ToolFolderTest {};

TEST_F(AboutButton, TheToolBarButtonOpensAnAboutBoxAtEachClick) {
  start_tomevault();
  const auto packed =
      tcl().call({"pack", "slaves", tomevault->main_window().tool_bar().path()}).elements();
  ASSERT_EQ(packed.size(), 3u);
  const std::string about_button = packed[0].str();  // packed first, at the right end
  ASSERT_TRUE(pump_until([&] {
    return tcl().call({"winfo", "viewable", about_button}).to_bool() &&
           tcl().call({"winfo", "width", about_button}).to_int() == 70;
  }));
  const auto click = [&] {
    tcl().call({"event", "generate", about_button, "<ButtonPress-1>", "-x", 5, "-y", 5});
    tcl().call({"event", "generate", about_button, "<ButtonRelease-1>", "-x", 5, "-y", 5});
  };
  click();
  ASSERT_TRUE(pump_until([&] { return toplevels_titled("關於").size() == 1; }));
  const std::string about = toplevels_titled("關於")[0];
  EXPECT_EQ(tcl().call({"winfo", "parent", about}).str(), ".");
  EXPECT_TRUE(wait_shown(about));
  click();
  ASSERT_TRUE(pump_until([&] { return toplevels_titled("關於").size() == 2; }));
}

}  // namespace
}  // namespace tv::test

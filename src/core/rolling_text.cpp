#include "core/rolling_text.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "base/background_thread.h"
#include "tk/gui_thread.h"

namespace tv::core {

using tk::Obj;

struct DynamicRollingText::State {
  tk::Interp* tcl = nullptr;
  std::string path;
  std::vector<std::string> lines;
  int speed = 1;
  int delay = 30;
  double next_time_delay = 0.1;
  RollingFont font;
  std::vector<int> text_items;
  int offset_y = 0;
  int total_height = 0;
  // The timer command outlives the canvas on purpose: a step may still be due when
  // the canvas goes, and it must find a command that notices and stops.
  std::string step_command;
  int armed_steps = 0;
};

namespace {

using State = DynamicRollingText::State;

int line_height(const RollingFont& font) { return font.size + 8; }

void create_text_items(State& s) {
  s.text_items.clear();
  s.tcl->call({s.path, "delete", "all"});
  const Obj font(std::vector<Obj>{s.font.family, s.font.size});
  int y = 0;
  for (int copy = 0; copy < 2; ++copy) {
    for (const std::string& line : s.lines) {
      const Obj id = s.tcl->call({s.path, "create", "text", 10, y, "-anchor", "nw", "-text", line,
                                  "-font", font, "-fill", "black"});
      s.text_items.push_back(static_cast<int>(id.to_int()));
      y += line_height(s.font);
    }
  }
  s.total_height = y;
}

void arm_next_step(State& s) {
  s.tcl->call({"after", s.delay, s.step_command});
  ++s.armed_steps;
}

void stop(State& s) {
  if (s.armed_steps > 0 || s.step_command.empty()) return;
  // Not deleted here: this runs inside that very command.
  s.tcl->delete_command_when_idle(s.step_command);
  s.step_command.clear();
}

void scroll(State& s) {
  if (!s.tcl->widget_exists(s.path)) {
    stop(s);
    return;
  }
  s.tcl->call({s.path, "move", "all", 0, -s.speed});
  s.offset_y += s.speed;
  if (s.offset_y >= s.total_height / 2) {
    s.offset_y = 0;
    // With no lines every step would wrap; there is nothing to pause for.
    if (s.total_height > 0 && s.next_time_delay > 0)
      std::this_thread::sleep_for(std::chrono::duration<double>(s.next_time_delay));
    create_text_items(s);
  }
  arm_next_step(s);
}

// The seven strips, in order from top to bottom.
constexpr const char* kRainbow[] = {"red",  "#fc8403", "yellow", "green",
                                    "blue", "#0313fc", "#5203fc"};

// The strips' thread: hands each strip to the GUI thread, in colour order, and ends.
void weed(const tk::Widget& master, const std::string& text) {
  for (const char* colour : kRainbow) {
    const bool queued = tk::post_for_widget(master.interp(), master.path(), [master, text, colour] {
      RollingTextSettings settings;
      settings.delay = 10;
      settings.next_time_delay = 0.001;
      settings.bg = colour;
      const DynamicRollingText strip(master, {text}, settings);
      strip.interp().call({"pack", strip.path()});
    });
    if (!queued) return;
  }
}

// Each call's thread hands its strips over only after the threads of earlier calls
// have handed over theirs, so two calls on one window give two whole runs of the
// colours, not a mixture.
struct StripTurns {
  std::mutex mutex;
  std::condition_variable changed;
  unsigned long next_ticket = 0;
  unsigned long now_serving = 0;

  void wait_for(unsigned long ticket) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return now_serving == ticket; });
  }
  void done() {
    {
      std::lock_guard lock(mutex);
      ++now_serving;
    }
    changed.notify_all();
  }
};

StripTurns strip_turns;

}  // namespace

DynamicRollingText::DynamicRollingText(const tk::Widget& master,
                                       std::vector<std::string> text_lines,
                                       const RollingTextSettings& settings)
    : tk::Widget(Widget::create(
          master.interp(), "canvas", master.path(),
          {"-width", settings.width, "-height", settings.height, "-highlightthickness", 0},
          "rolling")),
      state_(std::make_shared<State>()) {
  State& s = *state_;
  s.tcl = &interp();
  s.path = path();
  s.lines = std::move(text_lines);
  s.speed = settings.speed;
  s.delay = settings.delay;
  s.next_time_delay = settings.next_time_delay;
  s.font = settings.font;
  if (settings.bg) configure({"-bg", *settings.bg});
  core::create_text_items(s);
  s.step_command = interp().create_command(
      [state = state_] {
        --state->armed_steps;
        core::scroll(*state);
      },
      "rolling");
  arm_next_step(s);
}

void DynamicRollingText::create_text_items() { core::create_text_items(*state_); }
void DynamicRollingText::scroll() { core::scroll(*state_); }

const std::vector<std::string>& DynamicRollingText::lines() const { return state_->lines; }
int DynamicRollingText::speed() const { return state_->speed; }
int DynamicRollingText::delay() const { return state_->delay; }
double DynamicRollingText::next_time_delay() const { return state_->next_time_delay; }
const RollingFont& DynamicRollingText::font() const { return state_->font; }
const std::vector<int>& DynamicRollingText::text_items() const { return state_->text_items; }
int DynamicRollingText::offset_y() const { return state_->offset_y; }
int DynamicRollingText::total_height() const { return state_->total_height; }

void super_weird_dynamic_text(const tk::Widget& master, const std::string& text) {
  unsigned long ticket = 0;
  {
    std::lock_guard lock(strip_turns.mutex);
    ticket = strip_turns.next_ticket++;
  }
  auto body = [master, text, ticket] {
    strip_turns.wait_for(ticket);
    weed(master, text);
    strip_turns.done();
  };
  try {
    BackgroundThread strips(body);
    strips.start();
  } catch (const std::system_error&) {
    body();  // no thread to be had: handing over seven closures is quick anyway
  }
}  // detached here: the thread never keeps the process alive

}  // namespace tv::core

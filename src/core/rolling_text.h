#pragma once
// Text that scrolls upward in an endless loop on a canvas, moved by timers of the GUI
// event loop, and the rainbow of such strips that fills a window.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tk/widget.h"

namespace tv::core {

struct RollingFont {
  std::string family = "Arial";
  int size = 14;  // also sets the line height: size + 8 canvas pixels
};

struct RollingTextSettings {
  int width = 300;   // pixels
  int height = 100;  // pixels
  int speed = 1;     // pixels up per step
  int delay = 30;    // milliseconds from the end of one step to the next
  RollingFont font{};
  double next_time_delay = 0.1;   // seconds the GUI thread pauses at each wrap
  std::optional<std::string> bg;  // none: the canvas keeps Tk's default background
};

// A canvas that draws its lines twice, one copy below the other, and moves them up
// by `speed` every `delay` ms; when the text has moved by one copy's height the lines
// are drawn again from the top, which looks the same, so the loop has no seam. It
// scrolls until the canvas is destroyed; the first step due after that does nothing
// and ends the loop. The caller packs or grids it. GUI thread only.
// The handle is cheap to copy; the scrolling goes on without it.
class DynamicRollingText : public tk::Widget {
 public:
  DynamicRollingText(const tk::Widget& master, std::vector<std::string> text_lines,
                     const RollingTextSettings& settings = {});

  // Deletes every item of the canvas and draws the two copies anew from the top.
  void create_text_items();
  // One step; it arms the next step itself.
  void scroll();

  const std::vector<std::string>& lines() const;
  int speed() const;
  int delay() const;
  double next_time_delay() const;
  const RollingFont& font() const;
  const std::vector<int>& text_items() const;  // canvas item ids, in drawing order
  int offset_y() const;                        // moved since the last wrap
  int total_height() const;                    // both copies together

  struct State;

 private:
  std::shared_ptr<State> state_;
};

// Adds seven strips showing `text` below what `master` holds, one per colour of the
// rainbow, and returns at once: a thread of its own hands each strip to the GUI thread
// and ends. Callable from any thread.
void super_weird_dynamic_text(const tk::Widget& master, const std::string& text);

}  // namespace tv::core

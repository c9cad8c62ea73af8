#pragma once
// What the about box's hidden animation shows, apart from any window: the sizes of
// the picture's frames with their pauses, the burst of self-closing boxes and their
// random texts. Times are parameters, so a test can run the whole burst quickly.
#include <chrono>
#include <random>
#include <string>
#include <vector>

namespace tv::dialogs {

// One run of the picture: square sizes from `first` to `last`, both shown, by `step`
// (negative to shrink), each frame followed by `pause`.
struct PictureLoop {
  int first = 0;
  int last = 0;
  int step = 1;
  std::chrono::microseconds pause{0};
};

// The sizes of `loop`, in order.
std::vector<int> frame_sizes(const PictureLoop& loop);

struct EasterEggTimings {
  // Shrink to a dot, grow, shrink a little, grow back to the full 230.
  std::vector<PictureLoop> loops{
      {230, 5, -5, std::chrono::microseconds(100)},
      {1, 100, 1, std::chrono::microseconds(5000)},
      {100, 31, -1, std::chrono::microseconds(3000)},
      {30, 230, 1, std::chrono::microseconds(5000)},
  };
  int cycles = 29;
  int random_boxes_per_cycle = 99;
  int cycle_box_timeout_ms = 300;  // the warning box and the error box of a cycle
  int random_timeout_min_ms = 500;
  int random_timeout_max_ms = 1800;
  // At most this many burst boxes are open at once; the next waits for one to close.
  // Some hundred boxes a second would otherwise pile up faster than they close and
  // bury the desktop in windows.
  int open_box_bound = 50;
};

// Every frame of the animation in order, all loops together (417 with the defaults).
std::vector<int> all_frame_sizes(const EasterEggTimings& timings);

// The question asked once the picture is back at its size.
inline constexpr const char* kQuestionTitle = "警告";
inline constexpr const char* kQuestion =
    "您確定要繼續嗎?\n(繼續極大可能會導致整個程式崩潰‼️‼️‼️)";

// The texts of the burst. The symbols stay within the Basic Multilingual Plane, which
// Tk 8.6 draws; characters beyond it come out as boxes or garbage there.
// Split in two, as "??!" would be a trigraph to the compiler's warning.
inline constexpr const char* kFirstStrips =
    "?????????"
    "!!!!!!!!!";
inline constexpr const char* kSecondStrips = "☠☢☣⚡⚠☠☢☣⚡⚠";
inline constexpr const char* kCycleWarningTitle = "警告";
inline constexpr const char* kCycleWarning = "需要更新 ⚠⚡☢⚠";
inline constexpr const char* kCycleErrorTitle = "錯誤";
inline constexpr const char* kCycleError = "✖☠✖☠✖☠✖☠";

// The CJK Unified Ideographs block the random texts are drawn from.
inline constexpr char32_t kFirstIdeograph = 0x4E00;
inline constexpr char32_t kLastIdeograph = 0x9FFF;

// `count` characters, each drawn on its own and uniformly from the block, in UTF-8.
std::string random_cjk_text(std::mt19937& rng, int count = 10);

inline constexpr const char* kBoxTypes[] = {"info", "warning", "error"};

struct RandomBox {
  std::string message;
  std::string title;
  std::string type;  // one of kBoxTypes
  int timeout_ms = 0;
};

// Message and title drawn separately, the type uniformly from the three, the timeout
// uniformly from the timings' range, both ends included.
RandomBox random_box(std::mt19937& rng, const EasterEggTimings& timings);

}  // namespace tv::dialogs

/*
 * Plans the hidden animation and its burst of boxes. frame_sizes expands one PictureLoop into its
 * sizes and all_frame_sizes joins the loops in order; with the defaults that is 46 + 100 + 70 +
 * 201 = 417 frames. random_box draws a message, a title, a type and a timeout from one generator,
 * in that order, so a given seed always yields the same boxes.
 */
#include "dialogs/logic/easter_egg_plan.h"

namespace tv::dialogs {
namespace {

// Encodes one code point as one to four UTF-8 bytes; e.g. 0x4E00 is below 0x10000, so it becomes
// the three bytes E4 B8 80.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::vector<int> frame_sizes(const PictureLoop& loop) {
  std::vector<int> sizes;
  // A step of 0 would never reach `last`, so it gives no frames.
  if (loop.step == 0) return sizes;
  // The sign of the step picks the direction of the test; {230, 5, -5} yields 230, 225, …, 5. A
  // `last` the steps do not land on is never passed.
  for (int size = loop.first; loop.step > 0 ? size <= loop.last : size >= loop.last;
       size += loop.step)
    sizes.push_back(size);
  return sizes;
}

std::vector<int> all_frame_sizes(const EasterEggTimings& timings) {
  std::vector<int> sizes;
  for (const PictureLoop& loop : timings.loops) {
    const std::vector<int> more = frame_sizes(loop);
    sizes.insert(sizes.end(), more.begin(), more.end());
  }
  return sizes;
}

std::string random_cjk_text(std::mt19937& rng, int count) {
  std::uniform_int_distribution<std::uint32_t> pick(kFirstIdeograph, kLastIdeograph);
  std::string text;
  for (int i = 0; i < count; ++i)
    append_utf8(text, static_cast<char32_t>(pick(rng)));
  return text;
}

RandomBox random_box(std::mt19937& rng, const EasterEggTimings& timings) {
  RandomBox box;
  box.message = random_cjk_text(rng);
  box.title = random_cjk_text(rng);
  std::uniform_int_distribution<int> type(0, 2);
  box.type = kBoxTypes[type(rng)];
  std::uniform_int_distribution<int> timeout(timings.random_timeout_min_ms,
                                             timings.random_timeout_max_ms);
  box.timeout_ms = timeout(rng);
  return box;
}

}  // namespace tv::dialogs

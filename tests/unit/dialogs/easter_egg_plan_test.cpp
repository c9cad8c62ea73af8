// The about box's animation without a window: the frames' sizes and pauses, the
// burst's counts and bound, and the random boxes' texts, types and timeouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "base/utf8.h"
#include "dialogs/logic/easter_egg_plan.h"

namespace tv::dialogs {
namespace {

using std::chrono::microseconds;

// Decodes UTF-8 one code point at a time with utf8::decode_at; a length of 0 marks bytes that are
// not UTF-8, which records a test failure and stops, so the caller gets only the code points
// before that point.
std::vector<char32_t> code_points(const std::string& text) {
  std::vector<char32_t> out;
  for (std::size_t pos = 0; pos < text.size();) {
    const utf8::Decoded d = utf8::decode_at(text, pos);
    if (d.length == 0) {
      ADD_FAILURE() << "not UTF-8 at " << pos;
      break;
    }
    out.push_back(d.code_point);
    pos += d.length;
  }
  return out;
}

TEST(EasterEggFrames, TheFourLoopsAndTheirPauses) {
  const EasterEggTimings timings;
  ASSERT_EQ(timings.loops.size(), 4u);
  struct Loop {
    int first, last, frames;
    microseconds pause;
  };
  // Each row is first size, last size, frame count and pause; e.g. the first loop runs 230, 225, …
  // 5 in steps of 5, which is (230 − 5) / 5 + 1 = 46 frames.
  const Loop expected[] = {
      {230, 5, 46, microseconds(100)},
      {1, 100, 100, microseconds(5000)},
      {100, 31, 70, microseconds(3000)},
      {30, 230, 201, microseconds(5000)},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    const std::vector<int> sizes = frame_sizes(timings.loops[i]);
    ASSERT_EQ(static_cast<int>(sizes.size()), expected[i].frames) << "loop " << i + 1;
    EXPECT_EQ(sizes.front(), expected[i].first) << "loop " << i + 1;
    EXPECT_EQ(sizes.back(), expected[i].last) << "loop " << i + 1;
    EXPECT_EQ(timings.loops[i].pause, expected[i].pause) << "loop " << i + 1;
    // Only the first loop shrinks by 5; the third shrinks by 1 and the second and fourth grow by
    // 1, so every neighbour difference within a loop must equal this step.
    const int step = i % 2 == 0 ? (i == 0 ? -5 : -1) : 1;
    for (std::size_t f = 1; f < sizes.size(); ++f)
      EXPECT_EQ(sizes[f] - sizes[f - 1], step) << "loop " << i + 1 << " frame " << f;
  }
}

TEST(EasterEggFrames, AllFramesJumpOnlyBetweenLoopsAndEndWhereTheyBegan) {
  const std::vector<int> sizes = all_frame_sizes(EasterEggTimings{});
  // 46 + 100 + 70 + 201 frames make 417; the index pairs below check each seam, e.g. index 45 is
  // loop 1's last size 5 and index 46 is loop 2's first size 1.
  ASSERT_EQ(sizes.size(), 417u);
  EXPECT_EQ(sizes.front(), 230);
  EXPECT_EQ(sizes.back(), 230);
  EXPECT_EQ(*std::min_element(sizes.begin(), sizes.end()), 1);
  // Loop 1 stops at 5 and never shows 0; loop 3 stops at 31.
  EXPECT_EQ(std::count(sizes.begin(), sizes.end(), 0), 0);
  EXPECT_EQ(sizes[45], 5);
  EXPECT_EQ(sizes[46], 1);
  EXPECT_EQ(sizes[145], 100);
  EXPECT_EQ(sizes[146], 100);
  EXPECT_EQ(sizes[215], 31);
  EXPECT_EQ(sizes[216], 30);
}

TEST(EasterEggFrames, LoopsOfAnyShape) {
  struct Case {
    PictureLoop loop;
    std::vector<int> sizes;
  };
  // The third value of each loop acts as the step: 10 down by 4 gives 10, 6, 2 because the next,
  // −2, is past 1, and a step pointing away from the end or a zero step yields no frames instead
  // of running forever.
  const Case cases[] = {
      {{3, 3, 1, {}}, {3}},          {{3, 3, -1, {}}, {3}},
      {{1, 4, 2, {}}, {1, 3}},                             // a step past the end stops short of it
      {{10, 1, -4, {}}, {10, 6, 2}}, {{5, 1, 1, {}}, {}},  // growing from above the end: nothing
      {{1, 5, -1, {}}, {}},          {{1, 5, 0, {}}, {}},  // no step would never end
  };
  for (const Case& c : cases)
    EXPECT_EQ(frame_sizes(c.loop), c.sizes) << c.loop.first << ".." << c.loop.last;
}

TEST(EasterEggBurst, TheCountsTimeoutsAndBound) {
  const EasterEggTimings timings;
  EXPECT_EQ(timings.cycles, 29);
  EXPECT_EQ(timings.random_boxes_per_cycle, 99);
  // 29 cycles of 99 random boxes each give 2871 random boxes in the burst.
  EXPECT_EQ(timings.cycles * timings.random_boxes_per_cycle, 2871);
  EXPECT_EQ(timings.cycle_box_timeout_ms, 300);
  EXPECT_EQ(timings.random_timeout_min_ms, 500);
  EXPECT_EQ(timings.random_timeout_max_ms, 1800);
  EXPECT_EQ(timings.open_box_bound, 50);
}

TEST(EasterEggBurst, TheFixedTextsOfTheQuestionAndTheCycles) {
  EXPECT_STREQ(kQuestionTitle, "警告");
  EXPECT_STREQ(
      kQuestion,
      "您確定要繼續嗎?\n(繼續極大可能會導致整個程式崩潰‼️‼️‼️)");
  EXPECT_STREQ(kFirstStrips,
               "?????????"
               "!!!!!!!!!");
  EXPECT_STREQ(kCycleWarningTitle, "警告");
  EXPECT_STREQ(kCycleErrorTitle, "錯誤");
  // rfind with a start of 0 can only match at position 0, so this checks that the warning begins
  // with that text.
  EXPECT_EQ(std::string(kCycleWarning).rfind("需要更新", 0), 0u);
  // Tk 8.6 draws the Basic Multilingual Plane only.
  for (const char* text : {kSecondStrips, kCycleWarning, kCycleError, kQuestion}) {
    const std::vector<char32_t> cps = code_points(text);
    EXPECT_FALSE(cps.empty());
    for (char32_t c : cps)
      EXPECT_LT(c, 0x10000u) << text;
  }
}

TEST(EasterEggRandomText, TenIdeographsEachFromTheWholeBlock) {
  std::mt19937 rng(12345);
  char32_t lowest = 0x10FFFF, highest = 0;
  std::set<std::string> texts;
  for (int i = 0; i < 2000; ++i) {
    const std::string text = random_cjk_text(rng);
    texts.insert(text);
    const std::vector<char32_t> cps = code_points(text);
    // Lengths count code points, not bytes, since each ideograph in this block takes three bytes
    // in UTF-8.
    ASSERT_EQ(cps.size(), 10u) << text;
    for (char32_t c : cps) {
      EXPECT_GE(c, 0x4E00u);
      EXPECT_LE(c, 0x9FFFu);
      lowest = std::min(lowest, c);
      highest = std::max(highest, c);
    }
  }
  // 20000 draws from 20992 values reach close to both ends.
  EXPECT_LT(lowest, 0x4E00u + 50);
  EXPECT_GT(highest, 0x9FFFu - 50);
  EXPECT_EQ(texts.size(), 2000u);
  // An explicit count replaces the default of ten; a count of 0 gives the empty string.
  EXPECT_EQ(code_points(random_cjk_text(rng, 3)).size(), 3u);
  EXPECT_EQ(random_cjk_text(rng, 0), "");
}

TEST(EasterEggRandomBox, TypesAndTimeoutsCoverTheirWholeRanges) {
  std::mt19937 rng(777);
  const EasterEggTimings timings;
  std::map<std::string, int> types;
  int shortest = 1 << 30, longest = 0;
  bool title_differs = false;
  // 60000 draws over three types expect about 20000 each, so more than 15000 for every type rules
  // out a type drawn seldom or never; the shortest and longest timeouts must hit both ends, so the
  // range is inclusive.
  for (int i = 0; i < 60000; ++i) {
    const RandomBox box = random_box(rng, timings);
    ++types[box.type];
    shortest = std::min(shortest, box.timeout_ms);
    longest = std::max(longest, box.timeout_ms);
    if (box.title != box.message) title_differs = true;
    // Only the first 200 boxes are decoded, keeping the loop cheap while still checking that title
    // and message each hold ten code points.
    if (i < 200) {
      EXPECT_EQ(code_points(box.message).size(), 10u);
      EXPECT_EQ(code_points(box.title).size(), 10u);
    }
  }
  EXPECT_TRUE(title_differs);
  EXPECT_EQ(shortest, 500);
  EXPECT_EQ(longest, 1800);
  ASSERT_EQ(types.size(), 3u);
  for (const char* type : kBoxTypes)
    EXPECT_GT(types[type], 15000) << type;
}

TEST(EasterEggRandomBox, TheTimeoutRangeIsAParameter) {
  std::mt19937 rng(1);
  EasterEggTimings timings;
  timings.random_timeout_min_ms = 20;
  timings.random_timeout_max_ms = 22;
  std::set<int> seen;
  for (int i = 0; i < 300; ++i)
    seen.insert(random_box(rng, timings).timeout_ms);
  // A range of 20 to 22 must give exactly three values, both ends included and nothing outside.
  EXPECT_EQ(seen, (std::set<int>{20, 21, 22}));
}

}  // namespace
}  // namespace tv::dialogs

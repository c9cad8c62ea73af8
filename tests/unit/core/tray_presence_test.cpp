/*
 * Checks the two rules of tray presence: only the shown state lets the close button hide the
 * window, and each change between states yields at most one notice, with none for the normal start
 * or for no change.
 */
#include "core/logic/tray_presence.h"

#include <gtest/gtest.h>

namespace tv::core {
namespace {

using P = TrayPresence;

TEST(TrayPresence, OnlyAnIconInATrayLetsTheCloseButtonHide) {
  EXPECT_TRUE(close_button_hides(P::shown));
  for (P p : {P::starting, P::not_shown, P::failed})
    EXPECT_FALSE(close_button_hides(p)) << static_cast<int>(p);
}

TEST(TrayPresence, EveryChangeOfTheUsersMeansIsSaidOnce) {
  struct Case {
    P before, now;
    const char* notice;  // nullptr: nothing is said
  };
  const Case cases[] = {
      {P::starting, P::shown, nullptr},  // the normal start
      {P::starting, P::not_shown, "[info]找不到系統托盤: 關閉主視窗將結束卷閣"},
      {P::starting, P::failed, "[info]沒有系統托盤圖示: 關閉主視窗將結束卷閣"},
      {P::shown, P::not_shown, "[info]卷閣的圖示已不在系統托盤中: 關閉主視窗將結束卷閣"},
      {P::not_shown, P::shown, "[info]卷閣的圖示已放入系統托盤: 關閉主視窗只會隱藏視窗"},
      {P::shown, P::failed, "[info]沒有系統托盤圖示: 關閉主視窗將結束卷閣"},
      {P::shown, P::shown, nullptr},
      {P::not_shown, P::not_shown, nullptr},
  };
  for (const Case& c : cases) {
    // Labels each case by before times ten plus now, so a failing pair can be told apart.
    SCOPED_TRACE(static_cast<int>(c.before) * 10 + static_cast<int>(c.now));
    const auto notice = presence_notice(c.before, c.now);
    if (c.notice) {
      ASSERT_TRUE(notice.has_value());
      EXPECT_EQ(*notice, c.notice);
    } else {
      // *notice is evaluated only when the check fails, and that is when a value is present.
      EXPECT_FALSE(notice.has_value()) << *notice;
    }
  }
}

}  // namespace
}  // namespace tv::core

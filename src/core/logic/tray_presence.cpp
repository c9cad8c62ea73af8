/*
 * Maps the tray icon's state to what the close button does and to console notices. presence_notice
 * compares the old and new state, so it returns a line only when the state actually changes.
 */
#include "core/logic/tray_presence.h"

namespace tv::core {

bool close_button_hides(TrayPresence presence) { return presence == TrayPresence::shown; }

std::optional<std::string> presence_notice(TrayPresence before, TrayPresence now) {
  if (before == now) return std::nullopt;
  switch (now) {
    case TrayPresence::shown:
      // The icon's first appearance after start produces no notice.
      if (before == TrayPresence::starting) return std::nullopt;
      return "[info]卷閣的圖示已放入系統托盤: 關閉主視窗只會隱藏視窗";
    case TrayPresence::not_shown:
      if (before == TrayPresence::shown)
        return "[info]卷閣的圖示已不在系統托盤中: 關閉主視窗將結束卷閣";
      return "[info]找不到系統托盤: 關閉主視窗將結束卷閣";
    case TrayPresence::failed:
      return "[info]沒有系統托盤圖示: 關閉主視窗將結束卷閣";
    case TrayPresence::starting:
      break;
  }
  return std::nullopt;
}

std::string close_ends_program_notice() {
  return "[info]系統托盤中沒有卷閣的圖示，關閉主視窗即結束卷閣";
}

std::string window_shown_again_notice() {
  return "[info]系統托盤中沒有卷閣的圖示，主視窗已重新顯示";
}

}  // namespace tv::core

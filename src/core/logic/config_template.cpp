/*
 * Defines the config.ini starting text as adjacent literals, which the compiler joins into one
 * static read-only buffer.
 */
#include "core/logic/config_template.h"

namespace tv::core {

// The view points into that static buffer, so it never dangles; each piece carries its own line
// break.
const std::string_view data =
    "###卷閣專用設定檔###\n"
    "# 此設定檔可用來新增電子書至App內的列表\n"
    "# '#' 是註釋(要應用設定檔的某一行請把'#' 刪除\n"
    "\n"
    "### 使用方法 ###\n"
    "# Add>{電子書名稱}~{可執行檔路徑}\n"
    "# 新增完記得把 '#' 刪掉\n"
    "# > 設定主介面背景 <\n"
    "# SetBackground>{背景路徑}\n"
    "# > 設定主介面背景顏色 <\n"
    "# SetBackgroundColor>{HTML顏色}\n"
    "# > 設定主介面按鍵列顏色 <\n"
    "# SetToolBar>{HTML顏色}\n"
    "# > 設定主介面選項顏色(僅在使用自訂背景時可用) <\n"
    "# SetMainOptionsColor>{HTML顏色}\n"
    "# > 修改OpenBook預備時間 <\n"
    "# OpenBook#SetPrepareTime>{float:秒數(可以是小數)}\n"
    "# ======================================\n";

}  // namespace tv::core

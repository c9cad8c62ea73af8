#include "dialogs/logic/about_text.h"

namespace tv::dialogs {
namespace {

// What the running build stands on besides Tcl/Tk: the Windows build decodes its
// pictures with the system's imaging component and keeps its icon in the notification
// area itself; the Linux build has libraries for both.
#ifdef _WIN32
constexpr const char* kPictures = "Windows 影像處理元件 (WIC)";
constexpr const char* kTrayIcon = "Windows 通知區域";
#else
constexpr const char* kPictures = "libpng、libjpeg 與 Magick++ 圖片函式庫";
constexpr const char* kTrayIcon = "tktray 系統托盤圖示";
#endif

// Each text line stands 8 blanks in from the canvas's own margin; the empty lines are
// empty indeed. "{}" is where the version goes.
constexpr const char* kLines[] = {
    "",
    "卷閣",
    "版本v{}",
    "",
    "大圖示按鈕，一鍵開書",
    "",
    "銘謝:",
    "Tcl/Tk 視窗工具包",
    kPictures,
    kTrayIcon,
    "GoogleTest 測試框架",
    "每一位回報問題的使用者",
    "",
    "卷閣開發小組 敬上",
    "",
    nullptr,  // the indent alone
};

constexpr const char* kIndent = "        ";

}  // namespace

std::string about_text(const std::string& version) {
  std::string text;
  bool first = true;
  for (const char* line : kLines) {
    if (!first) text += '\n';
    first = false;
    if (!line) {
      text += kIndent;
      continue;
    }
    std::string content(line);
    if (content.empty()) continue;
    if (const std::size_t hole = content.find("{}"); hole != std::string::npos)
      content.replace(hole, 2, version);
    text += kIndent + content;
  }
  return text;
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace tv::dialogs

/*
 * Holds the settings window's rules as plain functions. One fixed colour table feeds both name and
 * code lists in the same order, so a drop-down index picks its code directly. The other functions
 * check a chosen wallpaper path and build the config lines for it.
 */
#include "dialogs/logic/settings_rules.h"

#include "base/file_io.h"

namespace tv::dialogs {

const std::vector<NamedColor>& color_table() {
  // Built once on first call and shared by reference; both lists copy from it, so their orders
  // always match.
  static const std::vector<NamedColor> table{
      {"紅色", "#ff0000"},   {"橙色", "#ff7b00"},   {"黃色", "#ffea00"},   {"綠色", "#09ff00"},
      {"藍色", "#001eff"},   {"紫色", "#6f00ff"},   {"深藍色", "#0a038a"}, {"深綠色", "#0a6300"},
      {"暗紅色", "#630000"}, {"水藍色", "#00a2ff"}, {"青色", "#00ffea"},   {"橘黃色", "#ffc800"},
      {"淡粉色", "#ff91fb"}, {"薄荷綠", "#91ffbf"}, {"奶白色", "#fff8cc"}, {"白色", "#ffffff"},
      {"黑色", "#000000"},
  };
  return table;
}

std::vector<std::string> color_list() {
  std::vector<std::string> names;
  for (const NamedColor& c : color_table())
    names.emplace_back(c.name);
  return names;
}

std::vector<std::string> html_color_list() {
  std::vector<std::string> codes;
  for (const NamedColor& c : color_table())
    codes.emplace_back(c.code);
  return codes;
}

std::string chosen_color(long long index) {
  const auto& table = color_table();
  // Any index outside the table, such as -1 or 17, falls back to the last entry, "#000000".
  if (index < 0 || index >= static_cast<long long>(table.size())) return table.back().code;
  return table[static_cast<std::size_t>(index)].code;
}

std::string file_extension(std::string_view utf8_path) {
  // Only the file name is searched, so a dot in a folder name never counts: "a.b/pic" gives "",
  // "x/p.tar.PNG" gives ".PNG".
  const std::string name = file::u8(file::from_u8(utf8_path).filename());
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::optional<std::string> forbidden_wallpaper_character(std::string_view utf8_path) {
  // The first of these characters in the path decides which message is given.
  const std::size_t at = utf8_path.find_first_of(">{}\"\r\n");
  if (at == std::string_view::npos) return std::nullopt;
  const char c = utf8_path[at];
  if (c == '\r' || c == '\n') return std::string("背景圖片的路徑不能包含換行!");
  return "背景圖片的路徑不能包含字元「" + std::string(1, c) + "」!";
}

// E.g. ("SetToolBarColor", "#ff0000") gives SetToolBarColor>{"#ff0000"}.
std::string appearance_line(std::string_view directive, std::string_view value) {
  std::string line(directive);
  line += ">{\"";
  line += value;
  line += "\"}";
  return line;
}

std::string wallpaper_note() {
  return "由於圖形介面工具包的支援限制，卷閣無法讓主視窗各選項的背景與自訂的背景圖片呈現相同的外觀"
         "；"
         "這只會在使用自訂背景圖片時發生，更改背景顏色後不會發生。"
         "因此，在使用自訂背景時工具允許修改選項的背景顏色，您可以將選項背景改成與背景相似的色號";
}

}  // namespace tv::dialogs

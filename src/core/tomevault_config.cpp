// The configuration operations of the application object: each one is the file
// store's work plus the boxes, console lines and focus changes the user sees.
#include <iostream>

#include "catalogue/open_book.h"
#include "core/globals.h"
#include "core/logic/config_store.h"
#include "core/tomevault.h"
#include "tk/dialogs.h"

namespace tv {
namespace {

config::Store config_store() { return config::Store(globals().config); }

// The whole text of a text box, less the line end it always keeps.
std::string text_box_content(tk::Interp& interp, const std::string& path) {
  return interp.call({path, "get", "1.0", "end-1c"}).str();
}

}  // namespace

void Tomevault::create_config() {
  config::Store store = config_store();
  store.create_from_template();
}

Tomevault::ConfigResults Tomevault::read_config_file() {
  config::Store store = config_store();
  // The background colour may have no value after a reset; the parse keeps what it
  // is given when no line sets it, so "no value" comes back as the empty text.
  const std::optional<std::string> old_background = themes.main_label_background_color;
  config::LoadResult loaded =
      config::load(store, old_background.value_or(""), themes.tool_bar_color, OpenBook->books_dict);
  shared_lists.replace_auto_open_list(std::move(loaded.auto_open_list));
  ConfigResults results;
  results.book_name_list = std::move(loaded.book_name_list);
  results.book_executable_list = std::move(loaded.book_executable_list);
  results.background_path = std::move(loaded.background_path);
  if (old_background || !loaded.background_color.empty())
    results.background_color = std::move(loaded.background_color);
  results.tool_bar_color = std::move(loaded.tool_bar_color);
  return results;
}

void Tomevault::load_config() {
  std::cout << "[info]加載配置檔案" << std::endl;
  ConfigResults results = read_config_file();
  // Stored together only after the whole parse succeeded.
  shared_lists.replace_catalogue(std::move(results.book_name_list),
                                 std::move(results.book_executable_list));
  main_label_background_path = std::move(results.background_path);
  themes.main_label_background_color = std::move(results.background_color);
  themes.tool_bar_color = std::move(results.tool_bar_color);
}

void Tomevault::refresh_config(const std::string& window_path, bool alert) {
  load_config();
  if (!alert) return;
  tk::show_info(interp, "資訊", "配置檔案刷新成功!");
  tk::focus_window(interp, window_path);
}

void Tomevault::write_new_line_to_config(const std::string& new_data) {
  config::Store store = config_store();
  config::append(store, new_data);
}

void Tomevault::add_book_to_config(const std::string& window_path, const std::string& book_name,
                                   const std::string& book_path, bool normal_name,
                                   bool no_message) {
  std::string name = normal_name ? book_name : text_box_content(interp, book_name);
  std::string path = normal_name ? book_path : text_box_content(interp, book_path);
  if (name.empty() || path.empty()) {
    tk::show_warning(interp, "警告", "電子書名稱和路徑不能留空!", window_path);
    tk::focus_window(interp, window_path);
    return;
  }
  if (auto problem = config::forbidden_book_character(name, path)) {
    tk::show_warning(interp, "警告", *problem, window_path);
    tk::focus_window(interp, window_path);
    return;
  }
  config::Store store = config_store();
  config::add_book(store, name, path);
  std::cout << "[info]新增 " << name << " 到配置檔案" << std::endl;
  if (no_message) return;
  tk::show_info(interp, "資訊", "電子書名稱 " + name + " 已新增到設定檔!", window_path);
  tk::focus_window(interp, window_path);
  refresh_config(window_path, true);
}

void Tomevault::delete_match_startswith_value_in_config(const std::string& startswith_string) {
  config::Store store = config_store();
  for (const std::string& line : config::delete_matching(store, startswith_string))
    std::cout << "[info]刪除: " << line << std::endl;
}

void Tomevault::clean_config(const std::string& window_path) {
  try {
    config::Store store = config_store();
    config::clean(store);
    tk::show_info(interp, "資訊", "清理設定檔成功!", window_path);
  } catch (const std::exception& e) {
    tk::show_error(interp, "錯誤", std::string("清理設定檔失敗! ") + e.what(), window_path);
  }
  tk::focus_window(interp, window_path);
}

}  // namespace tv

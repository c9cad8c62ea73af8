/*
 * Carries out the config.ini operations, each on a new Store over the same file, and adds the
 * boxes, console lines and focus returns the user sees. A load runs read_config_file, which
 * already rebuilds the catalogue map and the auto-open list, and then load_config stores the
 * remaining results into the shared lists and the appearance. refresh_config and
 * add_book_to_config build on load_config, so a book that is added reaches the map only through a
 * full reload.
 */
#include "core/config_operations.h"

#include "base/diagnostics.h"
#include "base/errors.h"
#include "core/logic/config_store.h"
#include "tk/dialogs.h"

namespace tv::core {
namespace {

// The whole text of a text box, less the line end it always keeps.
std::string text_box_content(tk::Interp& interp, const std::string& path) {
  return interp.call({path, "get", "1.0", "end-1c"}).str();
}

}  // namespace

ConfigOperations::ConfigOperations(tk::Interp& interp, std::filesystem::path config,
                                   Appearance& appearance, core::SharedLists& shared_lists,
                                   BooksDict& books_dict)
    : interp_(interp),
      config_(std::move(config)),
      appearance_(appearance),
      shared_lists_(shared_lists),
      books_dict_(books_dict) {}

void ConfigOperations::create_config() {
  core::Store store(config_);
  store.create_from_template();
}

ConfigResults ConfigOperations::read_config_file() {
  core::Store store(config_);
  // The background colour may have no value after a reset; the parse keeps what it
  // is given when no line sets it, so "no value" comes back as the empty text.
  const std::optional<std::string> old_background = appearance_.themes.main_label_background_color;
  core::LoadResult loaded = core::load(store, old_background.value_or(""),
                                       appearance_.themes.tool_bar_color, books_dict_);
  // This is replaced during the reading itself, so a caller that only calls read_config_file still
  // changes the auto-open list.
  shared_lists_.replace_auto_open_list(std::move(loaded.auto_open_list));
  ConfigResults results;
  results.book_name_list = std::move(loaded.book_name_list);
  results.book_executable_list = std::move(loaded.book_executable_list);
  results.background_path = std::move(loaded.background_path);
  // For example, with no colour in force and no colour line, loaded gives "" and the result stays
  // empty. With "#ffffff" in force and no line, the colour stays "#ffffff".
  if (old_background || !loaded.background_color.empty())
    results.background_color = std::move(loaded.background_color);
  results.tool_bar_color = std::move(loaded.tool_bar_color);
  return results;
}

void ConfigOperations::load_config() {
  diag::info("加載配置檔案");
  ConfigResults results = read_config_file();
  // Stored together only after the whole parse succeeded.
  shared_lists_.replace_catalogue(std::move(results.book_name_list),
                                  std::move(results.book_executable_list));
  // Every field is overwritten, so an empty path or colour in the results clears the one in force.
  appearance_.main_label_background_path = std::move(results.background_path);
  appearance_.themes.main_label_background_color = std::move(results.background_color);
  appearance_.themes.tool_bar_color = std::move(results.tool_bar_color);
}

void ConfigOperations::refresh_config(const std::string& window, bool alert) {
  // An exception from the load propagates, and then no box is shown even when alert is true.
  load_config();
  if (!alert) return;
  tk::show_info(interp_, "資訊", "配置檔案刷新成功!", window);
  tk::focus_window(interp_, window);
}

void ConfigOperations::write_new_line_to_config(const std::string& new_data) {
  core::Store store(config_);
  core::append(store, new_data);
}

void ConfigOperations::add_book_to_config(const std::string& window, const std::string& book_name,
                                          const std::string& book_path, bool normal_name,
                                          bool no_message) {
  // With normal_name false the two arguments are widget paths, and the texts typed into those
  // boxes are read.
  const std::string name = normal_name ? book_name : text_box_content(interp_, book_name);
  const std::string path = normal_name ? book_path : text_box_content(interp_, book_path);
  // This check runs before the store is opened, so blank input writes nothing to the file.
  if (name.empty() || path.empty()) {
    tk::show_warning(interp_, "警告", "電子書名稱和路徑不能留空!", window);
    tk::focus_window(interp_, window);
    return;
  }
  try {
    add_book_line(name, path);
  } catch (const ValueError& refused) {  // a character the line cannot carry
    tk::show_warning(interp_, "警告", refused.what(), window);
    tk::focus_window(interp_, window);
    return;
  }
  // no_message also skips the reload, so the catalogue map and lists keep their old contents until
  // the next load.
  if (no_message) return;
  tk::show_info(interp_, "資訊", "電子書名稱 " + name + " 已新增到設定檔!", window);
  tk::focus_window(interp_, window);
  // The user sees this refresh's own success box right after the added box.
  refresh_config(window, true);
}

void ConfigOperations::add_book_line(const std::string& book_name, const std::string& book_path) {
  core::Store store(config_);
  core::add_book(store, book_name, book_path);
  // This is reached only when add_book did not throw, so a refused line prints nothing.
  diag::line(core::added_book_report(book_name));
}

void ConfigOperations::delete_match_startswith_value_in_config(
    const std::string& startswith_string) {
  core::Store store(config_);
  // One console line is printed for each removed line; when nothing matches, nothing is printed.
  for (const std::string& line : core::delete_matching(store, startswith_string))
    diag::line(core::removed_line_report(line));
}

void ConfigOperations::clean_config(const std::string& window) {
  try {
    core::Store store(config_);
    core::clean(store);
    // The success box appears only when clean finished without throwing. The focus returns to the
    // window in both cases.
    tk::show_info(interp_, "資訊", "清理設定檔成功!", window);
  } catch (const std::exception& e) {
    tk::show_error(interp_, "錯誤", std::string("清理設定檔失敗! ") + e.what(), window);
  }
  tk::focus_window(interp_, window);
}

}  // namespace tv::core

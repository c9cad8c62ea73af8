#pragma once
// The configuration operations as the user meets them: each one is the file store's
// work plus the boxes, console lines and focus changes around it. A load writes its
// results into the objects the rest of the tool reads: the appearance, the lists the
// scheduler shares, and the catalogue map.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/books_dict.h"
#include "core/logic/appearance.h"
#include "core/logic/shared_lists.h"
#include "tk/interp.h"

namespace tv::core {

// The five results of one reading of config.ini. The background colour has no value
// when neither the colour in force nor the file gives one.
struct ConfigResults {
  std::vector<std::string> book_name_list;
  std::vector<std::string> book_executable_list;
  std::optional<std::string> background_path;
  std::optional<std::string> background_color;
  std::string tool_bar_color;
};

class ConfigOperations {
 public:
  ConfigOperations(tk::Interp& interp, std::filesystem::path config, Appearance& appearance,
                   core::SharedLists& shared_lists, BooksDict& books_dict);

  // Writes the template.
  void create_config();
  // One reading: updates the catalogue map and the schedule list itself, and gives the
  // other results without storing them.
  ConfigResults read_config_file();
  // read_config_file, then the results stored together.
  void load_config();
  // load_config, then unless `alert` is false the box "配置檔案刷新成功!" over
  // `window` and the focus back to it.
  void refresh_config(const std::string& window, bool alert = true);
  void write_new_line_to_config(const std::string& new_data);
  // With `normal_name` false, `book_name` and `book_path` are text boxes (their paths)
  // whose contents are taken; with it true they are the texts themselves.
  void add_book_to_config(const std::string& window, const std::string& book_name,
                          const std::string& book_path, bool normal_name = false,
                          bool no_message = false);
  // The book line of the two texts appended, with its console line; no box, no
  // reload. A name or path the line cannot carry throws tv::ValueError with the
  // warning's text, for a caller that reports failures itself (the bulk add).
  void add_book_line(const std::string& book_name, const std::string& book_path);
  void delete_match_startswith_value_in_config(const std::string& startswith_string);
  void clean_config(const std::string& window);

 private:
  tk::Interp& interp_;
  std::filesystem::path config_;
  Appearance& appearance_;
  core::SharedLists& shared_lists_;
  BooksDict& books_dict_;
};

}  // namespace tv::core

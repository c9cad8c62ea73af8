#include "dialogs/settings_window.h"

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "base/file_io.h"
#include "core/logic/globals.h"
#include "core/logic/txe.h"
#include "dialogs/logic/settings_rules.h"
#include "imaging/formats.h"
#include "imaging/picture.h"
#include "imaging/window_icon.h"
#include "platform/process.h"
#include "tk/dialogs.h"
#include "tk/fit_window.h"
#include "tk/widget.h"

namespace tv::dialogs {
namespace {

using tk::Obj;

// One window's widgets and colour list, shared by its commands.
struct Settings {
  tk::Interp& interp;
  SettingsHost& host;
  tk::Widget settings;
  tk::Widget settings_layout;
  tk::Widget color_box;
  tk::Widget btn_change_main_window_btn_color;
  // The names the drop-down list shows; their codes, at the same places, are
  // dialogs::html_color_list().
  std::vector<std::string> color_list = dialogs::color_list();

  const std::string& path() const { return settings.path(); }
};

void grid(tk::Interp& tcl, const tk::Widget& widget, std::vector<Obj> options) {
  options.insert(options.begin(), {Obj("grid"), Obj(widget.path())});
  tcl.call(options);
}

void give_focus_back(const Settings& s) { tk::focus_window(s.interp, s.path()); }

// The code of the colour the drop-down list stands for: its text as one of the names,
// or 黑色 when it is none of them.
std::string chosen_color(const Settings& s) {
  return dialogs::chosen_color(s.color_box("current").to_int());
}

void place_options_color_button(const Settings& s) {
  if (!s.btn_change_main_window_btn_color.exists()) return;
  grid(s.interp, s.btn_change_main_window_btn_color,
       {"-row", 4, "-column", 4, "-padx", 3, "-pady", 8});
}

void refuse_wallpaper(const Settings& s, const std::string& message) {
  tk::show_error(s.interp, "錯誤", message, s.path());
  give_focus_back(s);
}

void change_wallpaper(const Settings& s) {
  // This window's own chooser, so it stands above the window rather than under it.
  const std::string path = tk::choose_open_file(s.interp, s.path(), "").value_or("");
  const std::string file_extension = dialogs::file_extension(path);
  if (!imaging::is_readable_extension(file_extension)) {
    refuse_wallpaper(s, "不支援的圖片格式: " + file_extension);
    return;
  }
  if (const auto why = dialogs::forbidden_wallpaper_character(path)) {
    refuse_wallpaper(s, *why);
    return;
  }
  // Decoded before anything changes: a file that is no picture would otherwise be
  // stored, fail to draw without a word, and be reported again at every start.
  try {
    imaging::open_picture(path);
  } catch (const imaging::PictureError& e) {
    refuse_wallpaper(s, "無法讀取背景圖片: " + path + "\n" + e.what());
    return;
  }
  // Written before it is taken into use, so a failed write changes nothing.
  s.host.write_new_line_to_config(dialogs::appearance_line("SetBackground", path));
  s.host.set_main_label_background_path(path);
  s.host.resize_main_label("", true);
  tk::show_info(s.interp, "資訊", "背景圖片更換成功!", s.path());
  tk::message_box(s.interp,
                  {"資訊", dialogs::wallpaper_note(), tk::BoxIcon::warning, "ok", s.path()});
  place_options_color_button(s);
  give_focus_back(s);
}

void reset_wallpaper(const Settings& s) {
  // "SetBackground>" does not match the colour lines: both prefixes are needed.
  s.host.delete_match_startswith_value_in_config("SetBackground>");
  s.host.delete_match_startswith_value_in_config("SetBackgroundColor>");
  s.host.reset_main_label();
  tk::show_info(s.interp, "資訊", "背景重置成功!", s.path());
  give_focus_back(s);
}

void set_tool_bar_color(const Settings& s) {
  const std::string code = chosen_color(s);
  if (code.empty()) return;
  s.host.change_tool_bar_color(code);
  s.host.write_new_line_to_config(dialogs::appearance_line("SetToolBarColor", code));
}

// The background colour, and while a wallpaper is shown the colour kept for the
// options: both are the one colour of `themes` that the main window draws from.
void store_background_color(const Settings& s, const char* directive) {
  const std::string code = chosen_color(s);
  if (code.empty()) return;
  s.host.set_main_label_background_color(code);
  s.host.write_new_line_to_config(dialogs::appearance_line(directive, code));
  s.host.resize_main_label("1216", true);
}

void change_wallpaper_color(const Settings& s) { store_background_color(s, "SetBackgroundColor"); }

void change_all_main_options_color(const Settings& s) {
  store_background_color(s, "SetMainOptionsColor");
}

void reset_tool_bar_color(const Settings& s) {
  s.host.delete_match_startswith_value_in_config("SetToolBarColor>");
  s.host.change_tool_bar_color(core::Themes().tool_bar_color);
  tk::show_info(s.interp, "資訊", "按鍵條顏色重置成功!", s.path());
  give_focus_back(s);
}

void clean_config_from_settings(const Settings& s) { s.host.clean_config(s.path()); }

void open_with_desktop(const Settings& s, const std::string& file_or_folder) {
  const platform::StartResult result = s.host.open_with_desktop(file_or_folder);
  if (!result.started) {
    throw std::runtime_error("無法開啟 " + file_or_folder + ": " + result.error_text);
  }
}

void edit_config_file(const Settings& s) { open_with_desktop(s, "config.ini"); }

void open_tool_folder(const Settings& s) {
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::relative(core::globals().root_dir, ec);
  if (ec || folder.empty()) folder = core::globals().root_dir;
  open_with_desktop(s, file::u8(folder));
}

void add_startup_entry_from_settings(const Settings& s) {
  s.host.add_tomevault_to_background_program(s.path());
}

void restart_scheduler(const Settings& s) { s.host.reset_auto_book_thread(s.path()); }

struct ButtonSpec {
  const char* hint;
  const char* text;
  void (*command)(const Settings&);
  int row;
  int column;
  int padx;
  bool two_lines_high;  // false: the text's own lines set the height
};

// In the order they are made, which is also the keyboard's order through them.
constexpr ButtonSpec kButtons[] = {
    {"clean_config", "清理設定檔", clean_config_from_settings, 1, 1, 10, true},
    {"change_wallpaper", "更換背景圖片", change_wallpaper, 1, 3, 3, true},
    {"reset_wallpaper", "重置背景", reset_wallpaper, 1, 4, 3, true},
    {"tool_bar_color", "更改按鍵條顏色", set_tool_bar_color, 3, 3, 3, true},
    {"wallpaper_color", "更改背景顏色", change_wallpaper_color, 3, 4, 3, true},
    {"reset_tool_bar_color", "重置按鍵條顏色", reset_tool_bar_color, 4, 3, 3, true},
    {"startup_entry", "將排程加入\n系統啟動項", add_startup_entry_from_settings, 1, 6, 10, false},
    {"restart_scheduler", "重啟排程", restart_scheduler, 2, 6, 10, true},
    {"open_tool_folder", "打開工具根目錄", open_tool_folder, 3, 6, 10, true},
    {"edit_config", "編輯設定檔", edit_config_file, 2, 1, 10, true},
};

struct LabelSpec {
  const char* text;  // nullptr: a separator, a thin grey rule down the rows of a group
  int row;
  int column;
  int padx;
};

constexpr LabelSpec kLabels[] = {
    {"設定檔", 0, 1, 10},       {nullptr, 0, 2, 5}, {"主題", 0, 3, 3},
    {"可用顏色列表", 2, 3, 10}, {nullptr, 0, 5, 5}, {"全域設定", 0, 6, 10},
};

void build_widgets(const std::shared_ptr<Settings>& s) {
  tk::Interp& tcl = s->interp;
  const std::string& layout = s->settings_layout.path();
  const auto make_button = [&](const ButtonSpec& spec) {
    std::vector<Obj> options{"-text", spec.text, "-width", 13};
    if (spec.two_lines_high) options.insert(options.end(), {"-height", 2});
    const tk::Widget button = tk::Widget::create(tcl, "button", layout, options, spec.hint);
    // The buttons' commands hold the window's state; they go with the window.
    button.configure({"-command", button.command([s, command = spec.command] { command(*s); })});
    return button;
  };

  for (const ButtonSpec& spec : kButtons) {
    const tk::Widget button = make_button(spec);
    grid(tcl, button, {"-row", spec.row, "-column", spec.column, "-padx", spec.padx, "-pady", 8});
  }
  // Made with the others, shown only by a wallpaper change in this window.
  s->btn_change_main_window_btn_color = make_button(
      {"main_options_color", "更改主選項顏色", change_all_main_options_color, 4, 4, 3, true});

  for (const LabelSpec& spec : kLabels) {
    if (spec.text) {
      const tk::Widget label = tk::Widget::create(tcl, "label", layout, {"-text", spec.text});
      grid(tcl, label, {"-row", spec.row, "-column", spec.column, "-padx", spec.padx, "-pady", 4});
    } else {
      const tk::Widget rule = tk::Widget::create(
          tcl, "frame", layout, {"-background", "#999999", "-width", 2}, "separator");
      grid(tcl, rule,
           {"-row", spec.row, "-column", spec.column, "-rowspan", 6, "-sticky", "ns", "-padx", 5});
    }
  }

  std::vector<Obj> names;
  for (const std::string& name : s->color_list)
    names.emplace_back(name);
  s->color_box = tk::Widget::create(tcl, "ttk::combobox", layout,
                                    {"-values", Obj(names), "-width", 15}, "color_box");
  grid(tcl, s->color_box, {"-row", 2, "-column", 4, "-padx", 3, "-pady", 8});
}

// The window's size is fixed at 500x220, the size the layout was drawn for; with
// wider or taller fonts than those the rows would be squeezed and the last group cut
// off, so the window then takes the size its contents ask for. Measured while the
// window is withdrawn, so it is shown once, at its final size.
void fit_to_contents(tk::Interp& tcl, const Settings& s) {
  tcl.call({"wm", "withdraw", s.path()});
  tk::fit_to_contents(tcl, s.path(), 500, 220);
  tcl.call({"wm", "deiconify", s.path()});
}

}  // namespace

std::string settings_window(tk::Interp& interp, SettingsHost& host) {
  const tk::Widget window = tk::Widget::create(interp, "toplevel", ".", {}, "settings");
  auto s = std::make_shared<Settings>(Settings{interp, host, window, {}, {}, {}});
  const std::string& w = window.path();
  interp.call({"wm", "title", w, "設定"});
  interp.call({"wm", "geometry", w, "500x220"});
  imaging::set_window_icon(interp, w, host.program_icon());
  interp.call({"wm", "resizable", w, 0, 0});

  s->settings_layout = tk::Widget::create(interp, "frame", w, {}, "settings_layout");
  interp.call({"pack", s->settings_layout.path(), "-side", "top", "-fill", "x"});
  for (int row = 0; row <= 3; ++row)
    interp.call({"grid", "rowconfigure", s->settings_layout.path(), row, "-weight", 1});

  build_widgets(s);
  fit_to_contents(interp, *s);
  return w;
}

}  // namespace tv::dialogs

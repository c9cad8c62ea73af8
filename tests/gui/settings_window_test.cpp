// The settings window opened from the real application object's tool bar, in a
// temporary tool folder: every command pressed as a user would, config.ini and the
// main window read back.
#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/tomevault.h"
#include "core/logic/config_format.h"
#include "core/logic/config_template.h"
#include "core/main_window.h"
#include "file_chooser_answerer.h"
#include "gui/button_face_pixels.h"
#include "platform/instance_lock.h"
#include "support/precondition.h"
#include "support/tomevault_fixture.h"
#include "test_pictures.h"

namespace tv::test {
namespace {

namespace fs = std::filesystem;

// Only the tail of the warning shown after a wallpaper change is fixed here, and it is compared as
// a suffix of the box's message.
constexpr const char* kNoteEnd =
    "因此，在使用自訂背景時工具允許修改選項的背景顏色，您可以將選項背景改成與背景相似的色號";

// Splits on CRLF only, so a lone LF stays inside a line. The loop runs while start <= size, so
// text that ends in CRLF gives a last empty string: a\r\nb\r\n becomes {a, b, ""}, and empty text
// becomes {""}.
std::vector<std::string> split_crlf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Reads the whole file as raw bytes; binary mode keeps the line endings exactly as they were
// written.
std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class SettingsWindow : public ToolFolderTest {
 protected:
  void SetUp() override {
    // The base SetUp runs first because folder() must exist before XDG_CONFIG_HOME is pointed into
    // it; any earlier value is saved for TearDown.
    ToolFolderTest::SetUp();
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_xdg_ = old;
    // No test writes the autostart entry of the user running it.
    setenv("XDG_CONFIG_HOME", (folder() / "xdg").c_str(), 1);
  }
  void TearDown() override {
    // Restores the saved value, or removes the variable if there was none, before the base
    // TearDown runs.
    if (old_xdg_) {
      setenv("XDG_CONFIG_HOME", old_xdg_->c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
    ToolFolderTest::TearDown();
  }

  // The application with its settings window open; gives the window's path.
  std::string start_with_settings() {
    start_tomevault();
    // The shell open is replaced, so no desktop program starts. Each target is recorded in opened,
    // and the current open_result is returned, which a test may change between presses.
    tomevault->replace_shell_open([this](const std::string& target) {
      opened.push_back(target);
      return open_result;
    });
    return open_settings();
  }

  // Looks only at direct children of the root, in the order winfo children gives, and
  // open_settings relies on that order to take the newest window from the back.
  std::vector<std::string> settings_windows() {
    std::vector<std::string> out;
    for (const auto& child : tcl().call({"winfo", "children", "."}).elements()) {
      const std::string path = child.str();
      if (tcl().call({"winfo", "class", path}).str() == "Toplevel" &&
          tcl().call({"wm", "title", path}).str() == "設定")
        out.push_back(path);
    }
    return out;
  }

  // Expects exactly one new settings window per call. If there is no settings window at all, the
  // failure is recorded and an empty path is returned.
  std::string open_settings() {
    const std::size_t before = settings_windows().size();
    tomevault->settings_window();
    const auto after = settings_windows();
    EXPECT_EQ(after.size(), before + 1);
    return after.empty() ? "" : after.back();
  }

  // The widget of `window` of that class whose text is `text`.
  std::string widget(const std::string& window, const std::string& cls, const std::string& text) {
    for (const auto& path : window_tree(window)) {
      if (tcl().call({"winfo", "class", path}).str() == cls &&
          tcl().call({path, "cget", "-text"}).str() == text)
        return path;
    }
    ADD_FAILURE() << "no " << cls << " " << text << " in " << window;
    return "";
  }
  std::string button(const std::string& window, const std::string& text) {
    return widget(window, "Button", text);
  }
  // TCombobox is the class of a themed combobox; the first one found in the window is taken as the
  // colour list.
  std::string color_box(const std::string& window) {
    for (const auto& path : window_tree(window))
      if (tcl().call({"winfo", "class", path}).str() == "TCombobox") return path;
    ADD_FAILURE() << "no drop-down list in " << window;
    return "";
  }
  // invoke runs the button's command directly, without mouse events; an error raised by the
  // command comes back from this call as tk::TclError.
  void press(const std::string& window, const std::string& text) {
    tcl().call({button(window, text), "invoke"});
  }
  // Replaces the whole text of the entry part, as typing would.
  void type_color(const std::string& window, const std::string& text) {
    const std::string box = color_box(window);
    tcl().call({box, "delete", 0, "end"});
    tcl().call({box, "insert", 0, text});
  }

  std::string tool_bar_color() {
    return tomevault->main_window().tool_bar().cget("-background").str();
  }
  // main_label is queried with find all below, so it is a canvas; its background is what shows
  // when no wallpaper is drawn.
  std::string canvas_color() {
    return tomevault->main_window().main_label().cget("-background").str();
  }
  std::vector<std::string> canvas_items() {
    std::vector<std::string> out;
    for (const auto& i : tomevault->main_window().main_label()("find", "all").elements())
      out.push_back(i.str());
    return out;
  }
  std::string grid_info(const std::string& path) {
    return tcl().call({"grid", "info", path}).str();
  }
  std::vector<std::string> config_lines() { return split_crlf(read_config()); }
  // The lines that, stripped, start with `prefix`.
  std::vector<std::string> lines_starting(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& line : config_lines()) {
      const std::size_t first = line.find_first_not_of(" \t");
      if (first != std::string::npos && line.compare(first, prefix.size(), prefix) == 0)
        out.push_back(line);
    }
    return out;
  }
  // Writes a 64 × 40 picture in two colours into the tool folder and returns its path.
  fs::path picture(const std::string& name, const std::string& left = "red",
                   const std::string& right = "blue") {
    const fs::path file = folder() / name;
    write_two_colour_picture(file, 64, 40, left, right);
    return file;
  }
  // The canvas shows one picture, at its own size.
  bool shows_wallpaper() {
    const auto items = canvas_items();
    if (items.size() != 1) return false;
    const tk::Widget& canvas = tomevault->main_window().main_label();
    const std::string photo = canvas("itemcget", items[0], "-image").str();
    return !photo.empty() &&
           tcl().call({"image", "width", photo}).to_int() ==
               tcl().call({"winfo", "width", canvas.path()}).to_int() &&
           tcl().call({"image", "height", photo}).to_int() ==
               tcl().call({"winfo", "height", canvas.path()}).to_int();
  }
  // The boxes of the tool, without Tk's own over its file chooser.
  static std::vector<SeenBox> tool_boxes(const BoxAnswerer& answerer) {
    std::vector<SeenBox> out;
    for (const SeenBox& box : answerer.seen())
      if (!is_chooser_box(box)) out.push_back(box);
    return out;
  }
  // Waits until the main label has its full width of at least 1280 pixels; sizes read from winfo
  // before that point are not the final ones.
  void lay_out() {
    if (!pump_until([&] {
          return tcl()
                     .call({"winfo", "width", tomevault->main_window().main_label().path()})
                     .to_int() >= 1280;
        }))
      test::give_up("the main window was never laid out");
  }

  // The targets passed to the replaced shell open, in call order.
  std::vector<std::string> opened;
  platform::StartResult open_result{true, 0, ""};

 private:
  // Empty when XDG_CONFIG_HOME was unset at SetUp.
  std::optional<std::string> old_xdg_;
};

TEST_F(SettingsWindow, TheToolBarButtonOpensANewWindowAtEachPress) {
  start_tomevault();
  lay_out();
  const auto packed =
      tcl().call({"pack", "slaves", tomevault->main_window().tool_bar().path()}).elements();
  ASSERT_EQ(packed.size(), 3u);
  const std::string settings_button = packed[1].str();  // the first from the left
  // Waits until the button is viewable at its 70-pixel width, so the generated press and release
  // at (5, 5) fall inside it.
  ASSERT_TRUE(pump_until(
      [&] {
        return tcl().call({"winfo", "viewable", settings_button}).to_bool() &&
               tcl().call({"winfo", "width", settings_button}).to_int() == 70;
      },
      10000));
  const auto click = [&] {
    tcl().call({"event", "generate", settings_button, "<ButtonPress-1>", "-x", 5, "-y", 5});
    tcl().call({"event", "generate", settings_button, "<ButtonRelease-1>", "-x", 5, "-y", 5});
  };
  click();
  ASSERT_TRUE(pump_until([&] { return settings_windows().size() == 1; }, 10000));
  const std::string w = settings_windows()[0];
  // When winfo toplevel returns the window's own path, the window is itself a toplevel, and the
  // next check shows that its parent is the root.
  EXPECT_EQ(tcl().call({"winfo", "toplevel", w}).str(), w);
  EXPECT_EQ(tcl().call({"winfo", "parent", w}).str(), ".");
  // resizable 0 0: the user can change neither the width nor the height.
  EXPECT_EQ(tcl().call({"wm", "resizable", w}).str(), "0 0");
  ASSERT_TRUE(pump_until([&] { return tcl().call({"winfo", "ismapped", w}).to_bool(); }, 10000));
  EXPECT_GE(tcl().call({"winfo", "width", w}).to_int(), 500);
  EXPECT_GE(tcl().call({"winfo", "height", w}).to_int(), 220);
  // Nothing is cut off: the window holds what its contents ask for.
  const std::string layout = tcl().call({"pack", "slaves", w}).elements().at(0).str();
  EXPECT_GE(tcl().call({"winfo", "width", w}).to_int(),
            tcl().call({"winfo", "reqwidth", layout}).to_int());
  EXPECT_GE(tcl().call({"winfo", "height", w}).to_int(),
            tcl().call({"winfo", "reqheight", layout}).to_int());

  // A second click while the first window is still open gives a second window rather than raising
  // the first.
  click();
  ASSERT_TRUE(pump_until([&] { return settings_windows().size() == 2; }, 10000));
  // Neither blocks the main window.
  EXPECT_EQ(tcl().call({"grab", "current"}).str(), "");
}

// Columns 1, 3–4 and 6 hold the three groups, and columns 2 and 5 hold the rules. Rows 0–3 have
// weight 1 and row 4 has weight 0.
TEST_F(SettingsWindow, TheTableOfWidgets) {
  const std::string w = start_with_settings();
  const auto frames = tcl().call({"pack", "slaves", w}).elements();
  ASSERT_EQ(frames.size(), 1u);
  const std::string layout = frames[0].str();
  EXPECT_EQ(tcl().call({"pack", "info", layout}).str(),
            "-in " + w +
                " -anchor center -expand 0 -fill x -ipadx 0 -ipady 0 -padx 0 -pady 0 "
                "-side top");
  for (int row = 0; row <= 4; ++row)
    EXPECT_EQ(tcl().call({"grid", "rowconfigure", layout, row, "-weight"}).to_int(),
              row <= 3 ? 1 : 0)
        << row;
  for (int column = 0; column <= 6; ++column)
    EXPECT_EQ(tcl().call({"grid", "columnconfigure", layout, column, "-weight"}).to_int(), 0);

  // Builds the string that grid info gives for a widget in one cell with the given padding, option
  // by option in Tk's order.
  const auto placed = [&](int row, int column, int padx, int pady) {
    return "-in " + layout + " -column " + std::to_string(column) + " -row " + std::to_string(row) +
           " -columnspan 1 -rowspan 1 -ipadx 0 -ipady 0 -padx " + std::to_string(padx) + " -pady " +
           std::to_string(pady) + " -sticky {}";
  };
  struct Item {
    const char* cls;
    const char* text;
    int row, column, padx, pady;
    int height;  // buttons: -height; 0 for none given
  };
  // The startup button has two-line text and no -height, so it reads back 0; every other button
  // has a height of 2.
  const Item items[] = {
      {"Label", "設定檔", 0, 1, 10, 4, 0},
      {"Button", "清理設定檔", 1, 1, 10, 8, 2},
      {"Button", "編輯設定檔", 2, 1, 10, 8, 2},
      {"Label", "主題", 0, 3, 3, 4, 0},
      {"Button", "更換背景圖片", 1, 3, 3, 8, 2},
      {"Button", "重置背景", 1, 4, 3, 8, 2},
      {"Label", "可用顏色列表", 2, 3, 10, 4, 0},
      {"Button", "更改按鍵條顏色", 3, 3, 3, 8, 2},
      {"Button", "更改背景顏色", 3, 4, 3, 8, 2},
      {"Button", "重置按鍵條顏色", 4, 3, 3, 8, 2},
      {"Label", "全域設定", 0, 6, 10, 4, 0},
      {"Button", "將排程加入\n系統啟動項", 1, 6, 10, 8, 0},
      {"Button", "重啟排程", 2, 6, 10, 8, 2},
      {"Button", "打開工具根目錄", 3, 6, 10, 8, 2},
  };
  for (const Item& item : items) {
    SCOPED_TRACE(item.text);
    const std::string path = widget(w, item.cls, item.text);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(tcl().call({"winfo", "parent", path}).str(), layout);
    EXPECT_EQ(grid_info(path), placed(item.row, item.column, item.padx, item.pady));
    if (std::string(item.cls) == "Button") {
      EXPECT_EQ(tcl().call({path, "cget", "-width"}).to_int(), 13);
      EXPECT_EQ(tcl().call({path, "cget", "-height"}).to_int(), item.height);
    }
  }

  // The options-colour button is made but not placed.
  const std::string options = button(w, "更改主選項顏色");
  EXPECT_EQ(tcl().call({"winfo", "manager", options}).str(), "");
  EXPECT_EQ(tcl().call({options, "cget", "-width"}).to_int(), 13);
  EXPECT_EQ(tcl().call({options, "cget", "-height"}).to_int(), 2);

  // Two thin grey rules between the three groups.
  std::vector<int> rule_columns;
  // The frames among the layout's children are the rules. Each spans rows 0–5 and sticks north and
  // south, so it runs the full height of the grid.
  for (const auto& child : tcl().call({"winfo", "children", layout}).elements()) {
    const std::string path = child.str();
    if (tcl().call({"winfo", "class", path}).str() != "Frame") continue;
    EXPECT_EQ(tcl().call({path, "cget", "-background"}).str(), "#999999");
    EXPECT_EQ(tcl().call({path, "cget", "-width"}).to_int(), 2);
    const auto info = tcl().call({"grid", "info", path}).str();
    EXPECT_NE(info.find("-row 0 -columnspan 1 -rowspan 6 -ipadx 0 -ipady 0 -padx 5 -pady 0 "
                        "-sticky ns"),
              std::string::npos)
        << info;
    rule_columns.push_back(static_cast<int>(tcl().call({"dict", "get", info, "-column"}).to_int()));
  }
  EXPECT_EQ(rule_columns, (std::vector<int>{2, 5}));

  // The editable drop-down list of the 17 names, nothing chosen.
  const std::string box = color_box(w);
  EXPECT_EQ(grid_info(box), placed(2, 4, 3, 8));
  EXPECT_EQ(tcl().call({box, "cget", "-width"}).to_int(), 15);
  EXPECT_EQ(tcl().call({box, "cget", "-state"}).str(), "normal");
  EXPECT_EQ(tcl().call({box, "get"}).str(), "");
  std::vector<std::string> names;
  for (const auto& name : tcl().call({box, "cget", "-values"}).elements())
    names.push_back(name.str());
  EXPECT_EQ(names, (std::vector<std::string>{
                       "紅色", "橙色", "黃色", "綠色", "藍色", "紫色", "深藍色", "深綠色", "暗紅色",
                       "水藍色", "青色", "橘黃色", "淡粉色", "薄荷綠", "奶白色", "白色", "黑色"}));

  // Made in this order: the buttons, the labels and rules, the drop-down list.
  std::vector<std::string> order;
  // winfo children lists widgets in creation order; rules are written as |, the combobox as list,
  // and every other widget by its text.
  for (const auto& child : tcl().call({"winfo", "children", layout}).elements()) {
    const std::string path = child.str();
    const std::string cls = tcl().call({"winfo", "class", path}).str();
    order.push_back(cls == "Frame"       ? "|"
                    : cls == "TCombobox" ? "list"
                                         : tcl().call({path, "cget", "-text"}).str());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"清理設定檔", "更換背景圖片", "重置背景",
                                             "更改按鍵條顏色", "更改背景顏色", "重置按鍵條顏色",
                                             "將排程加入\n系統啟動項", "重啟排程", "打開工具根目錄",
                                             "編輯設定檔", "更改主選項顏色", "設定檔", "|", "主題",
                                             "可用顏色列表", "|", "全域設定", "list"}));
}

// One way of picking a colour, and the code the tool must take from it.
struct ColorCase {
  const char* name;
  std::optional<std::string> typed;  // no value: nothing chosen
  int chosen_index;                  // -1: not chosen from the list
  const char* code;
};
// Makes gtest name the parameter by its case name instead of printing its bytes.
void PrintTo(const ColorCase& c, std::ostream* out) { *out << c.name; }

class SettingsColors : public SettingsWindow, public ::testing::WithParamInterface<ColorCase> {
 protected:
  // Typed text goes in first, then a list index if one is given. current with an index selects
  // that entry of -values, so 3 is 綠色 and 15 is 白色.
  void choose(const std::string& w) {
    if (GetParam().typed) type_color(w, *GetParam().typed);
    if (GetParam().chosen_index >= 0)
      tcl().call({color_box(w), "current", GetParam().chosen_index});
  }
};

TEST_P(SettingsColors, TheToolBarTakesTheColourAndItsLineIsAppended) {
  const std::string w = start_with_settings();
  choose(w);
  const std::string before = read_config();
  BoxAnswerer answerer;
  press(w, "更改按鍵條顏色");
  EXPECT_EQ(tool_bar_color(), GetParam().code);
  EXPECT_EQ(tomevault->themes().tool_bar_color, GetParam().code);
  // The new line is preceded by a CRLF and followed by none, so the file grows by exactly CRLF
  // plus the SetToolBarColor line.
  EXPECT_EQ(read_config(), before + "\r\nSetToolBarColor>{\"" + GetParam().code + "\"}");
  EXPECT_TRUE(answerer.seen().empty());
}

// With no wallpaper, the background colour goes to the canvas and to both the face colour and the
// outer colour of every main button.
TEST_P(SettingsColors, WithoutWallpaperTheCanvasAndTheButtonsTakeTheBackgroundColour) {
  const std::string w = start_with_settings();
  choose(w);
  const std::string before = read_config();
  BoxAnswerer answerer;
  press(w, "更改背景顏色");
  EXPECT_EQ(tomevault->themes().main_label_background_color, GetParam().code);
  EXPECT_EQ(canvas_color(), GetParam().code);
  for (const auto& b : tomevault->main_window().btn_list()) {
    EXPECT_EQ(b.face_color(), GetParam().code);
    EXPECT_EQ(b.outer_color(), GetParam().code);
  }
  EXPECT_EQ(read_config(), before + "\r\nSetBackgroundColor>{\"" + GetParam().code + "\"}");
  // The drop-down list keeps its text for the next command.
  press(w, "更改按鍵條顏色");
  // The text stays in the combobox, so a second command takes the same colour.
  EXPECT_EQ(tool_bar_color(), GetParam().code);
  EXPECT_TRUE(answerer.seen().empty());
}

// Only an exact name from the list maps to its code. A typed code, a name with a trailing blank,
// or no choice at all each give #000000.
INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsColors,
    ::testing::Values(ColorCase{"nothing_chosen", std::nullopt, -1, "#000000"},
                      ColorCase{"cyan_typed_exactly", std::string("青色"), -1, "#00ffea"},
                      ColorCase{"a_code_typed", std::string("#00ffea"), -1, "#000000"},
                      ColorCase{"a_name_with_a_blank", std::string("青色 "), -1, "#000000"},
                      ColorCase{"green_chosen_from_the_list", std::nullopt, 3, "#09ff00"},
                      ColorCase{"white_chosen_from_the_list", std::nullopt, 15, "#ffffff"}),
    [](const auto& info) { return std::string(info.param.name); });

// A wallpaper pick that must be refused, and the error text it must show.
struct RefusedCase {
  const char* name;
  const char* file;  // made in the tool folder and chosen; nullptr: the chooser is cancelled
  const char* message;
};
void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class SettingsRefusedWallpaper : public SettingsWindow,
                                 public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(SettingsRefusedWallpaper, ShowsTheErrorAndChangesNothing) {
  const std::string w = start_with_settings();
  std::optional<std::string> answer;
  // A cancelled chooser reaches the same check as a file without an extension, so both show
  // nothing after the colon.
  if (GetParam().file) answer = fs::path(picture(GetParam().file)).string();
  const std::string before = read_config();
  FileChooserAnswerer chooser({answer});
  BoxAnswerer answerer;
  press(w, "更換背景圖片");
  ASSERT_EQ(chooser.openings().size(), 1u);
  EXPECT_EQ(chooser.openings()[0].title, "Open");  // none given: Tk's own
  EXPECT_FALSE(chooser.openings()[0].type_filter);
  // This window's chooser: above it, not under it.
  EXPECT_EQ(chooser.openings()[0].transient_for, w);
  EXPECT_TRUE(stands_above(chooser.openings()[0].stack_order, chooser.openings()[0].path, w));
  // Exactly one tool box appears: the error. Nothing is stored, no wallpaper path is kept, the
  // canvas stays empty, and the options-colour button stays unplaced.
  ASSERT_EQ(tool_boxes(answerer).size(), 1u);
  EXPECT_EQ(tool_boxes(answerer)[0].title, "錯誤");
  EXPECT_EQ(tool_boxes(answerer)[0].icon, "::tk::icons::error");
  EXPECT_EQ(tool_boxes(answerer)[0].message, GetParam().message);
  EXPECT_EQ(read_config(), before);
  EXPECT_FALSE(tomevault->main_label_background_path().has_value());
  EXPECT_TRUE(canvas_items().empty());
  EXPECT_EQ(tcl().call({"winfo", "manager", button(w, "更改主選項顏色")}).str(), "");
}

// The extension check is case-sensitive and looks only at the last suffix: wall.PNG is refused
// with .PNG, and wall.png.txt with .txt.
INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsRefusedWallpaper,
    ::testing::Values(RefusedCase{"cancelled", nullptr, "不支援的圖片格式: "},
                      RefusedCase{"capital_extension", "wall.PNG", "不支援的圖片格式: .PNG"},
                      RefusedCase{"no_extension", "wall", "不支援的圖片格式: "},
                      RefusedCase{"text_extension", "wall.png.txt", "不支援的圖片格式: .txt"},
                      // The SetBackground line could not carry these paths through a load.
                      RefusedCase{"greater_than", "a>b.png", "背景圖片的路徑不能包含字元「>」!"},
                      RefusedCase{"brace", "{wall}.png", "背景圖片的路徑不能包含字元「{」!"},
                      RefusedCase{"double_quote", "say\"cheese\".png",
                                  "背景圖片的路徑不能包含字元「\"」!"}),
    [](const auto& info) { return std::string(info.param.name); });

// The name passes the extension check, so the refusal comes from reading the file. The message
// starts with the path and a newline, followed by the reader's own text.
TEST_F(SettingsWindow, AFileThatIsNoPictureIsRefusedBeforeAnythingIsStored) {
  const std::string w = start_with_settings();
  const fs::path fake = folder() / "notes.png";
  write_text_file(fake, "not a picture\n");
  const std::string before = read_config();
  FileChooserAnswerer chooser({fake.string()});
  BoxAnswerer answerer;
  press(w, "更換背景圖片");
  ASSERT_EQ(tool_boxes(answerer).size(), 1u);
  EXPECT_EQ(tool_boxes(answerer)[0].title, "錯誤");
  EXPECT_EQ(tool_boxes(answerer)[0].message.rfind("無法讀取背景圖片: " + fake.string() + "\n", 0),
            0u)
      << tool_boxes(answerer)[0].message;
  EXPECT_EQ(read_config(), before);
  EXPECT_FALSE(tomevault->main_label_background_path().has_value());
  EXPECT_EQ(tcl().call({"winfo", "manager", button(w, "更改主選項顏色")}).str(), "");
}

TEST_F(SettingsWindow, TwoWallpapersAppendTwoLinesAndTheResetRemovesThemAndEveryColourLine) {
  // The starting config has a comment, two background colours (one of them indented) and a tool
  // bar colour; the reset must keep the comment and the tool bar line.
  write_config(
      "# 卷閣\r\nSetBackgroundColor>{\"#123456\"}\r\n  SetBackgroundColor>{\"#654321\"}\r\n"
      "SetToolBarColor>{\"#0a038a\"}\r\n");
  const std::string w = start_with_settings();
  lay_out();
  const fs::path one = picture("one.png", "red", "blue");
  const fs::path two = picture("two.png", "green", "white");
  FileChooserAnswerer chooser({one.string(), two.string()});
  BoxAnswerer answerer;

  press(w, "更換背景圖片");
  // A successful change shows two boxes, the information and a warning note. So after the second
  // change there are four, and the reset's box is the fifth, at index 4.
  ASSERT_EQ(tool_boxes(answerer).size(), 2u);
  EXPECT_EQ(tool_boxes(answerer)[0].title, "資訊");
  EXPECT_EQ(tool_boxes(answerer)[0].icon, "::tk::icons::information");
  EXPECT_EQ(tool_boxes(answerer)[0].message, "背景圖片更換成功!");
  EXPECT_EQ(tool_boxes(answerer)[1].title, "資訊");
  EXPECT_EQ(tool_boxes(answerer)[1].icon, "::tk::icons::warning");
  const std::string note = tool_boxes(answerer)[1].message;
  EXPECT_TRUE(
      note.size() > std::string(kNoteEnd).size() &&
      note.compare(note.size() - std::string(kNoteEnd).size(), std::string::npos, kNoteEnd) == 0)
      << note;
  // The boxes stand over the settings window, which has the focus back afterwards.
  EXPECT_EQ(tool_boxes(answerer)[0].transient_for, w);
  // Focus returns to the settings window once the boxes are answered.
  EXPECT_EQ(tcl().call({"focus"}).str(), w);
  EXPECT_EQ(tomevault->main_label_background_path(), one.string());
  EXPECT_TRUE(shows_wallpaper());

  press(w, "更換背景圖片");
  ASSERT_EQ(tool_boxes(answerer).size(), 4u);
  EXPECT_EQ(tomevault->main_label_background_path(), two.string());
  // Each change appends its own SetBackground line; the first line is not replaced.
  EXPECT_EQ(lines_starting("SetBackground>"),
            (std::vector<std::string>{"SetBackground>{\"" + one.string() + "\"}",
                                      "SetBackground>{\"" + two.string() + "\"}"}));
  EXPECT_EQ(config_lines().back(), "SetBackground>{\"" + two.string() + "\"}");

  // A background colour under the wallpaper: stored, not shown.
  const std::string color_before = canvas_color();
  type_color(w, "青色");
  press(w, "更改背景顏色");
  EXPECT_EQ(config_lines().back(), "SetBackgroundColor>{\"#00ffea\"}");
  EXPECT_EQ(tomevault->themes().main_label_background_color, "#00ffea");
  EXPECT_TRUE(shows_wallpaper());
  EXPECT_EQ(canvas_color(), color_before);
  for (const auto& b : tomevault->main_window().btn_list())
    EXPECT_NE(b.face_color(), "#00ffea");

  press(w, "重置背景");
  ASSERT_EQ(tool_boxes(answerer).size(), 5u);
  EXPECT_EQ(tool_boxes(answerer)[4].title, "資訊");
  EXPECT_EQ(tool_boxes(answerer)[4].message, "背景重置成功!");
  // The prefix SetBackground also matches SetBackgroundColor, so this checks that both kinds of
  // line are gone, the indented one included.
  EXPECT_TRUE(lines_starting("SetBackground").empty()) << read_config();
  EXPECT_EQ(lines_starting("SetToolBarColor>").size(), 1u);
  EXPECT_EQ(config_lines().front(), "# 卷閣");
  EXPECT_FALSE(tomevault->main_label_background_path().has_value());
  EXPECT_FALSE(tomevault->themes().main_label_background_color.has_value());
  EXPECT_TRUE(canvas_items().empty());
  // #ffffff is the canvas colour once both the wallpaper and the background colour are reset.
  EXPECT_EQ(canvas_color(), "#ffffff");
  // The options-colour button stays where it is.
  EXPECT_NE(grid_info(button(w, "更改主選項顏色")).find(" -column 4 -row 4 "), std::string::npos);
}

// With no wallpaper or colour lines in the config, the reset still shows its one success box and
// leaves every line as it was.
TEST_F(SettingsWindow, TheResetSaysSoWhenThereWasNothingToDelete) {
  const std::string w = start_with_settings();
  const std::string before = read_config();
  BoxAnswerer answerer;
  press(w, "重置背景");
  EXPECT_EQ(answerer.messages(), std::vector<std::string>{"背景重置成功!"});
  EXPECT_EQ(split_crlf(read_config()), split_crlf(before));
}

TEST_F(SettingsWindow, TheOptionsColourButtonAppearsOnlyAfterASuccessfulChange) {
  const std::string w = start_with_settings();
  lay_out();
  const std::string options = button(w, "更改主選項顏色");
  const fs::path good = picture("good.png");
  const fs::path refused = picture("refused.JPG");
  // refused.JPG is turned down for its capital extension, so only the second press, with good.png,
  // places the button, in the free cell at column 4, row 4.
  FileChooserAnswerer chooser({refused.string(), good.string(), good.string()});
  BoxAnswerer answerer;
  press(w, "更換背景圖片");
  EXPECT_EQ(tcl().call({"winfo", "manager", options}).str(), "");
  press(w, "更換背景圖片");
  const std::string layout = tcl().call({"winfo", "parent", options}).str();
  EXPECT_EQ(grid_info(options), "-in " + layout +
                                    " -column 4 -row 4 -columnspan 1 -rowspan 1 -ipadx 0 -ipady 0 "
                                    "-padx 3 -pady 8 -sticky {}");
  // Placed again by a second change: still one button in that cell.
  press(w, "更換背景圖片");
  // grid slaves for that cell lists one widget, so placing the button again does not add a copy.
  EXPECT_EQ(tcl().call({"grid", "slaves", layout, "-row", 4, "-column", 4}).elements().size(), 1u);

  // Another window opened while the wallpaper is in use starts with it hidden.
  const std::string other = open_settings();
  EXPECT_EQ(tcl().call({"winfo", "manager", button(other, "更改主選項顏色")}).str(), "");

  // Under the wallpaper the colour is stored and the buttons keep their face.
  std::vector<std::string> faces;
  for (const auto& b : tomevault->main_window().btn_list())
    faces.push_back(b.face_color());
  type_color(w, "青色");
  // The count is taken before the press to show that this command raises no box.
  const std::size_t boxes = tool_boxes(answerer).size();
  press(w, "更改主選項顏色");
  EXPECT_EQ(tool_boxes(answerer).size(), boxes);
  EXPECT_EQ(config_lines().back(), "SetMainOptionsColor>{\"#00ffea\"}");
  // The options colour is stored in the same theme field as the background colour.
  EXPECT_EQ(tomevault->themes().main_label_background_color, "#00ffea");
  EXPECT_TRUE(shows_wallpaper());
  std::vector<std::string> faces_after;
  for (const auto& b : tomevault->main_window().btn_list())
    faces_after.push_back(b.face_color());
  EXPECT_EQ(faces_after, faces);

  // Once the wallpaper is reset, the same button colours the canvas and the buttons.
  press(w, "重置背景");
  type_color(w, "薄荷綠");
  press(w, "更改主選項顏色");
  EXPECT_EQ(canvas_color(), "#91ffbf");
  for (const auto& b : tomevault->main_window().btn_list())
    EXPECT_EQ(b.face_color(), "#91ffbf");
  // The reset does not delete such lines.
  EXPECT_EQ(lines_starting("SetMainOptionsColor>").size(), 2u);
}

TEST_F(SettingsWindow, TheToolBarColourResetRestoresTheDefault) {
  // Starts from a stored tool bar colour. The reset sets #ffb60a, removes every SetToolBarColor
  // line and shows one information box.
  write_config("SetToolBarColor>{\"#630000\"}\r\n");
  const std::string w = start_with_settings();
  // What shows around the rounded faces of the bar's buttons is the bar, whatever
  // colour it takes; the faces keep theirs.
  const auto tool_bar_buttons = [&] {
    return tcl().call({"pack", "slaves", tomevault->main_window().tool_bar().path()}).elements();
  };
  ASSERT_EQ(tool_bar_buttons().size(), 3u);
  const auto expect_bar_around_buttons = [&](const std::string& color) {
    for (const auto& b : tool_bar_buttons()) {
      EXPECT_THAT(face_corners(b.str()), ::testing::Each(rgb_of(color))) << b.str();
      EXPECT_EQ(face_centre(b.str()), rgb_of("#ffffff")) << b.str();
    }
  };
  EXPECT_EQ(tool_bar_color(), "#630000");
  // Checked after each change, so the corners follow the bar colour while the centre stays
  // #ffffff.
  expect_bar_around_buttons("#630000");
  type_color(w, "青色");
  press(w, "更改按鍵條顏色");
  EXPECT_EQ(tool_bar_color(), "#00ffea");
  expect_bar_around_buttons("#00ffea");
  BoxAnswerer answerer;
  press(w, "重置按鍵條顏色");
  EXPECT_EQ(tool_bar_color(), "#ffb60a");
  expect_bar_around_buttons("#ffb60a");
  EXPECT_EQ(tomevault->themes().tool_bar_color, "#ffb60a");
  EXPECT_TRUE(lines_starting("SetToolBarColor>").empty()) << read_config();
  ASSERT_EQ(answerer.seen().size(), 1u);
  EXPECT_EQ(answerer.seen()[0].title, "資訊");
  EXPECT_EQ(answerer.seen()[0].message, "按鍵條顏色重置成功!");
  // Focus returns to the settings window after the box.
  EXPECT_EQ(tcl().call({"focus"}).str(), w);
}

TEST_F(SettingsWindow, TheShortcutsOpenTheConfigAndTheToolFolderWithTheDesktop) {
  const std::string w = start_with_settings();
  BoxAnswerer answerer;
  press(w, "編輯設定檔");
  press(w, "打開工具根目錄");
  // Both shortcuts pass relative targets, config.ini and ., to the shell open, and show no box.
  EXPECT_EQ(opened, (std::vector<std::string>{"config.ini", "."}));
  EXPECT_TRUE(answerer.seen().empty());

  // A failed start ends the command; nothing is shown.
  open_result = {false, 2, "No such file or directory"};
  try {
    press(w, "編輯設定檔");
    ADD_FAILURE() << "the command did not fail";
  } catch (const tk::TclError& e) {
    EXPECT_EQ(std::string(e.what()), "無法開啟 config.ini: No such file or directory");
  }
  EXPECT_TRUE(answerer.seen().empty());
  EXPECT_TRUE(tcl().widget_exists(w));
}

TEST_F(SettingsWindow, CleaningPutsTheTemplateBackAndKeepsWhatIsInUse) {
  // Cleaning rewrites config.ini as the template text in CRLF. What was already loaded stays in
  // use: the tool bar colour, and the book list from the Add line.
  write_config("Add>{書}~{/bin/true}\r\nSetToolBarColor>{\"#630000\"}\r\n");
  const std::string w = start_with_settings();
  const std::string template_text = core::to_crlf(core::data);
  BoxAnswerer answerer;
  press(w, "清理設定檔");
  EXPECT_EQ(answerer.messages(), std::vector<std::string>{"清理設定檔成功!"});
  EXPECT_EQ(answerer.seen()[0].transient_for, w);
  EXPECT_EQ(read_config(), template_text);
  EXPECT_EQ(tool_bar_color(), "#630000");
  EXPECT_EQ(tomevault->book_name_list(), std::vector<std::string>{"書"});
}

TEST_F(SettingsWindow, TheStartupButtonWritesTheAutostartEntry) {
  const std::string w = start_with_settings();
  BoxAnswerer answerer;
  press(w, "將排程加入\n系統啟動項");
  ASSERT_EQ(answerer.seen().size(), 1u);
  EXPECT_EQ(answerer.seen()[0].title, "資訊");
  EXPECT_EQ(answerer.seen()[0].message, "加入開機啟動項成功!");
  EXPECT_EQ(tcl().call({"focus"}).str(), w);
  // SetUp pointed XDG_CONFIG_HOME into the tool folder, so the entry is written to
  // xdg/autostart/Tomevault.desktop there.
  const std::string entry = slurp(folder() / "xdg" / "autostart" / "Tomevault.desktop");
  const std::string exe = platform::current_executable().string();
  // Exec quotes the executable path and adds --background; Path is the working directory the test
  // runs in.
  EXPECT_NE(entry.find("\nExec=\"" + exe + "\" --background\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nPath=" + fs::current_path().string() + "\n"), std::string::npos) << entry;
}

TEST_F(SettingsWindow, AStartupEntryThatCannotBeWrittenShowsNothing) {
  const std::string w = start_with_settings();
  // The configuration folder is a file: no autostart folder can be made in it.
  write_text_file(folder() / "not_a_folder", "");
  setenv("XDG_CONFIG_HOME", (folder() / "not_a_folder").c_str(), 1);
  // Focus is forced to the root first, so the later check shows that the failed command did not
  // move it to the settings window.
  tcl().call({"focus", "-force", "."});
  BoxAnswerer answerer;
  try {
    press(w, "將排程加入\n系統啟動項");
    ADD_FAILURE() << "the command did not fail";
  } catch (const tk::TclError& e) {
    const std::string what = e.what();
    // The error text starts with the tool's prefix and names the autostart folder that could not
    // be made.
    EXPECT_EQ(what.rfind("加入開機啟動項失敗: ", 0), 0u) << what;
    EXPECT_NE(what.find((folder() / "not_a_folder" / "autostart").string()), std::string::npos)
        << what;
  }
  EXPECT_TRUE(answerer.seen().empty());
  EXPECT_NE(tcl().call({"focus"}).str(), w);
  EXPECT_TRUE(tcl().widget_exists(w));
}

TEST_F(SettingsWindow, TheSchedulerRestartSaysSo) {
  const std::string w = start_with_settings();
  BoxAnswerer answerer;
  press(w, "重啟排程");
  // The box comes from a later event, so the test pumps for up to ten seconds instead of checking
  // right after the press.
  ASSERT_TRUE(pump_until([&] { return !answerer.seen().empty(); }, 10000));
  EXPECT_EQ(answerer.seen()[0].title, "資訊");
  EXPECT_EQ(answerer.seen()[0].message, "排程已重新啟動!");
  // Over the settings window that asked, not behind it.
  EXPECT_EQ(answerer.seen()[0].transient_for, w);
  EXPECT_TRUE(stands_above(answerer.seen()[0].stack_order, answerer.seen()[0].path, w));
}

}  // namespace
}  // namespace tv::test

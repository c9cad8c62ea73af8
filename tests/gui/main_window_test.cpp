// The main window built by the real application object in a temporary tool folder.
#include <sys/stat.h>

#include <gmock/gmock.h>

#include "app/tomevault.h"
#include "core/main_window.h"
#include "gui/button_face_pixels.h"
#include "support/big_pictures.h"
#include "support/precondition.h"
#include "support/stdout_capture.h"
#include "support/tomevault_fixture.h"
#include "test_pictures.h"

namespace tv::test {
namespace {

namespace fs = std::filesystem;

// Counts occurrences that do not overlap: after a match the search resumes just past it, so
// counting "aa" in "aaaa" gives 2 and in "aaa" gives 1.
int count_of(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
    ++n;
  return n;
}

// Each helper asks Tk through tcl() about the live widgets, so results reflect what the running
// application has actually built, not what it records about itself.
class MainWindow : public ToolFolderTest {
 protected:
  const tk::Widget& canvas() { return tomevault->main_window().main_label(); }
  // Tk's canvas "find all" lists item ids in stacking order, lowest first, so the last element is
  // the topmost item.
  std::vector<std::string> items(const tk::Widget& w) {
    std::vector<std::string> out;
    for (const auto& i : w("find", "all").elements())
      out.push_back(i.str());
    return out;
  }
  // Runs one Tcl command and splits its list result into plain strings, e.g. the slaves of a
  // geometry manager.
  std::vector<std::string> list(std::initializer_list<tk::Obj> words) {
    std::vector<std::string> out;
    for (const auto& e : tcl().call(words).elements())
      out.push_back(e.str());
    return out;
  }
  int photo_width(const std::string& p) {
    return static_cast<int>(tcl().call({"image", "width", p}).to_int());
  }
  int photo_height(const std::string& p) {
    return static_cast<int>(tcl().call({"image", "height", p}).to_int());
  }
  // Any integer winfo query, such as width, x or reqheight, narrowed to int.
  int winfo(const char* what, const std::string& path) {
    return static_cast<int>(tcl().call({"winfo", what, path}).to_int());
  }
  // Counts every Tk image that still exists, so a test can tell whether a replaced or discarded
  // photo was deleted.
  std::size_t image_count() { return tcl().call({"image", "names"}).elements().size(); }
  // The picture shown by a themed button (its second canvas item).
  std::string button_picture(const tk::Widget& button) {
    // at(1) throws std::out_of_range when the button has fewer than two canvas items, which fails
    // the test instead of reading past the end.
    return button("itemcget", items(button).at(1), "-image").str();
  }
  // For the path /t/w.png this gives SetBackground>{"/t/w.png"} followed by CR LF, the line form
  // the tests write into config.ini.
  std::string wallpaper_line(const std::string& path) {
    return "SetBackground>{\"" + path + "\"}\r\n";
  }
  // The window is on the screen at its real size with every button placed, and the
  // canvas was last drawn for the size it has now.
  bool laid_out() {
    // The width floor of 1280 is the grid column minimum checked in WidgetTreeButtonsAndToolBar,
    // so a smaller width means the window is not yet at its real size.
    const std::string main = canvas().path();
    auto viewable = [&](const std::string& path) {
      return tcl().call({"winfo", "viewable", path}).to_bool();
    };
    // Both the picture buttons in the canvas and the buttons packed in the tool bar must be
    // viewable.
    if (!viewable(main) || winfo("width", main) < 1280) return false;
    for (const auto& b : tomevault->main_window().btn_list())
      if (!viewable(b.path())) return false;
    for (const auto& b : list({"pack", "slaves", tomevault->main_window().tool_bar().path()}))
      if (!viewable(b)) return false;
    // The recorded label size must equal the canvas's current size; while a resize is still
    // unhandled the two differ and the window does not count as laid out.
    return tomevault->main_window().main_label_width() == winfo("width", main) &&
           tomevault->main_window().main_label_height() == winfo("height", main);
  }
  void lay_out() {
    // pump_until runs events until the check holds or its default deadline passes; on timeout the
    // test gives up instead of failing on a half-built window.
    if (!pump_until([&] { return laid_out(); }))
      test::give_up("the main window was never laid out");
  }
  // After a new geometry for the main window: it has taken it, and the grid has laid
  // out the canvas anew, which it does when the loop is next idle.
  void lay_out_at(int width, int height) {
    // Three steps in order: wait for the window manager to apply the geometry, run the idle
    // callbacks where grid re-lays out the canvas, then wait for the redraw at the new size.
    auto taken = [&] { return winfo("width", ".") == width && winfo("height", ".") == height; };
    if (!pump_until(taken))
      test::give_up("the main window never got to " + std::to_string(width) + "x" +
                    std::to_string(height));
    run_ready_events();
    lay_out();
  }
  // The wallpaper is the topmost canvas item; an empty string means no item is there.
  std::string wallpaper_photo() {
    const auto all = items(canvas());
    return all.empty() ? "" : canvas()("itemcget", all.back(), "-image").str();
  }
};

TEST_F(MainWindow, WidgetTreeButtonsAndToolBar) {
  start_tomevault();
  app::Tomevault& t = *tomevault;
  // Root: the canvas in row 0, the tool bar in row 1, both filling their cell.
  EXPECT_EQ(tcl().call({"grid", "info", canvas().path()}).str(),
            "-in . -column 0 -row 0 -columnspan 1 -rowspan 1 -ipadx 0 -ipady 0 -padx 0 -pady 0 "
            "-sticky nesw");
  EXPECT_EQ(tcl().call({"grid", "info", t.main_window().tool_bar().path()}).str(),
            "-in . -column 0 -row 1 -columnspan 1 -rowspan 1 -ipadx 0 -ipady 0 -padx 0 -pady 0 "
            "-sticky nesw");
  // Row 0 (canvas) needs at least 750 pixels, row 1 (tool bar) at least 50, and column 0 at least
  // 1280; later tests rely on these floors.
  EXPECT_EQ(tcl().call({"grid", "rowconfigure", ".", 0, "-minsize"}).to_int(), 750);
  EXPECT_EQ(tcl().call({"grid", "rowconfigure", ".", 1, "-minsize"}).to_int(), 50);
  EXPECT_EQ(tcl().call({"grid", "rowconfigure", ".", 1, "-weight"}).to_int(), 0);
  EXPECT_EQ(tcl().call({"grid", "columnconfigure", ".", 0, "-minsize"}).to_int(), 1280);
  EXPECT_EQ(canvas().cget("-highlightthickness").to_int(), 0);
  EXPECT_EQ(canvas().cget("-borderwidth").to_int(), 0);
  EXPECT_EQ(canvas().cget("-background").str(), "#ffffff");
  EXPECT_EQ(t.main_window().tool_bar().cget("-background").str(), "#ffb60a");

  // Six picture buttons in the canvas, row 0, columns 0..5, in this order.
  const std::vector<std::string> texts{"OpenBook",   "新增電子書",     "快速搜索",
                                       "打開瀏覽器", "緩存電子書檔案", "排程"};
  // Square picture sizes in button order: the fourth and fifth buttons use 95 pixels, the others
  // 100.
  const std::vector<int> picture_sizes{100, 100, 100, 95, 95, 100};
  ASSERT_EQ(t.main_window().btn_list().size(), 6u);
  EXPECT_EQ(list({"grid", "slaves", canvas().path()}).size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    const themed::ImageTextButton& b = t.main_window().btn_list()[i];
    SCOPED_TRACE(texts[i]);
    EXPECT_EQ(b.text(), texts[i]);
    EXPECT_EQ(tcl().call({"winfo", "parent", b.path()}).str(), canvas().path());
    EXPECT_EQ(
        tcl().call({"grid", "info", b.path()}).str(),
        "-in " + canvas().path() + " -column " + std::to_string(i) +
            " -row 0 -columnspan 1 -rowspan 1 -ipadx 0 -ipady 0 -padx 30 -pady 10 -sticky {}");
    EXPECT_EQ(b.face_color(), "#ffffff");
    const std::string picture = button_picture(b.widget());
    EXPECT_EQ(photo_width(picture), picture_sizes[i]);
    EXPECT_EQ(photo_height(picture), picture_sizes[i]);
    // A Tk font given as a family and a size comes back as a two-element list.
    const auto font = b.widget()("itemcget", items(b.widget()).at(2), "-font").elements();
    ASSERT_EQ(font.size(), 2u);
    EXPECT_EQ(font[0].str(), "Cascadia Mono SemiBold");
    // Tk reads a negative size as pixels and a positive one as points, so only the magnitude is
    // compared: 18 for the first button, 15 for the rest.
    EXPECT_EQ(std::abs(font[1].to_int()), i == 0 ? 18 : 15);
    EXPECT_EQ(b.widget()("itemcget", items(b.widget()).at(2), "-fill").str(), "black");
  }

  // Left to right on screen as well.
  lay_out();
  for (std::size_t i = 1; i < 6; ++i)
    EXPECT_GT(winfo("x", t.main_window().btn_list()[i].path()),
              winfo("x", t.main_window().btn_list()[i - 1].path()));

  // Tool bar: about at the right end, then settings and refresh from the left.
  const auto packed = list({"pack", "slaves", t.main_window().tool_bar().path()});
  ASSERT_EQ(packed.size(), 3u);
  const std::vector<std::string> sides{"right", "left", "left"};
  const std::vector<int> heights{40, 35, 35};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto info = tcl().call({"pack", "info", packed[i]}).str();
    EXPECT_NE(info.find("-padx 10 -pady 5 -side " + sides[i]), std::string::npos) << info;
    EXPECT_EQ(winfo("reqwidth", packed[i]), 70);
    EXPECT_EQ(winfo("reqheight", packed[i]), heights[i]);
    tk::Widget button(tcl(), packed[i]);
    EXPECT_EQ(items(button).size(), 2u);  // face and picture, no text
    EXPECT_EQ(photo_width(button_picture(button)), 32);
  }
  // Refresh lies right of settings, and about lies right of both.
  EXPECT_GT(winfo("x", packed[2]), winfo("x", packed[1]));
  EXPECT_GT(winfo("x", packed[0]), winfo("x", packed[2]));
}

TEST_F(MainWindow, TheRefreshButtonReloadsAndSaysSo) {
  start_tomevault();
  lay_out();
  const auto packed = list({"pack", "slaves", tomevault->main_window().tool_bar().path()});
  BoxAnswerer answerer;
  // The themed button acts on release of button 1; the point 5,5 lies inside its 70-pixel-wide
  // face.
  tcl().call({"event", "generate", packed.at(2), "<ButtonRelease-1>", "-x", 5, "-y", 5});
  EXPECT_EQ(answerer.messages(), std::vector<std::string>{"配置檔案刷新成功!"});
}

// A config.ini text and whether a start with it should raise the pair of duplicate-name boxes.
struct DuplicateCase {
  const char* name;
  const char* config;
  bool warns;
};
// Lets gtest print the case by its name in failure output and test names.
void PrintTo(const DuplicateCase& c, std::ostream* out) { *out << c.name; }

class MainWindowDuplicates : public MainWindow,
                             public ::testing::WithParamInterface<DuplicateCase> {};

// The config is written before the start because the duplicate check runs during start-up.
TEST_P(MainWindowDuplicates, WarnsTwiceOnlyWhenANameRepeats) {
  write_config(GetParam().config);
  const std::string before = read_config();
  BoxAnswerer answerer;
  start_tomevault();
  // A repeated name gives exactly two boxes, a warning then an information box, in that order.
  if (GetParam().warns) {
    ASSERT_EQ(answerer.seen().size(), 2u);
    EXPECT_EQ(answerer.seen()[0].title, "警告");
    EXPECT_EQ(answerer.seen()[0].message, "已在設定檔中檢測到重名的電子書!");
    EXPECT_EQ(answerer.seen()[1].title, "資訊");
    EXPECT_EQ(answerer.seen()[1].message,
              "多個重名電子書可能會導致本程式無法正常解析或取得電子書資訊。請檢查設定檔並刪除重名的"
              "項目。");
  } else {
    EXPECT_TRUE(answerer.seen().empty());
  }
  // The check only reports: config.ini stays byte for byte as written.
  EXPECT_EQ(read_config(), before);
}

// The differ_in_case case shows the names are compared case-sensitively: a and A count as
// distinct.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, MainWindowDuplicates,
    ::testing::Values(DuplicateCase{"no_books", "# nothing\r\n", false},
                      DuplicateCase{"distinct", "Add>{a}~{x}\r\nAdd>{b}~{y}\r\n", false},
                      DuplicateCase{"repeated", "Add>{a}~{x}\r\nAdd>{b}~{y}\r\nAdd>{a}~{z}\r\n",
                                    true},
                      DuplicateCase{"differ_in_case", "Add>{a}~{x}\r\nAdd>{A}~{y}\r\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

// One way the configured wallpaper can be unusable, with the single box expected for it.
struct BrokenWallpaperCase {
  const char* name;
  const char* file;  // made in the tool folder, or nullptr: not there
  const char* content;
  const char* box_title;
  const char* box_message;
  // Makes `file` instead of writing `content`; gives the path to name.
  fs::path (*make)(const fs::path& file) = nullptr;
};
void PrintTo(const BrokenWallpaperCase& c, std::ostream* out) { *out << c.name; }

// A failed mkfifo is recorded, but the path is still returned so the case runs on and its box
// check also reports.
fs::path make_fifo(const fs::path& file) {
  if (mkfifo(file.c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo " << file;
  return file;
}
fs::path make_folder(const fs::path& file) {
  fs::create_directory(file);
  return file;
}
// 11000 by 11000 is 121,000,000 pixels; the bomb case below is 30000 by 30000, or 900,000,000.
fs::path make_huge_png(const fs::path& file) {
  write_blank_png(file, 11000, 11000);
  return file;
}
fs::path make_png_bomb(const fs::path& file) {
  write_blank_png(file, 30000, 30000);
  return file;
}

class MainWindowBrokenWallpaper : public MainWindow,
                                  public ::testing::WithParamInterface<BrokenWallpaperCase> {};

TEST_P(MainWindowBrokenWallpaper, ShowsItsBoxAndKeepsThePlainColour) {
  const BrokenWallpaperCase& c = GetParam();
  // With no file, the path points at missing.png, which nothing creates, giving the not-found box.
  fs::path wallpaper = folder() / (c.file ? c.file : "missing.png");
  if (c.make)
    wallpaper = c.make(wallpaper);
  else if (c.file)
    write_text_file(wallpaper, c.content);
  // A background colour follows the wallpaper line so the test can check the colour is still
  // applied when the picture fails.
  write_config(wallpaper_line(wallpaper.string()) + "SetBackgroundColor>{\"#123456\"}\r\n");
  const std::string before = read_config();
  BoxAnswerer answerer;
  StdoutCapture out;
  start_tomevault();
  ASSERT_EQ(answerer.seen().size(), 1u);
  EXPECT_EQ(answerer.seen()[0].title, c.box_title);
  EXPECT_EQ(answerer.seen()[0].message, c.box_message);
  // The start-up line announcing a wallpaper is printed exactly once, before the failure is found.
  EXPECT_EQ(count_of(out.text(), "[info]檢測到可用背景! 套用中...\n"), 1);
  // No wallpaper path is kept after the failure, and the canvas holds no item.
  EXPECT_FALSE(tomevault->main_label_background_path());
  EXPECT_TRUE(items(canvas()).empty());
  EXPECT_EQ(canvas().cget("-background").str(), "#123456");
  EXPECT_EQ(read_config(), before);  // the next start tries the file again
  // A later layout, with its size events, still draws nothing, so the failed picture is not tried
  // again in this run.
  lay_out();
  EXPECT_TRUE(items(canvas()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, MainWindowBrokenWallpaper,
    ::testing::Values(BrokenWallpaperCase{"missing", nullptr, "", "錯誤", "指定背景文件不存在!"},
                      BrokenWallpaperCase{"text_file", "notes.txt", "no picture here\n", "警告",
                                          "指定的背景圖片可能已損壞"},
                      BrokenWallpaperCase{"text_named_png", "fake.png", "no picture here\n", "警告",
                                          "指定的背景圖片可能已損壞"},
                      // Nothing that is no regular file is opened for reading, so a
                      // FIFO with no writer or a device cannot hold up the start.
                      BrokenWallpaperCase{"fifo", "pipe.png", "", "警告",
                                          "指定的背景圖片可能已損壞", make_fifo},
                      BrokenWallpaperCase{"device", "zero", "", "警告", "指定的背景圖片可能已損壞",
                                          [](const fs::path&) { return fs::path("/dev/zero"); }},
                      BrokenWallpaperCase{"folder", "pictures.png", "", "警告",
                                          "指定的背景圖片可能已損壞", make_folder},
                      // More pixels than the image library may hold: refused at once,
                      // not after a minute of spilling them into a file.
                      BrokenWallpaperCase{"too_many_pixels", "huge.png", "", "警告",
                                          "指定的背景圖片可能已損壞", make_huge_png},
                      BrokenWallpaperCase{"png_bomb", "bomb.png", "", "警告",
                                          "指定的背景圖片可能已損壞", make_png_bomb}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a SetBackground line there is neither a wallpaper message nor a box; the other start-up
// lines, including the title-bar error line, each appear exactly once.
TEST_F(MainWindow, NoWallpaperLineMeansNoWallpaperMessageAndNoBox) {
  write_config("Add>{a}~{x}\r\n");
  BoxAnswerer answerer;
  StdoutCapture out;
  start_tomevault();
  EXPECT_TRUE(answerer.seen().empty());
  EXPECT_EQ(count_of(out.text(), "檢測到可用背景"), 0);
  EXPECT_EQ(count_of(out.text(), "[info]正在設定icon中...\n"), 1);
  EXPECT_EQ(count_of(out.text(), "[info]主版面加載中...\n"), 1);
  EXPECT_EQ(count_of(out.text(), "[err]設定黑色標題欄失敗 "), 1);
  EXPECT_TRUE(items(canvas()).empty());
}

TEST_F(MainWindow, AGoodWallpaperCoversTheCanvasAndFollowsItsSize) {
  // The spaces and square brackets in the name check that the path reaches Tk as a single word,
  // with nothing substituted.
  const fs::path wallpaper = folder() / "wall paper [1].jpg";
  write_two_colour_picture(wallpaper, 600, 400, "red", "blue", "JPEG");
  write_config(wallpaper_line(wallpaper.string()) + "SetBackgroundColor>{\"#123456\"}\r\n");
  BoxAnswerer answerer;
  start_tomevault();
  EXPECT_TRUE(answerer.seen().empty());
  // A 600 by 400 source is stretched to fill the 1280 by 750 canvas, with no regard for its aspect
  // ratio.
  ASSERT_EQ(items(canvas()).size(), 1u);
  EXPECT_EQ(photo_width(wallpaper_photo()), 1280);
  EXPECT_EQ(photo_height(wallpaper_photo()), 750);
  EXPECT_EQ(canvas()("coords", items(canvas())[0]).str(), "0.0 0.0");
  EXPECT_EQ(canvas()("itemcget", items(canvas())[0], "-anchor").str(), "nw");
  // The configured colour stays set on the canvas beneath the picture.
  EXPECT_EQ(canvas().cget("-background").str(), "#123456");  // kept under the picture

  lay_out();
  const std::size_t images = image_count();
  tcl().call({"wm", "geometry", ".", "1400x900"});
  // With the window at 1400 by 900, the canvas becomes 1400 by 850, because the tool bar row keeps
  // its 50 pixels.
  lay_out_at(1400, 900);
  ASSERT_EQ(winfo("width", canvas().path()), 1400);
  ASSERT_EQ(items(canvas()).size(), 1u);  // the earlier render is gone
  EXPECT_EQ(photo_width(wallpaper_photo()), 1400);
  EXPECT_EQ(photo_height(wallpaper_photo()), 850);
  // The image count is unchanged: the old photo was deleted when the new render replaced it.
  EXPECT_EQ(image_count(), images);  // and so is its photo
  EXPECT_EQ(*tomevault->main_window().main_label_width(), 1400);
  EXPECT_EQ(*tomevault->main_window().main_label_height(), 850);
  // Every button face takes the configured background colour even with a wallpaper shown; compare
  // WithAWallpaperAColourChangeShowsNothing, where no colour is configured and faces stay white.
  for (const auto& b : tomevault->main_window().btn_list())
    EXPECT_EQ(b.face_color(), "#123456");
}

// Canvas item ids are never reused, so a new id proves a redraw and an unchanged id proves none.
TEST_F(MainWindow, ASizeEventWithTheSameSizeDoesNothingUnlessToldTo) {
  const fs::path wallpaper = folder() / "w.png";
  write_two_colour_picture(wallpaper, 300, 200, "red", "blue");
  write_config(wallpaper_line(wallpaper.string()));
  start_tomevault();
  lay_out();
  const std::string item = items(canvas()).at(0);
  // A size event at the canvas's current size leaves the existing item in place.
  tomevault->resize_main_label("<Configure>");
  EXPECT_EQ(items(canvas()), std::vector<std::string>{item});
  // The second argument forces a redraw even though the size has not changed.
  tomevault->resize_main_label("", true);
  ASSERT_EQ(items(canvas()).size(), 1u);
  EXPECT_NE(items(canvas())[0], item);  // drawn again
}

// The 800 by 600 window is smaller than the grid minimums, so grid keeps the 1280 by 750 canvas
// and 50-pixel bar and the content overflows the window.
TEST_F(MainWindow, TheCanvasKeepsItsMinimumSizeInASmallWindow) {
  start_tomevault();
  lay_out();
  tcl().call({"wm", "geometry", ".", "800x600"});
  lay_out_at(800, 600);
  EXPECT_GE(winfo("width", canvas().path()), 1280);
  EXPECT_GE(winfo("height", canvas().path()), 750);
  EXPECT_GE(winfo("height", tomevault->main_window().tool_bar().path()), 50);
}

TEST_F(MainWindow, AColourChangeWithoutWallpaperReachesCanvasAndEveryButton) {
  start_tomevault();
  // A stray rectangle shows that a plain-colour redraw clears every canvas item, not only the
  // wallpaper.
  canvas()("create", "rectangle", 0, 0, 10, 10);
  tomevault->themes().main_label_background_color = "#336699";
  // The colour is set on the themes directly, and a forced resize applies it to the canvas and to
  // both the face and outer colour of each button.
  tomevault->resize_main_label("1216", true);
  EXPECT_EQ(canvas().cget("-background").str(), "#336699");
  EXPECT_TRUE(items(canvas()).empty());
  for (const auto& b : tomevault->main_window().btn_list()) {
    EXPECT_EQ(b.face_color(), "#336699");
    EXPECT_EQ(b.outer_color(), "#336699");
  }
}

TEST_F(MainWindow, WithAWallpaperAColourChangeShowsNothing) {
  const fs::path wallpaper = folder() / "w.png";
  write_two_colour_picture(wallpaper, 300, 200, "red", "blue");
  write_config(wallpaper_line(wallpaper.string()));
  start_tomevault();
  tomevault->themes().main_label_background_color = "#336699";
  tomevault->resize_main_label("1216", true);
  // With a wallpaper in place, the new colour reaches neither the canvas background nor the button
  // faces; the single wallpaper item stays.
  EXPECT_EQ(canvas().cget("-background").str(), "#ffffff");
  ASSERT_EQ(items(canvas()).size(), 1u);
  for (const auto& b : tomevault->main_window().btn_list())
    EXPECT_EQ(b.face_color(), "#ffffff");
}

TEST_F(MainWindow, ResetLeavesAPlainWhiteWindowAndPrintsItsColourOnce) {
  const fs::path wallpaper = folder() / "w.png";
  write_two_colour_picture(wallpaper, 300, 200, "red", "blue");
  write_config(wallpaper_line(wallpaper.string()) + "SetBackgroundColor>{\"#336699\"}\r\n");
  start_tomevault();
  lay_out();
  const std::size_t images = image_count();
  {
    StdoutCapture out;
    // Reset prints the colour it falls back to, once.
    tomevault->reset_main_label();
    EXPECT_EQ(out.text(), "#ffffff\n");
  }
  // Exactly one image is freed, the wallpaper's photo; the button pictures remain.
  EXPECT_EQ(image_count(), images - 1);  // the wallpaper's photo is freed
  EXPECT_TRUE(items(canvas()).empty());
  EXPECT_EQ(canvas().cget("-background").str(), "#ffffff");
  EXPECT_FALSE(tomevault->main_label_background_path());
  // Both the wallpaper path and the configured colour are cleared, so nothing brings them back on
  // later redraws.
  EXPECT_FALSE(tomevault->themes().main_label_background_color);
  for (const auto& b : tomevault->main_window().btn_list()) {
    EXPECT_EQ(b.face_color(), "#ffffff");
    EXPECT_EQ(b.outer_color(), "#ffffff");
  }
  // Later size events only record the size.
  StdoutCapture later;
  // After reset, neither a forced resize nor a real geometry change draws or prints anything.
  tomevault->resize_main_label("", true);
  tcl().call({"wm", "geometry", ".", "1300x820"});
  lay_out_at(1300, 820);
  EXPECT_EQ(canvas().cget("-background").str(), "#ffffff");
  EXPECT_TRUE(items(canvas()).empty());
  for (const auto& b : tomevault->main_window().btn_list())
    EXPECT_EQ(b.face_color(), "#ffffff");
  EXPECT_EQ(later.text(), "");
}

// The bar takes the colour, and so does what shows of it around each of its buttons'
// rounded faces (the face and the hover face alike); the faces keep their own colour.
TEST_F(MainWindow, ToolBarColourReachesTheBarAroundItsButtons) {
  write_config("Add>{a}~{x}\r\n");
  start_tomevault();
  const std::string before = read_config();
  const auto packed = list({"pack", "slaves", tomevault->main_window().tool_bar().path()});
  ASSERT_EQ(packed.size(), 3u);
  // Corner pixels of each rounded face show the bar colour, while the face centre shows the face's
  // own colour; each centre is saved to confirm later that it is unchanged.
  std::vector<Rgb8> faces;
  for (const auto& p : packed) {
    EXPECT_THAT(face_corners(p), ::testing::Each(rgb_of("#ffb60a"))) << p;
    faces.push_back(face_centre(p));
  }
  tomevault->change_tool_bar_color("#09ff00");
  EXPECT_EQ(tomevault->main_window().tool_bar().cget("-background").str(), "#09ff00");
  EXPECT_EQ(tomevault->themes().tool_bar_color, "#09ff00");
  // The colour change affects only the running window; config.ini is not rewritten.
  EXPECT_EQ(read_config(), before);
  const Rgb8 green{0x09, 0xff, 0x00};
  for (std::size_t i = 0; i < packed.size(); ++i) {
    SCOPED_TRACE(packed[i]);
    EXPECT_EQ(tcl().call({packed[i], "cget", "-background"}).str(), "#09ff00");
    EXPECT_THAT(face_corners(packed[i]), ::testing::Each(green));
    EXPECT_EQ(face_centre(packed[i]), faces[i]);
    // Enter swaps in the hover face, whose corners must also show the new bar colour; Leave
    // restores the normal face for the next button.
    tcl().call({"event", "generate", packed[i], "<Enter>"});
    EXPECT_THAT(face_corners(packed[i]), ::testing::Each(green)) << "hovered";
    tcl().call({"event", "generate", packed[i], "<Leave>"});
  }
  // A colour Tk refuses changes nothing, the buttons neither.
  EXPECT_THROW(tomevault->change_tool_bar_color("no such colour"), tk::TclError);
  EXPECT_EQ(tomevault->themes().tool_bar_color, "#09ff00");
  for (const auto& p : packed)
    EXPECT_THAT(face_corners(p), ::testing::Each(green)) << p;
}

TEST_F(MainWindow, AnUnusableIconIsReportedAndTheStartGoesOn) {
  write_text_file(folder() / "assets" / "tomevault.ico", "not an icon");
  BoxAnswerer answerer;
  start_tomevault();
  ASSERT_EQ(answerer.seen().size(), 1u);
  EXPECT_EQ(answerer.seen()[0].title, "錯誤");
  // rfind with position 0 checks that the message starts with the fixed prefix; the next line
  // checks that text follows it.
  EXPECT_EQ(answerer.seen()[0].message.rfind("預設ico文件遺失。 ", 0), 0u)
      << answerer.seen()[0].message;
  EXPECT_GT(answerer.seen()[0].message.size(), std::string("預設ico文件遺失。 ").size());
  // The icon failure does not stop the start: all six picture buttons are still built.
  EXPECT_EQ(tomevault->main_window().btn_list().size(), 6u);
}

TEST_F(MainWindow, AnUnreadableButtonPictureEndsTheStart) {
  // In contrast to the icon, a broken button picture makes start_tomevault throw.
  write_text_file(folder() / "assets" / "clock.png", "not a picture");
  EXPECT_ANY_THROW(start_tomevault());
}

}  // namespace
}  // namespace tv::test

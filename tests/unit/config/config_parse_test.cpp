// The one-pass parse of config.ini: which lines are selected, what their values
// become, which line of a kind wins, and what a malformed line leaves behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/errors.h"
#include "core/logic/config_format.h"
#include "core/logic/config_template.h"

namespace tv::core {
namespace {

using ::testing::HasSubstr;

// These defaults differ from each other and from every value in the files, so a case shows whether
// a colour line changed a colour or left the default.
constexpr std::string_view kBackground = "#start1";
constexpr std::string_view kToolBar = "#start2";

// A fresh empty map keeps entries from earlier cases out of each parse.
LoadResult parse_fresh(std::string_view text) {
  BooksDict books;
  return parse(text, std::string(kBackground), std::string(kToolBar), books);
}

// The defaults describe a file with no selected line: empty lists, no wallpaper path and both
// default colours. Each case names only the fields that differ.
struct Expected {
  std::vector<std::string> names{};
  std::vector<std::string> paths{};
  std::optional<std::string> background_path{};
  std::string background_color{kBackground};
  std::string tool_bar_color{kToolBar};
  std::vector<std::string> auto_open{};
};

struct Case {
  std::string_view name;
  std::string_view text;
  Expected expected;
};

TEST(Parse, ResultsOfWellFormedFiles) {
  // A directive counts only at the very start of the line, matched by case. Colour and wallpaper
  // lines are chosen by leading letters, so SetBackgroundColorful> sets the colour while
  // SetBackgroundPicture> and SetBackgroundColour> set the wallpaper, the last one winning with q.
  // The tool-bar colour needs '>' right after its word. Names keep their quotes, paths lose them,
  // and nothing is trimmed.
  const Case cases[] = {
      {"empty file", "", {}},
      {"template only", data, {}},
      {"book line",
       "Add>{書}~{C:\\books\\a.exe}",
       {.names = {"書"}, .paths = {"C:\\books\\a.exe"}}},
      {"commented book line", "#Add>{a}~{b}", {}},
      {"book line after a blank is no directive", " Add>{a}~{b}", {}},
      {"a longer word beginning with Add is a book line",
       "Address>{a}~{b}",
       {.names = {"a"}, .paths = {"b"}}},
      {"quotes: kept in the name, dropped from the path",
       "Add>{\"書\"}~{\"C:\\books\\a.exe\"}",
       {.names = {"\"書\""}, .paths = {"C:\\books\\a.exe"}}},
      {"braces removed wherever they stand", "Add>a{b}c~}x{y", {.names = {"abc"}, .paths = {"xy"}}},
      {"nothing is trimmed",
       "Add>{ a }~ { b } \nSetBackgroundColor> {#1 }",
       {.names = {" a "}, .paths = {"  b  "}, .background_color = " #1 "}},
      {"empty name and path", "Add>~", {.names = {""}, .paths = {""}}},
      {"duplicate names stay in both lists, in file order",
       "Add>{A}~{1}\nAdd>{B}~{2}\nAdd>{A}~{3}",
       {.names = {"A", "B", "A"}, .paths = {"1", "2", "3"}}},
      {"last background colour wins; the settings window's form gives the bare text",
       "SetBackgroundColor>{\"#111111\"}\nSetBackgroundColor>{\"#222222\"}",
       {.background_color = "#222222"}},
      {"SetBackground> gives an empty path, not no value",
       "SetBackground>",
       {.background_path = ""}},
      {"last wallpaper wins, its quotes and braces dropped",
       "SetBackground>{\"/a.png\"}\nSetBackground>{\"/b.png\"}",
       {.background_path = "/b.png"}},
      {"a SetBackgroundColor line is no wallpaper line",
       "SetBackgroundColor>{#333333}",
       {.background_color = "#333333"}},
      {"longer words are selected by their leading letters",
       "SetBackgroundColorful>{c}\nSetBackgroundPicture>{p}\nSetBackgroundColour>{q}",
       {.background_path = "q", .background_color = "c"}},
      {"tool-bar colour needs the '>' right after the word",
       "SetToolBarColor>{\"#444444\"}\nSetToolBarColorX>{#555555}\nSetToolBar>{#666666}",
       {.tool_bar_color = "#444444"}},
      {"main-options colour is read but changes nothing", "SetMainOptionsColor>{\"#777777\"}", {}},
      {"template-only directives change nothing",
       "SetToolBar>{#888888}\nOpenBook#SetPrepareTime>{2.5}",
       {}},
      {"schedule lines are collected whole, in file order, whatever their form",
       "AutoOpen>[{Mon-12:00}]~[{a}]\n#AutoOpen>[{x}]~[{y}]\n AutoOpen>z\nAutoOpenAnything\n"
       "AutoOpen>[{a}]~[{b>c~d}]",
       {.auto_open = {"AutoOpen>[{Mon-12:00}]~[{a}]", "AutoOpenAnything",
                      "AutoOpen>[{a}]~[{b>c~d}]"}}},
      {"CR LF, LF and CR all end lines and stay out of values",
       "Add>{a}~{1}\r\nAdd>{b}~{2}\rAdd>{c}~{3}\nSetToolBarColor>{#9}\r\n",
       {.names = {"a", "b", "c"}, .paths = {"1", "2", "3"}, .tool_bar_color = "#9"}},
      {"a byte-order mark stays part of line 1",
       "\xEF\xBB\xBF"
       "Add>{a}~{1}\nAdd>{b}~{2}",
       {.names = {"b"}, .paths = {"2"}}},
      {"a byte-order mark makes a comment no comment",
       "\xEF\xBB\xBF#SetToolBarColor>>x\nAdd>{b}~{2}",
       {.names = {"b"}, .paths = {"2"}}},
      {"other lines are ignored", "hello\n[section]\nkey=value\n\n  \nadd>{a}~{b}", {}},
  };
  // Every field is compared, so each case also shows that its lines leave the other fields at
  // their defaults.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LoadResult r = parse_fresh(c.text);
    EXPECT_EQ(r.book_name_list, c.expected.names);
    EXPECT_EQ(r.book_executable_list, c.expected.paths);
    EXPECT_EQ(r.background_path, c.expected.background_path);
    EXPECT_EQ(r.background_color, c.expected.background_color);
    EXPECT_EQ(r.tool_bar_color, c.expected.tool_bar_color);
    EXPECT_EQ(r.auto_open_list, c.expected.auto_open);
  }
}

// A selected line whose > or ~ separators do not fit its kind throws ValueError. The message names
// the one-based line number as 第N行 and quotes the line without its end. In the last case the lines
// end with CR LF and then CR, so the bad line is the third.
TEST(Parse, MalformedLinesFailWithTheLineNamed) {
  struct Bad {
    std::string_view text;
    std::string_view line_number;
    std::string_view line;
  };
  const Bad cases[] = {
      {"Add>{a}", "第1行", "Add>{a}"},
      {"Add>{a}~{C:\\PROGRA~1\\a.exe}", "第1行", "Add>{a}~{C:\\PROGRA~1\\a.exe}"},
      {"Add>{a}>{b}~{c}", "第1行", "Add>{a}>{b}~{c}"},
      {"Address", "第1行", "Address"},
      {"# x\n\nSetBackground>>x", "第3行", "SetBackground>>x"},
      {"SetBackgroundColor", "第1行", "SetBackgroundColor"},
      {"SetToolBarColor>{a}>", "第1行", "SetToolBarColor>{a}>"},
      {"SetMainOptionsColor>{\"#1\"}>", "第1行", "SetMainOptionsColor>{\"#1\"}>"},
      {"x\r\ny\rAdd>{a}~{b}~{c}\n", "第3行", "Add>{a}~{b}~{c}"},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
    try {
      // The result is thrown away; only the throw is checked.
      parse_fresh(c.text);
      ADD_FAILURE() << "no error";
    } catch (const ValueError& e) {
      EXPECT_THAT(e.what(), HasSubstr(std::string(c.line_number)));
      EXPECT_THAT(e.what(), HasSubstr(std::string(c.line)));
    }
  }
}

TEST(Parse, BadBookValueKeepsTheEntriesSetBeforeIt) {
  // Entries are set as their lines are read. a is set before the bad b line, so the map holds old
  // and then a, and c is never reached.
  BooksDict books;
  books.set("old", BookEntry{"o"});
  EXPECT_THROW(parse("Add>{a}~{1}\nAdd>{b}\nAdd>{c}~{3}", "", "", books), ValueError);
  EXPECT_EQ(books.names(), (std::vector<std::string>{"old", "a"}));
}

TEST(Parse, BadDirectiveLineStopsBeforeAnyBookEntryIsSet) {
  BooksDict books;
  // The bad book value of line 1 is never reached: reading stops at line 2.
  try {
    parse("Add>{a}\nAdd>{b}~{2}\nSetToolBarColor>>\nAdd>{c}~{3}", "", "", books);
    FAIL() << "no error";
  } catch (const ValueError& e) {
    EXPECT_THAT(e.what(), HasSubstr("第3行"));
  }
  EXPECT_TRUE(books.empty());
}

TEST(Parse, BookEntriesTakeThePathOfTheLastLineOfTheirName) {
  // A keeps the place of its first line and takes the path of its last, "3", with its quotes
  // dropped.
  BooksDict books;
  parse("Add>{A}~{1}\nAdd>{B}~{2}\nAdd>{A}~{\"3\"}", "", "", books);
  EXPECT_EQ(books.names(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(books.exec_path("A"), "3");
  EXPECT_EQ(books.exec_path("B"), "2");
}

TEST(Parse, ALoadNeverRemovesAnEntry) {
  // The second result lists only B, yet A stays in the map with path 1, because a parse only sets
  // entries.
  BooksDict books;
  parse("Add>{A}~{1}\nAdd>{B}~{2}", "", "", books);
  const LoadResult r = parse("Add>{B}~{2}", "", "", books);
  EXPECT_EQ(r.book_name_list, std::vector<std::string>{"B"});
  EXPECT_EQ(books.names(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(books.exec_path("A"), "1");
}

TEST(Parse, TemplateLeavesTheMapAlone) {
  // The template holds only comments and an empty line, so it sets nothing and the existing entry
  // is all the map holds.
  BooksDict books;
  books.set("kept", BookEntry{"k"});
  parse(data, "", "", books);
  EXPECT_EQ(books.names(), std::vector<std::string>{"kept"});
}

}  // namespace
}  // namespace tv::core

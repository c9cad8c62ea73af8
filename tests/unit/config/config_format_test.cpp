// The text functions of config.ini: lines, white space, UTF-8, and the writers as
// transformations of the file's text.
#include "core/logic/config_format.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/errors.h"
#include "base/utf8.h"
#include "core/logic/config_template.h"

namespace tv::core {
namespace {

using ::testing::ElementsAreArray;

// A CR LF, a lone CR or an LF each end one line. A final line end adds no empty line, so "a\n" is
// one line and "a\n\n" is two. A byte-order mark stays in the first line's text.
TEST(SplitLines, EachLineEndEndsALineAndIsNotPartOfIt) {
  struct Case {
    std::string_view text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\n\n", {"a", ""}},
      {"\n", {""}},
      {"a\r\nb", {"a", "b"}},
      {"a\rb", {"a", "b"}},
      {"a\nb\r\nc\rd", {"a", "b", "c", "d"}},
      {"\r\n\r\n", {"", ""}},
      {"a\r\r\nb", {"a", "", "b"}},  // a lone CR, then CR LF
      {"a\n\rb", {"a", "", "b"}},    // LF then CR is two line ends, not one
      {"\xEF\xBB\xBF#x\ny", {"\xEF\xBB\xBF#x", "y"}},
  };
  // The trace prints the input, so a failure names the case it came from.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(split_lines(c.text), c.lines);
  }
}

TEST(SplitLines, TellsWhetherTheLastLineHasAnEnd) {
  // has_end tells whether a line end followed each line. "b\r" shows that a lone CR at the very
  // end also counts.
  auto lines = split_lines_with_ends("a\r\nb");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].has_end);
  EXPECT_FALSE(lines[1].has_end);
  EXPECT_TRUE(split_lines_with_ends("b\r").back().has_end);
}

TEST(LineEnds, NormalizeToLineFeedAndWriteAsCrLf) {
  // normalize_line_ends turns each CR LF and each lone CR into LF. to_crlf gives the same result
  // as normalizing first and then writing every LF as CR LF, so "a\r\n" stays "a\r\n".
  EXPECT_EQ(normalize_line_ends("a\r\nb\rc\nd"), "a\nb\nc\nd");
  EXPECT_EQ(to_crlf("a\nb"), "a\r\nb");
  // A text that already holds CR LF or CR gets no doubled line ends.
  EXPECT_EQ(to_crlf("a\r\nb\rc\n"), "a\r\nb\r\nc\r\n");
}

// Only leading and trailing white space goes, and inner blanks stay. The set includes the
// full-width blank, no-break and other Unicode spaces, the line separator and the control byte
// \x1c. The zero-width space is not included, and a byte that is no UTF-8 is kept.
TEST(StripWhiteSpace, RemovesUnicodeWhiteSpaceAtBothEndsOnly) {
  struct Case {
    std::string_view text;
    std::string_view stripped;
  };
  const Case cases[] = {
      {"", ""},
      {"  a  ", "a"},
      {"\t\r\n a b \v\f", "a b"},
      {"\u3000SetBackground>{x}\u3000", "SetBackground>{x}"},  // full-width blank
      {"\u00a0\u2003\u2028a\u202f\u205f\x1c", "a"},
      {"\u3000", ""},
      {"書 ", "書"},
      {"\u200b a", "\u200b a"},  // zero-width space is no white space
      {"\xff ", "\xff"},         // a byte that is no UTF-8 is kept, not a crash
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(strip_white_space(c.text), c.stripped);
  }
}

// Valid texts include the empty string, multi-byte characters and a lone byte-order mark. For each
// of them find_fault reports nothing and require_valid does not throw.
TEST(Utf8, AcceptsWellFormedText) {
  for (std::string_view text :
       {std::string_view(""), std::string_view("abc"), std::string_view("卷閣 ###\r\n"),
        std::string_view("\xF0\x9F\x93\x9A"), std::string_view("\xEF\xBB\xBF"),
        std::string_view("\xF4\x8F\xBF\xBF")}) {
    EXPECT_EQ(utf8::find_fault(text), std::nullopt) << ::testing::PrintToString(std::string(text));
    EXPECT_NO_THROW(utf8::require_valid(text));
  }
}

// position is the offset of the lead byte of the first bad sequence, and reason says what was
// wrong. For example, 卷 fills bytes 0 to 2, so the cut-off character after it is reported at 3
// with "unexpected end of data". Overlong forms, surrogates and values past the limit are refused
// at their lead byte.
TEST(Utf8, NamesTheFirstBadByte) {
  struct Case {
    std::string_view text;
    std::size_t position;
    std::string_view reason;
  };
  const Case cases[] = {
      {"\xff", 0, "invalid start byte"},
      {"ab\x80", 2, "invalid start byte"},
      {"\xC0\xAF", 0, "invalid start byte"},                 // overlong "/"
      {"\xE0\x80\xAF", 0, "invalid continuation byte"},      // overlong
      {"x\xED\xA0\x80", 1, "invalid continuation byte"},     // a surrogate
      {"\xF4\x90\x80\x80", 0, "invalid continuation byte"},  // above U+10FFFF
      {"\xF5\x80\x80\x80", 0, "invalid start byte"},
      {"卷\xE9\x96", 3, "unexpected end of data"},
      {"\xE5\x41\x42", 0, "invalid continuation byte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
    const auto fault = utf8::find_fault(c.text);
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->position, c.position);
    EXPECT_EQ(fault->reason, c.reason);
    // With a file name given, each of these texts makes require_valid throw EncodingError.
    EXPECT_THROW(utf8::require_valid(c.text, "config.ini"), EncodingError);
  }
}

// The message gives the bad byte in lowercase hex, its offset, the reason, and then the quoted
// path in parentheses.
TEST(Utf8, ErrorMessageNamesByteAndPlace) {
  try {
    utf8::require_valid("ab\xff", "/t/config.ini");
    FAIL() << "no error";
  } catch (const EncodingError& e) {
    EXPECT_STREQ(e.what(),
                 "'utf-8' codec can't decode byte 0xff in position 2: invalid start byte "
                 "('/t/config.ini')");
  }
}

// displayable writes each byte that belongs to no complete character as a backslash, x and two
// lowercase hex digits. Whole characters and a literal backslash text stay as they are. In
// "\xe5\x8d書" the two bytes of the cut-short character are escaped while 書 is kept.
TEST(Utf8, DisplayableEscapesOnlyTheBytesThatAreNoCharacter) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},
      {"卷閣 /b/R.exe", "卷閣 /b/R.exe"},
      {"caf\xe9/R.exe", "caf\\xe9/R.exe"},
      {"bad\xff\xfename", "bad\\xff\\xfename"},
      {"\xe5\x8d書", "\\xe5\\x8d書"},  // a character cut short, then a whole one
      {"\\xe9", "\\xe9"},              // a text that only looks escaped stays
  };
  for (const auto& [text, shown] : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(text)));
    EXPECT_EQ(utf8::displayable(text), shown);
    // The escaped form is itself well-formed UTF-8 in every case.
    EXPECT_FALSE(utf8::find_fault(utf8::displayable(text)));
  }
}

// data is the template text. It has 18 lines, each ended by a line feed. Every line starts with
// '#' except the fourth (index 3), which is empty.
TEST(Template, HasEighteenLinesEachEnded) {
  EXPECT_TRUE(data.ends_with("\n"));
  const auto lines = split_lines(data);
  ASSERT_EQ(lines.size(), 18u);
  EXPECT_EQ(lines.front(), "###卷閣專用設定檔###");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[5], "# Add>{電子書名稱}~{可執行檔路徑}");
  EXPECT_EQ(lines.back(), "# ======================================");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i != 3) {
      // i + 1 reports the one-based line number.
      EXPECT_TRUE(lines[i].starts_with('#')) << "line " << i + 1;
    }
  }
}

TEST(AppendLine, LeavesOneEmptyLineAfterTheTemplateAndNoFinalLineEnd) {
  const std::string once = append_line(data, "AutoOpen>[{1}]~[{a}]");
  EXPECT_EQ(once, std::string(data) + "\nAutoOpen>[{1}]~[{a}]");
  const auto lines = split_lines(once);
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines[18], "");

  const std::string twice = append_line(once, "Add>{b}~{c}");
  // once has no final line end, so one line feed puts the next line directly below, and the result
  // again has no final line end.
  EXPECT_EQ(twice, once + "\nAdd>{b}~{c}");  // directly below, no empty line
  EXPECT_FALSE(twice.ends_with("\n"));
}

// An empty text still gets the leading line feed, which gives an empty line and then x.
TEST(AppendLine, ToAnEmptyTextStartsWithAnEmptyLine) { EXPECT_EQ(append_line("", "x"), "\nx"); }

// Each line is compared after stripping leading Unicode white space, case-sensitively. Removed
// lines come back with an LF end in file order. The kept text uses LF for every line end and adds
// none where the input had none. When the last line is removed, the line end before it stays.
TEST(DeletePrefixed, RemovesExactlyTheLinesWhoseStrippedTextStartsWithThePrefix) {
  struct Case {
    std::string_view name;
    std::string_view text;
    std::string_view prefix;
    std::string_view kept;
    std::vector<std::string> removed;
  };
  const Case cases[] = {
      {"wallpaper lines, indented too; colour and comment stay",
       "SetBackground>{a}\nSetBackgroundColor>{\"#1\"}\n  SetBackground>{b}\n"
       "#SetBackground>{c}\n # SetBackground>{d}\n",
       "SetBackground>",
       "SetBackgroundColor>{\"#1\"}\n#SetBackground>{c}\n # SetBackground>{d}\n",
       {"SetBackground>{a}\n", "  SetBackground>{b}\n"}},
      {"the last line keeps the previous line end",
       "x\nSetToolBarColor>{#2}",
       "SetToolBarColor>",
       "x\n",
       {"SetToolBarColor>{#2}"}},
      {"no match: lines unchanged, every line end a line feed", "a\r\nb\rc", "Zed", "a\nb\nc", {}},
      {"full-width blank and tab in front",
       "\u3000\tSetToolBarColor>{#3}\nkeep\n",
       "SetToolBarColor>",
       "keep\n",
       {"\u3000\tSetToolBarColor>{#3}\n"}},
      {"white space after the text does not matter",
       "SetToolBarColor>{#4}  \r\n",
       "SetToolBarColor>",
       "",
       {"SetToolBarColor>{#4}  \n"}},
      {"empty lines stay",
       "\n\nSetBackground>{x}\n\n",
       "SetBackground>",
       "\n\n\n",
       {"SetBackground>{x}\n"}},
      {"a matching comment goes too", "# note\nAdd>{a}~{b}\n", "#", "Add>{a}~{b}\n", {"# note\n"}},
      {"case counts", "setbackground>{x}\n", "SetBackground>", "setbackground>{x}\n", {}},
      {"every matching line, duplicates included",
       "SetBackground>{x}\nSetBackground>{x}\n",
       "SetBackground>",
       "",
       {"SetBackground>{x}\n", "SetBackground>{x}\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // DeleteResult carries the kept text and the removed lines, duplicates included.
    const DeleteResult result = delete_prefixed(c.text, c.prefix);
    EXPECT_EQ(result.text, c.kept);
    EXPECT_THAT(result.removed_lines, ElementsAreArray(c.removed));
  }
}

// Name and path go between braces after Add> and ~ as they are, with blanks, backslashes and empty
// values included.
TEST(BookLine, IsWrittenInBracesWithNothingEscaped) {
  EXPECT_EQ(book_line("書", "C:\\books\\a.exe"), "Add>{書}~{C:\\books\\a.exe}");
  EXPECT_EQ(book_line(" a ", ""), "Add>{ a }~{}");
}

// forbidden_book_character returns the warning for the first problem it finds, or nullopt when it
// finds none. It refuses >, ~, {, } and line ends in both fields, and a double quote only in the
// path, since a load drops quotes from paths. Text that is not UTF-8 gets kNotUtf8Name or
// kNotUtf8Path. The name is checked before the path.
TEST(ForbiddenBookCharacter, RefusesWhatALoadCouldNotReadBack) {
  struct Case {
    std::string_view name;
    std::string_view path;
    std::optional<std::string> warning;
  };
  const Case cases[] = {
      {"書", "C:\\books\\a.exe", std::nullopt},
      {"\"引號\" #1 [x] $y", "/opt/書 庫/a b.sh", std::nullopt},
      {"a>b", "p", "電子書名稱不能包含字元「>」!"},
      {"a~b", "p", "電子書名稱不能包含字元「~」!"},
      {"a{b", "p", "電子書名稱不能包含字元「{」!"},
      {"a}b", "p", "電子書名稱不能包含字元「}」!"},
      {"a\nb", "p", "電子書名稱不能包含換行!"},
      {"a\rb", "p", "電子書名稱不能包含換行!"},
      {"n", "C:\\PROGRA~1\\a.exe", "電子書路徑不能包含字元「~」!"},
      {"n", "a>b", "電子書路徑不能包含字元「>」!"},
      {"n", "C:\\{x}\\a.exe", "電子書路徑不能包含字元「{」!"},
      {"n", "a}", "電子書路徑不能包含字元「}」!"},
      {"n", "\"C:\\a.exe\"", "電子書路徑不能包含字元「\"」!"},
      {"n", "a\r\n", "電子書路徑不能包含換行!"},
      {"a~b", "c>d", "電子書名稱不能包含字元「~」!"},  // the name is checked first
      // Folder names from the disk may hold any bytes.
      {"caf\xe9", "/b/caf\xe9/R.exe", std::string(kNotUtf8Name)},
      {"bad\xff\xfename", "p", std::string(kNotUtf8Name)},
      {"\xe5\x8d", "p", std::string(kNotUtf8Name)},  // a character cut short
      {"n", "/b/caf\xe9/R.exe", std::string(kNotUtf8Path)},
      {"n", "/b/\xed\xa0\x80.exe", std::string(kNotUtf8Path)},  // a surrogate
      {"n", "/b/\xc0\xaf.exe", std::string(kNotUtf8Path)},      // an overlong "/"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.name)) + " / " +
                 ::testing::PrintToString(std::string(c.path)));
    EXPECT_EQ(forbidden_book_character(c.name, c.path), c.warning);
  }
}

// The check is only right if every name and path it lets through comes back from a
// load exactly as written, and every one it refuses would not.
TEST(ForbiddenBookCharacter, AgreesWithTheLoader) {
  const std::pair<std::string_view, std::string_view> pairs[] = {
      {"書", "C:\\books\\a.exe"},
      {"\"q\"", "p"},
      {" a ", " b "},
      {"#x", "#y"},
      {"", ""},
      {"\u3000卷", "\\\\srv\\share\\b.exe"},
      {"a>b", "p"},
      {"a~b", "p"},
      {"a{b}", "p"},
      {"n", "C:\\PROGRA~1\\a.exe"},
      {"n", "C:\\{x}"},
      {"n", "\"C:\\a.exe\""},
      {"n", "a>b"},
      {"a\nb", "p"},
      {"n", "a\rb"},
      {"caf\xe9", "p"},
      {"n", "/b/\xff.exe"},
  };
  for (const auto& [name, path] : pairs) {
    SCOPED_TRACE(::testing::PrintToString(std::string(name)) + " / " +
                 ::testing::PrintToString(std::string(path)));
    // allowed means no warning was given.
    const bool allowed = !forbidden_book_character(name, path).has_value();
    bool survives = false;
    try {
      // As the loader reads the file: the whole text must be UTF-8 first.
      const std::string line = book_line(name, path);
      // Any ValueError thrown while writing, checking or parsing the line leaves survives false.
      // So does a parse whose two lists differ from the single name and path written.
      utf8::require_valid(line);
      BooksDict books;
      const LoadResult r = parse(line, "", "", books);
      survives = r.book_name_list == std::vector<std::string>{std::string(name)} &&
                 r.book_executable_list == std::vector<std::string>{std::string(path)};
    } catch (const ValueError&) {
    }
    // The check must agree with the loader both ways: nothing it lets through is lost or changed
    // by a load, and nothing it refuses reads back intact.
    EXPECT_EQ(allowed, survives);
  }
}

}  // namespace
}  // namespace tv::core

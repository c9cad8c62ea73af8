// Which lines of config.ini deleting a book removes, and what the console is told.
#include "catalogue/logic/book_lines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tv::catalogue {
namespace {

// One row of the table. what labels the trace, text is the config.ini content, name is the book to
// delete, left is the text that must remain, and reports holds the console lines expected for the
// removed lines, in order.
struct Case {
  const char* what;
  std::string_view text;
  std::string_view name;
  std::string_view left;
  std::vector<std::string> reports;
};

// The rows pin down the matching rule. A line goes when, with leading and trailing blanks ignored
// and no "#" first, it is Add> followed by exactly the name (braced or not), one "~" and a value.
// A removed line keeps its line feed, which therefore appears inside its report. The place
// reported is the zero-based index of the first line equal to the removed one, so two identical
// lines both report 1.
TEST(RemoveBookLines, TableOfFiles) {
  const Case cases[] = {
      {"the book line goes, the others stay in order",
       "# c\nAdd>{A}~{/a}\n\nAdd>{B}~{/b}\nSetToolBarColor>{#000000}",
       "A",
       "# c\n\nAdd>{B}~{/b}\nSetToolBarColor>{#000000}",
       {"[info]刪除: Add>{A}~{/a}\n 在第1行"}},
      {"a comment holding the book line stays",
       "#Add>{A}~{/a}\n# Add>{A}~{/a}\n",
       "A",
       "#Add>{A}~{/a}\n# Add>{A}~{/a}\n",
       {}},
      {"an indented book line goes, and so does one with a trailing blank",
       "  Add>{A}~{/a}\n\tAdd>{A}~{/b}  \nx",
       "A",
       "x",
       {"[info]刪除:   Add>{A}~{/a}\n 在第0行", "[info]刪除: \tAdd>{A}~{/b}  \n 在第1行"}},
      {"an indented comment is no book line", "  #Add>{A}~{/a}\n", "A", "  #Add>{A}~{/a}\n", {}},
      {"names differing in case, or longer, stay",
       "Add>{a}~{/1}\nAdd>{AB}~{/2}\nAdd>{ A}~{/3}\nAdd>{A}~{/4}",
       "A",
       "Add>{a}~{/1}\nAdd>{AB}~{/2}\nAdd>{ A}~{/3}\n",
       {"[info]刪除: Add>{A}~{/4} 在第3行"}},
      {"a value without or with two tildes stays",
       "Add>{A}{/a}\nAdd>{A}~{/a}~{/b}\n",
       "A",
       "Add>{A}{/a}\nAdd>{A}~{/a}~{/b}\n",
       {}},
      {"two identical lines both go and both report the first place",
       "x\nAdd>{A}~{/a}\ny\nAdd>{A}~{/a}\n",
       "A",
       "x\ny\n",
       {"[info]刪除: Add>{A}~{/a}\n 在第1行", "[info]刪除: Add>{A}~{/a}\n 在第1行"}},
      {"the same text without a line end is a different line",
       "Add>{A}~{/a}\nx\nAdd>{A}~{/a}",
       "A",
       "x\n",
       {"[info]刪除: Add>{A}~{/a}\n 在第0行", "[info]刪除: Add>{A}~{/a} 在第2行"}},
      {"a last line without a line end stays so",
       "Add>{A}~{/a}\nAdd>{B}~{/b}",
       "A",
       "Add>{B}~{/b}",
       {"[info]刪除: Add>{A}~{/a}\n 在第0行"}},
      {"braces are not needed, and the directive word may differ after Add",
       "Add>A~/a\nAdd >{A}~{/b}\nAddX>{A}~{/c}\nadd>{A}~{/d}",
       "A",
       "Add >{A}~{/b}\nAddX>{A}~{/c}\nadd>{A}~{/d}",
       {"[info]刪除: Add>A~/a\n 在第0行"}},
      {"a Chinese name with blanks inside is matched exactly",
       "Add>{三 國 志}~{C:\\Program Files\\書.exe}\nAdd>{三國志}~{/x}\n",
       "三 國 志",
       "Add>{三國志}~{/x}\n",
       {"[info]刪除: Add>{三 國 志}~{C:\\Program Files\\書.exe}\n 在第0行"}},
      {"an empty name matches a book line with an empty name only",
       "Add>{}~{/a}\nAdd>{A}~{/b}\n",
       "",
       "Add>{A}~{/b}\n",
       {"[info]刪除: Add>{}~{/a}\n 在第0行"}},
      {"no match leaves the text as it was", "a\n\n  \nb", "A", "a\n\n  \nb", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each removed line is turned into its console text by removal_report. The table thus checks
    // both which lines go and how each removal is reported.
    const BookLinesRemoval result = remove_book_lines(c.text, c.name);
    EXPECT_EQ(result.text, c.left);
    std::vector<std::string> reports;
    for (const auto& line : result.removed)
      reports.push_back(removal_report(line));
    EXPECT_EQ(reports, c.reports);
  }
}

}  // namespace
}  // namespace tv::catalogue

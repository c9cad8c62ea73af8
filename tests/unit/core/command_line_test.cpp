/*
 * Checks parse_command_line against a table of argument lists, each giving the expected outcome
 * kind and, for a run, the three flags. Separate tests check the help text and the usage-error
 * text. The parser returns its outcome instead of exiting, so the exit code and text can be
 * compared directly.
 */
#include "core/logic/command_line.h"

#include <gtest/gtest.h>

namespace tv::core {
namespace {

using Kind = CommandLineOutcome::Kind;

// The flags are compared only when kind is run.
struct Case {
  std::vector<std::string> args;
  Kind kind;
  bool background, no_background, debug_mode;
};

class CommandLine : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLine, ParsesFlagsPrefixesAndErrors) {
  const Case& c = GetParam();
  const CommandLineOutcome out = parse_command_line(c.args);
  EXPECT_EQ(out.kind, c.kind);
  if (c.kind == Kind::run) {
    EXPECT_EQ(out.flags.background, c.background);
    EXPECT_EQ(out.flags.no_background, c.no_background);
    EXPECT_EQ(out.flags.debug_mode, c.debug_mode);
    EXPECT_EQ(out.exit_code, 0);
  }
  // Usage errors carry exit code 2; help and run carry 0.
  EXPECT_EQ(out.exit_code, c.kind == Kind::usage_error ? 2 : 0);
}

// A unique prefix of a long option counts as that option, repeats are allowed and the flags are
// independent; single-dash forms other than -h, other letter case, an =value suffix, extra
// characters and any positional argument are usage errors.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLine,
    ::testing::Values(
        Case{{}, Kind::run, false, false, false},
        Case{{"--background"}, Kind::run, true, false, false},
        Case{{"--no-background"}, Kind::run, false, true, false},
        Case{{"--debug-mode"}, Kind::run, false, false, true},
        Case{{"--back"}, Kind::run, true, false, false},
        Case{{"--b"}, Kind::run, true, false, false}, Case{{"--no"}, Kind::run, false, true, false},
        Case{{"--d"}, Kind::run, false, false, true},
        Case{{"--background", "--no-background", "--background"}, Kind::run, true, true, false},
        Case{{"--debug-mode", "--back", "--no-b"}, Kind::run, true, true, true},
        Case{{"-h"}, Kind::help, false, false, false},
        Case{{"--help"}, Kind::help, false, false, false},
        Case{{"--he"}, Kind::help, false, false, false},
        Case{{"--bogus"}, Kind::usage_error, false, false, false},
        Case{{"book.exe"}, Kind::usage_error, false, false, false},
        Case{{"--background", "stray"}, Kind::usage_error, false, false, false},
        Case{{"--"}, Kind::usage_error, false, false, false},
        Case{{"-"}, Kind::usage_error, false, false, false},
        Case{{"-b"}, Kind::usage_error, false, false, false},
        Case{{"--BACKGROUND"}, Kind::usage_error, false, false, false},
        Case{{"--background=1"}, Kind::usage_error, false, false, false},
        Case{{"--backgroundx"}, Kind::usage_error, false, false, false}));

// Each piece must appear somewhere in the help text; their order is not checked.
TEST(CommandLineText, HelpListsEveryOptionWithItsText) {
  const std::string help = parse_command_line({"--help"}).text;
  for (const char* piece :
       {"範例程式", "--no-background", "啟動時不連帶打開背景程式", "--background",
        "啟動時不繪製圖型界面僅打開背景程式", "--debug-mode", "以DebUG模式啟動", "-h, --help"})
    EXPECT_NE(help.find(piece), std::string::npos) << piece;
}

TEST(CommandLineText, UsageErrorNamesEveryUnrecognisedArgument) {
  const CommandLineOutcome out = parse_command_line({"one", "--background", "--two"});
  EXPECT_EQ(out.kind, Kind::usage_error);
  EXPECT_NE(out.text.find("usage:"), std::string::npos);
  // Both unknown arguments are named in their given order, and the valid --background between them
  // is left out.
  EXPECT_NE(out.text.find("unrecognized arguments: one --two"), std::string::npos) << out.text;
}

TEST(CommandLineText, AmbiguousPrefixIsAUsageError) {
  // "--" followed by nothing names every option.
  const CommandLineOutcome out = parse_command_line({"--"});
  EXPECT_EQ(out.kind, Kind::usage_error);
}

}  // namespace
}  // namespace tv::core

/*
 * Parses the words after the program name against one fixed table of four options, and builds the
 * help text from that same table. find_option looks up each word, either exactly or as a unique
 * prefix of a long name. An ambiguous prefix or --help ends the parse at once, while unknown words
 * are gathered and reported together after the loop. Errors give exit code 2 with the usage line,
 * help gives exit code 0, and otherwise the outcome is run with the flags that were seen.
 */
#include "core/logic/command_line.h"

#include <array>

namespace tv::core {
namespace {

struct OptionSpec {
  const char* long_name;
  const char* short_name;  // or nullptr
  const char* help;
};

constexpr std::array<OptionSpec, 4> options{{
    {"--help", "-h", "顯示此說明並結束"},
    {"--no-background", nullptr, "啟動時不連帶打開背景程式"},
    {"--background", nullptr, "啟動時不繪製圖型界面僅打開背景程式"},
    {"--debug-mode", nullptr, "以DebUG模式啟動"},
}};

std::string usage_line(const std::string& program) {
  return "usage: " + program + " [-h] [--no-background] [--background] [--debug-mode]\n";
}

std::string help_text(const std::string& program) {
  std::string text = usage_line(program) + "\n範例程式\n\noptions:\n";
  for (const auto& o : options) {
    std::string names =
        o.short_name ? std::string(o.short_name) + ", " + o.long_name : std::string(o.long_name);
    text += "  " + names;
    // Pads the names to a column of 20: "-h, --help" (10 characters) gets 10 spaces,
    // "--no-background" (15) gets 5, and names of 20 or more get a single space.
    text += std::string(names.size() < 20 ? 20 - names.size() : 1, ' ');
    text += o.help;
    text += "\n";
  }
  return text;
}

// The option a word names, exactly or as the only long option it is a prefix of.
const OptionSpec* find_option(const std::string& word, std::string& problem) {
  for (const auto& o : options) {
    if (word == o.long_name || (o.short_name && word == o.short_name)) return &o;
  }
  // Only words of three or more characters that begin with "--" and hold no "=" may be shortened,
  // so "--" alone, "-x" or "--debug=1" stays unrecognised.
  if (word.size() < 3 || word.rfind("--", 0) != 0 || word.find('=') != std::string::npos)
    return nullptr;
  std::vector<const OptionSpec*> matches;
  for (const auto& o : options) {
    if (std::string(o.long_name).rfind(word, 0) == 0) matches.push_back(&o);
  }
  if (matches.size() == 1) return matches.front();
  if (matches.size() > 1) {
    problem = "ambiguous option: " + word + " could match";
    for (std::size_t i = 0; i < matches.size(); ++i)
      problem += (i ? ", " : " ") + std::string(matches[i]->long_name);
  }
  return nullptr;
}

}  // namespace

CommandLineOutcome parse_command_line(const std::vector<std::string>& args,
                                      const std::string& program) {
  CommandLineOutcome out;
  std::vector<std::string> unrecognised;
  for (const auto& word : args) {
    std::string problem;
    const OptionSpec* option = find_option(word, problem);
    if (!problem.empty()) {
      out.kind = CommandLineOutcome::Kind::usage_error;
      out.text = usage_line(program) + program + ": error: " + problem + "\n";
      out.exit_code = 2;
      return out;
    }
    // Unknown words do not stop the loop, so a --help or ambiguous prefix later on the line still
    // decides the outcome over them.
    if (!option) {
      unrecognised.push_back(word);
      continue;
    }
    const std::string name = option->long_name;
    if (name == "--help") {
      // Help wins at the point where it stands, as the usual parsers do.
      out.kind = CommandLineOutcome::Kind::help;
      out.text = help_text(program);
      out.exit_code = 0;
      return out;
    }
    // Both --background and --no-background may end up set, since nothing here rejects the pair.
    if (name == "--background") out.flags.background = true;
    if (name == "--no-background") out.flags.no_background = true;
    if (name == "--debug-mode") out.flags.debug_mode = true;
  }
  if (!unrecognised.empty()) {
    out.kind = CommandLineOutcome::Kind::usage_error;
    out.text = usage_line(program) + program + ": error: unrecognized arguments:";
    for (const auto& w : unrecognised)
      out.text += " " + w;
    out.text += "\n";
    out.exit_code = 2;
  }
  return out;
}

}  // namespace tv::core

// Turns the data text of the pictures into a C++ source that defines
// tv::core::embedded_asset_data(). The text is written as a char array: one
// string literal of this size is beyond what some compilers accept.
//   embed_text INPUT OUTPUT
// The text gets one more line feed at its end, as the extractor expects.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: embed_text INPUT OUTPUT\n";
    return 2;
  }
  // Text mode: a data text written with CR LF line ends reads back with "\n".
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "embed_text: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  text += '\n';

  std::string source =
      "// Generated from the pictures in resources/assets by embed_text. Do not edit.\n"
      "#include \"core/logic/embedded_assets.h\"\n\n"
      "namespace tv::core {\nnamespace {\n\n"
      "constexpr char kData[] = {\n";
  source.reserve(source.size() + text.size() * 4 + 256);
  char number[8];
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::snprintf(number, sizeof number, "%u,", static_cast<unsigned char>(text[i]));
    source += number;
    if (i % 32 == 31) source += '\n';
  }
  source +=
      "\n};\n\n}  // namespace\n\n"
      "std::string_view embedded_asset_data() { return {kData, sizeof kData}; }\n\n"
      "}  // namespace tv::core\n";

  // Written beside the target and renamed, so a failed run leaves no half source.
  const std::filesystem::path output = argv[2];
  const std::filesystem::path temp = output.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << source;
    out.close();
    if (!out) {
      std::cerr << "embed_text: cannot write " << temp << "\n";
      return 1;
    }
  }
  std::filesystem::rename(temp, output);
  return 0;
}

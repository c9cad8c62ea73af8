// The developer's converter between a folder of pictures and the data text that
// the executable carries. Run in the folder that holds "assets":
//   asset_converter convert   writes build/data.txt from the folder assets
//   asset_converter base64    prints build/data.txt once more as base64
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "core/logic/base64_assets_data.h"

namespace fs = std::filesystem;

namespace {

void auto_convert() {
  const std::string text = tv::core::convert_folder("assets");
  fs::create_directories("build");
  // Text mode on purpose: the file has the platform's line ends.
  std::ofstream file("build/data.txt", std::ios::trunc);
  file << text;
  file.close();
  if (!file) throw tv::IoError("writing 'build/data.txt' failed");
  std::cout << "[資源轉換器]所有資源已轉換成base64資料。\n";
}

void get_data_base64() {
  std::ifstream file("build/data.txt", std::ios::binary);
  if (!file) throw tv::FileNotFoundError("[Errno 2] No such file or directory: 'build/data.txt'");
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::cout << "data_base64 = " << tv::core::encode_base64(bytes) << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view command = argc == 2 ? argv[1] : "";
  try {
    if (command == "convert") {
      auto_convert();
    } else if (command == "base64") {
      get_data_base64();
    } else {
      std::cerr << "usage: asset_converter convert|base64\n";
      return 2;
    }
  } catch (const std::exception& e) {
    std::cerr << "asset_converter: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

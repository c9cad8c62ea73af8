#include "core/logic/base64_assets_data.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <vector>

#include "base/diagnostics.h"
#include "base/errors.h"
#include "base/file_io.h"

namespace fs = std::filesystem;

namespace tv::core {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kNotBase64 = -1;

constexpr std::array<int, 256> make_decode_table() {
  std::array<int, 256> table{};
  table.fill(kNotBase64);
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
  }
  return table;
}
constexpr std::array<int, 256> kDecodeTable = make_decode_table();

// The character classes of the picture line, ASCII only: the data text is ASCII
// and a stem with any other character must not match.
bool is_ascii_alnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool is_stem_char(char c) { return is_ascii_alnum(c) || c == '_'; }

// A file name split the way the converter has always split it: the extension runs
// from the last "." on, but dots that only lead the name (".hidden") start no
// extension. The extension is returned without its dot.
std::pair<std::string, std::string> split_file_name(const std::string& name) {
  const auto dot = name.rfind('.');
  if (dot == std::string::npos) return {name, ""};
  const bool only_dots_before = name.find_first_not_of('.') >= dot;
  if (only_dots_before) return {name, ""};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

void convert_into(const fs::path& folder, std::string& text) {
  std::vector<fs::path> files;
  std::vector<fs::path> folders;
  for (const auto& entry : fs::directory_iterator(folder)) {
    // Links to folders are listed but not followed, so a link cannot make the walk
    // go round in a circle.
    if (entry.is_directory()) {
      if (!entry.is_symlink()) folders.push_back(entry.path());
    } else {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  std::sort(folders.begin(), folders.end());
  for (const auto& path : files) {
    const auto [stem, extension] = split_file_name(file::u8(path.filename()));
    text += format_asset_line(stem, extension, file::read_all(path));
    text += '\n';
  }
  for (const auto& sub : folders)
    convert_into(sub, text);
}

}  // namespace

std::string encode_base64(std::string_view bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const unsigned group = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    text += kAlphabet[(group >> 6) & 63];
    text += kAlphabet[group & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    unsigned group = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    text += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
    text += '=';
  }
  return text;
}

std::string decode_base64(std::string_view text) {
  if (text.size() % 4 != 0) {
    throw ValueError("Invalid base64-encoded string: length " + std::to_string(text.size()) +
                     " is not a multiple of 4");
  }
  // Up to two "=" close the text; one anywhere else is caught below as a character
  // outside the alphabet.
  std::size_t padding = 0;
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  const std::size_t data_chars = text.size() - padding;

  std::string bytes;
  bytes.reserve(text.size() / 4 * 3);
  unsigned group = 0;
  int bits = 0;
  for (std::size_t i = 0; i < data_chars; ++i) {
    const int value = kDecodeTable[static_cast<unsigned char>(text[i])];
    if (value == kNotBase64) {
      throw ValueError("Invalid base64-encoded string: character " + std::to_string(i) +
                       (text[i] == '=' ? " is padding before the end" : " is not base64"));
    }
    group = (group << 6) | static_cast<unsigned>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>((group >> bits) & 0xFF);
    }
  }
  return bytes;
}

std::optional<AssetLine> match_asset_line(std::string_view line) {
  // The stem and the extension are both made of stem characters, so the name ends
  // where the first other character stands; the separating "_" is the last one in
  // the name, because the extension holds none.
  std::size_t name_end = 0;
  while (name_end < line.size() && is_stem_char(line[name_end]))
    ++name_end;
  const std::string_view name = line.substr(0, name_end);
  const auto separator = name.rfind('_');
  if (separator == std::string_view::npos || separator == 0 || separator + 1 == name.size()) {
    return std::nullopt;
  }

  constexpr std::string_view kEquals = " = \"";
  if (line.substr(name_end, kEquals.size()) != kEquals) return std::nullopt;
  const std::size_t image_start = name_end + kEquals.size();
  const auto closing_quote = line.find('"', image_start);
  if (closing_quote == std::string_view::npos) return std::nullopt;

  return AssetLine{std::string(name.substr(0, separator)), std::string(name.substr(separator + 1)),
                   std::string(line.substr(image_start, closing_quote - image_start))};
}

std::string format_asset_line(std::string_view stem, std::string_view extension,
                              std::string_view bytes) {
  std::string line;
  line.reserve(stem.size() + extension.size() + 6 + (bytes.size() + 2) / 3 * 4);
  line.append(stem).append("_");
  // A dot cannot stand in an extension of the data text.
  for (char c : extension) {
    if (c != '.') line += c;
  }
  line.append(" = \"").append(encode_base64(bytes)).append("\"");
  return line;
}

void extract(std::string_view data, const fs::path& working_dir, std::ostream& out) {
  const fs::path folder = working_dir / "assets";
  std::error_code ec;
  fs::create_directories(folder, ec);
  // In the form of every other file error, naming the folder.
  if (ec) throw IoError(file::errno_text(ec.value(), folder));

  std::size_t start = 0;
  for (auto end = data.find('\n'); end != std::string_view::npos;
       start = end + 1, end = data.find('\n', start)) {
    const std::string_view line = data.substr(start, end - start);
    diag::line(out, "[資源解碼器]解析格式中...");
    const auto asset = match_asset_line(line);
    if (!asset) {
      diag::line(out, "無法解析該資訊格式！");
      continue;
    }
    diag::line(out, "[資源解碼器] 資源 " + asset->stem + " 解析完成! 正在解碼base64...");
    const std::string bytes = decode_base64(asset->encoded_image);
    const std::string file_name = asset->stem + "." + asset->extension;
    // All or nothing: a full disk must not leave a cut picture that every later
    // start would fail on.
    file::write_atomically(folder / file_name, bytes);
    diag::line(out, file_name + " 解壓完成!");
  }
  diag::line(out, "[資源解碼器]所有檔案已解碼並儲存至工具根目錄的assets檔案夾!");
}

std::string convert_folder(const fs::path& assets_dir) {
  std::string text;
  if (fs::is_directory(assets_dir)) convert_into(assets_dir, text);
  return text;
}

}  // namespace tv::core

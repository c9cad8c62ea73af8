#pragma once
// The pictures the tool carries, as one text with one base64 line per picture:
//   <stem>_<extension> = "<base64 of the file's bytes>"
// The extractor writes them into the folder "assets" of the tool folder, where the
// asset table finds them; the converter (a build-time tool) writes the text from a
// folder of pictures. Both directions live here so they cannot drift apart.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace tv::core {

// Standard base64 (RFC 4648 alphabet, "=" padding, no line breaks).
std::string encode_base64(std::string_view bytes);

// Throws tv::ValueError when `text` is not base64 in that form: a length that is
// not a multiple of four, a character outside the alphabet, or "=" anywhere but in
// the last two places. Bits left over in the last character are ignored.
std::string decode_base64(std::string_view text);

// One picture line of the data text, split into its parts.
struct AssetLine {
  std::string stem;           // file name without extension, e.g. "IMG_0228"
  std::string extension;      // without the dot, e.g. "JPG"
  std::string encoded_image;  // the base64 text between the quotes
};

// Matches `line` from its first character: a stem of ASCII letters, digits and "_"
// taking as much as it can, "_", an extension of ASCII letters and digits,
// ` = "`, the base64 text up to the first following '"', and that '"'. Text after
// the closing quote is allowed. No value when the line does not have that form.
std::optional<AssetLine> match_asset_line(std::string_view line);

// The line the converter writes for a file (without its line feed).
std::string format_asset_line(std::string_view stem, std::string_view extension,
                              std::string_view bytes);

// Writes every picture of `data` into working_dir/"assets" (created when missing;
// other files there are left alone) and reports each step on `out`. Only lines
// ended by a line feed are read. A line that does not match is reported and
// skipped; a base64 text that does not decode or a file that cannot be written
// ends the extraction with the error, keeping the files written before.
void extract(std::string_view data, const std::filesystem::path& working_dir, std::ostream& out);

// extract() of the data built into the executable, into the current working
// directory, reporting on standard output.
void auto_extract();

// The data text of the files under `assets_dir`: the folder's files first, then
// each sub-folder the same way (top-down). Within a folder, files and sub-folders
// are taken in name order so that a build gives the same text on every machine.
// Each line is followed by "\n". A missing folder gives the empty text.
std::string convert_folder(const std::filesystem::path& assets_dir);

}  // namespace tv::core

#pragma once
// The text a new config.ini starts with: a short guide for people who edit the file
// by hand. Every line is a comment or empty, so a file holding only this text loads
// like an empty file.
#include <string_view>

namespace tv::core {

// 18 lines, each ending with "\n" (the last one too); written with CR LF on disk.
extern const std::string_view data;

}  // namespace tv::core

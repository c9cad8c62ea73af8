#pragma once
// config.ini on disk. Store owns the path; every rewrite is all or nothing
// (file::write_atomically), so a failure half-way leaves the old file whole.
//
// Text model: read() gives the file's text with every line end (CR LF, LF, CR) turned
// into "\n"; write() turns every line end into CR LF. The text functions of
// config_format work on the "\n" form.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/books_dict.h"
#include "base/file_io.h"
#include "core/logic/config_format.h"

namespace tv::core {

// Injected so a test can fail after some bytes and see that the old file stays whole.
using file::ByteWriter;
using file::write_all_bytes;

class Store {
 public:
  explicit Store(std::filesystem::path path, ByteWriter writer = write_all_bytes);

  const std::filesystem::path& path() const { return path_; }

  bool exists() const;

  // The whole text, line ends as "\n". Throws tv::FileNotFoundError when the file is
  // missing, tv::EncodingError when it is not UTF-8, tv::IoError for other failures.
  std::string read() const;

  // Replaces the file's content by `text` (line ends as CR LF), all or nothing.
  // Throws tv::IoError; the old file is then unchanged and no temporary file is left.
  void write(std::string_view text);

  // Writes the template when the file is missing; leaves an existing file alone.
  void create_from_template();

  // Deletes the file. tv::FileNotFoundError when it is missing, tv::IoError otherwise.
  void remove();

 private:
  std::filesystem::path path_;
  ByteWriter writer_;
};

// --- the operations the tool performs on the file ---------------------------

// One load: the template first when the file is missing, then the parse of its text
// (see core::parse for what it returns and what it does to `books_dict`).
LoadResult load(Store& store, std::string background_color, std::string tool_bar_color,
                BooksDict& books_dict);

// Appends `line` as the new last line. The file must exist: tv::FileNotFoundError when
// it is missing, and nothing is written.
void append(Store& store, std::string_view line);

// Appends the book line for `name` and `path`, writing the template first when the
// file is missing. Throws tv::ValueError (with the warning text) and writes nothing
// when the name or path holds a character the line cannot carry through a load.
void add_book(Store& store, std::string_view name, std::string_view path);

// Removes every line whose stripped text starts with `prefix`; returns the removed
// lines as read (each with "\n" when it had a line end). The file must exist.
std::vector<std::string> delete_matching(Store& store, std::string_view prefix);

// Deletes the file and writes the template again. A missing file fails with
// tv::FileNotFoundError and is left missing.
void clean(Store& store);

}  // namespace tv::core

/*
 * Holds the path of config.ini and moves its text between the disk and the "\n" form used by
 * config_format. read checks UTF-8 and normalises line ends. write refuses text that is not UTF-8
 * and writes CR LF through the injected writer. The free operations combine these calls, writing
 * the template first where the file may be missing.
 */
#include "core/logic/config_store.h"

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

#include "base/errors.h"
#include "base/utf8.h"
#include "core/logic/config_template.h"

namespace tv::core {

namespace fs = std::filesystem;

Store::Store(fs::path path, ByteWriter writer)
    : path_(std::move(path)), writer_(std::move(writer)) {}

bool Store::exists() const {
  std::error_code ec;
  // The error_code overload turns a failed check into false instead of an exception.
  return fs::exists(path_, ec);
}

std::string Store::read() const {
  const std::string bytes = file::read_all(path_);
  // Validated on the raw bytes, before any line end is changed.
  utf8::require_valid(bytes, file::u8(path_));
  return normalize_line_ends(bytes);
}

void Store::write(std::string_view text) {
  // The file must stay readable: a byte that is no UTF-8 character would make every
  // later load fail, so no writer may put one there.
  if (const auto fault = utf8::find_fault(text)) {
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02x", static_cast<unsigned char>(text[fault->position]));
    throw EncodingError(std::string("'utf-8' codec can't encode byte ") + byte + " in position " +
                        std::to_string(fault->position) + ": not a character ('" + file::u8(path_) +
                        "')");
  }
  file::write_atomically(path_, to_crlf(text), writer_);
}

void Store::create_from_template() {
  if (!exists()) write(data);
}

void Store::remove() {
  std::error_code ec;
  if (fs::remove(path_, ec)) return;
  // fs::remove gives false with no error when the file is missing, and that case is passed on as
  // ENOENT.
  file::throw_errno(ec ? ec.value() : ENOENT, path_);
}

// --- the operations the tool performs on the file ---------------------------

LoadResult load(Store& store, std::string background_color, std::string tool_bar_color,
                BooksDict& books_dict) {
  store.create_from_template();
  return parse(store.read(), std::move(background_color), std::move(tool_bar_color), books_dict);
}

void append(Store& store, std::string_view line) { store.write(append_line(store.read(), line)); }

void add_book(Store& store, std::string_view name, std::string_view path) {
  // Checked before the template is written, so a rejected book leaves a missing file missing.
  if (auto warning = forbidden_book_character(name, path)) throw ValueError(*warning);
  store.create_from_template();
  append(store, book_line(name, path));
}

std::vector<std::string> delete_matching(Store& store, std::string_view prefix) {
  DeleteResult result = delete_prefixed(store.read(), prefix);
  // Written even when no line matched, which still turns every line end on disk into CR LF.
  store.write(result.text);
  return std::move(result.removed_lines);
}

void clean(Store& store) {
  store.remove();
  store.create_from_template();
}

}  // namespace tv::core

/*
 * Turns UTF-8 text into the system's text encoding and writes the error log with it. encode_text
 * first checks that the bytes are valid UTF-8. It then passes them through unchanged for a UTF-8
 * name, or else converts them with iconv, or on Windows through UTF-16 into the code page. Each
 * failure goes through cannot_encode, which names the encoding and the first character or byte at
 * fault, with its position counted in characters. write_error_log creates the folder, then chains
 * with_crlf, encode_text and an atomic write.
 */
#include "catalogue/logic/cache_log.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <system_error>

#include "base/errors.h"
#include "base/file_io.h"
#include "base/utf8.h"
#include "catalogue/logic/cache_copy.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#endif

namespace tv::catalogue {

namespace fs = std::filesystem;

namespace {

// Counts each byte below `pos` for which utf8::starts_code_point holds, so continuation bytes add
// nothing; for "aé" and pos 3, bytes 0 and 1 start code points and the count is 2. A pos past the
// end counts the whole text.
std::size_t characters_before(std::string_view text, std::size_t pos) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < pos && i < text.size(); ++i) {
    if (utf8::starts_code_point(text[i])) ++count;
  }
  return count;
}

// When decode_at finds no character at `pos` (length 0), the single byte is shown in hex with
// decode_at's fault text, or "invalid byte" when it gives none. Otherwise the whole character is
// quoted. Either way the position is in characters, not bytes.
[[noreturn]] void cannot_encode(std::string_view text, std::size_t pos,
                                const std::string& encoding) {
  const std::string where = " in position " + std::to_string(characters_before(text, pos));
  const utf8::Decoded decoded = utf8::decode_at(text, pos);
  if (decoded.length == 0) {
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02x", static_cast<unsigned char>(text[pos]));
    throw EncodingError("'" + encoding + "' codec can't encode byte " + byte + where + ": " +
                        (decoded.fault ? decoded.fault : "invalid byte"));
  }
  throw EncodingError("'" + encoding + "' codec can't encode character '" +
                      std::string(text.substr(pos, decoded.length)) + "'" + where);
}

// Runs before any conversion, so bytes that are no UTF-8 are reported in the same form for every
// encoding, including a UTF-8 name that skips conversion.
void require_utf8(std::string_view text, const std::string& encoding) {
  if (const std::optional<utf8::Fault> fault = utf8::find_fault(text))
    cannot_encode(text, fault->position, encoding);
}

// Takes `name` by value to upper-case its ASCII letters in place, so "utf-8", "Utf8" and "cp65001"
// match, while a spelling such as "UTF_8" goes on to convert.
bool is_utf8_name(std::string name) {
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name == "UTF-8" || name == "UTF8" || name == "CP65001";
}

#ifndef _WIN32

// Owns one iconv descriptor from UTF-8 to `encoding`; iconv_open reports failure as (iconv_t)-1,
// which ok() tests and the destructor does not close.
class Converter {
 public:
  explicit Converter(const std::string& encoding) : cd_(::iconv_open(encoding.c_str(), "UTF-8")) {}
  ~Converter() {
    if (ok()) ::iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1)); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

// Starts with four output bytes per input byte plus 16 and doubles the buffer on E2BIG. On any
// other failure `in` has stopped at the first unconverted byte, and its offset goes to
// cannot_encode.
std::string convert(std::string_view text, const std::string& encoding) {
  Converter converter(encoding);
  if (!converter.ok()) throw EncodingError("unknown encoding: '" + encoding + "'");
  std::string out(text.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  std::size_t used = 0;
  // The last round (no input) ends a stateful encoding's shift sequence.
  for (bool flushing = false;;) {
    char* put = out.data() + used;
    std::size_t out_left = out.size() - used;
    const std::size_t result = flushing
                                   ? ::iconv(converter.get(), nullptr, nullptr, &put, &out_left)
                                   : ::iconv(converter.get(), &in, &in_left, &put, &out_left);
    // Taken before the error check, because iconv advances `put` and `out_left` past what it did
    // convert even when it then fails, so that output is kept.
    used = out.size() - out_left;
    if (result == static_cast<std::size_t>(-1)) {
      if (errno == E2BIG) {
        // Resizing may move the buffer, which is why `put` is rebuilt from out.data() at the top
        // of every round.
        out.resize(out.size() * 2);
        continue;
      }
      cannot_encode(text, static_cast<std::size_t>(in - text.data()), encoding);
    }
    if (flushing) break;
    // The flush round starts only once all input is consumed and ends the loop itself; an E2BIG
    // during it repeats the flush with a larger buffer.
    if (in_left == 0) flushing = true;
  }
  out.resize(used);
  return out;
}

#else

std::wstring widen(std::string_view text) {
  if (text.empty()) return {};
  // The first call, with no buffer, gives the length in wide characters; the second fills the
  // string.
  const int size = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                         static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                        wide.data(), size);
  return wide;
}

// False when a character had no place in the code page (it would become '?').
bool narrow(UINT code_page, const std::wstring& wide, std::string& out) {
  if (wide.empty()) return true;
  BOOL used_default = FALSE;
  // WC_NO_BEST_FIT_CHARS stops a character from being mapped to a look-alike, so a character the
  // page lacks shows up in used_default instead of as a changed path.
  const int size =
      ::WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, wide.data(),
                            static_cast<int>(wide.size()), nullptr, 0, nullptr, &used_default);
  if (size <= 0 || used_default) return false;
  out.assign(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                        out.data(), size, nullptr, &used_default);
  return !used_default;
}

// The code page of a name as system_text_encoding gives it ("cp950"), when the system
// has that code page.
std::optional<UINT> code_page_of(const std::string& encoding) {
  // Accepts "cp" in either case per letter followed by one to five digits (3 to 7 characters), so
  // stoul always gets a short, non-empty number; "cp950" gives 950.
  if (encoding.size() < 3 || encoding.size() > 7 || (encoding[0] != 'c' && encoding[0] != 'C') ||
      (encoding[1] != 'p' && encoding[1] != 'P') ||
      encoding.find_first_not_of("0123456789", 2) != std::string::npos)
    return std::nullopt;
  const UINT code_page = static_cast<UINT>(std::stoul(encoding.substr(2)));
  if (!::IsValidCodePage(code_page)) return std::nullopt;
  return code_page;
}

// Converts the whole text at once. Only when that fails does it go character by character, with
// lengths from decode_at, to find and report the first one the code page lacks.
std::string convert(std::string_view text, const std::string& encoding) {
  const std::optional<UINT> found = code_page_of(encoding);
  if (!found) throw EncodingError("unknown encoding: '" + encoding + "'");
  const UINT code_page = *found;
  std::string out;
  if (narrow(code_page, widen(text), out)) return out;
  // Found again character by character, to say which one it was.
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = utf8::decode_at(text, pos).length;
    std::string one;
    if (!narrow(code_page, widen(text.substr(pos, length)), one))
      cannot_encode(text, pos, encoding);
    pos += length;
  }
  // Reached only when every character converts alone but the whole text did not; the error then
  // names no character.
  throw EncodingError("'" + encoding + "' codec can't encode the text");
}

#endif

}  // namespace

// On Windows the ANSI code page as "cp<N>", the form code_page_of reads. Elsewhere the CODESET of
// the locale the environment selects, read through a separate locale_t so the process locale stays
// as it is. No locale, an empty codeset or ASCII ("ANSI_X3.4-1968") give "UTF-8".
std::string system_text_encoding() {
#ifdef _WIN32
  return "cp" + std::to_string(::GetACP());
#else
  const locale_t locale = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return "UTF-8";
  // Copied into a std::string before freelocale, since the text nl_langinfo_l returns belongs to
  // that locale.
  const std::string codeset = ::nl_langinfo_l(CODESET, locale);
  ::freelocale(locale);
  if (codeset.empty() || codeset == "ANSI_X3.4-1968") return "UTF-8";
  return codeset;
#endif
}

std::string encode_text(std::string_view utf8_text, const std::string& encoding) {
  require_utf8(utf8_text, encoding);
  if (is_utf8_name(encoding)) return std::string(utf8_text);
  return convert(utf8_text, encoding);
}

std::string with_crlf(std::string_view text) {
  std::string out;
  // Reserves one extra byte per 16 bytes of text; more line breaks than that only make the string
  // grow.
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

void write_error_log(const fs::path& log_file, std::string_view error_log,
                     const std::string& encoding) {
  // The folder first, as the run makes it before it writes the log: a log the code
  // page cannot hold then fails with the folder there (and any earlier log whole).
  const fs::path folder = log_file.parent_path();
  // A bare file name has an empty parent and needs no folder.
  if (!folder.empty()) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) throw IoError(error_text(error, folder));
  }
  // The whole log is encoded before write_atomically is called, so an encoding error leaves an
  // earlier log as it was.
  file::write_atomically(log_file, encode_text(with_crlf(error_log), encoding));
}

}  // namespace tv::catalogue

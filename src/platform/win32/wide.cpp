/*
 * Converts between UTF-8 and UTF-16 and turns system error codes into text. Each conversion first
 * asks the API for the length with no buffer, then fills a string of exactly that size. widen
 * throws on invalid UTF-8, while narrow yields empty text instead.
 */
#include "platform/win32/wide.h"

#include "base/errors.h"

namespace tv::platform::win32 {

std::wstring widen(std::string_view utf8) {
  // A zero size makes the API fail, so empty text returns here before it would be taken for an
  // encoding error.
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int length =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (length <= 0) throw EncodingError("text is not UTF-8: " + std::string(utf8));
  std::wstring out(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, out.data(), length);
  return out;
}

std::string narrow(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int size = static_cast<int>(utf16.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string out(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, out.data(), length, nullptr, nullptr);
  return out;
}

std::string error_text(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = length && buffer ? std::wstring(buffer, length) : std::wstring();
  if (buffer) LocalFree(buffer);
  // System messages end with a line break, which is cut so the text can sit inside a longer line.
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
    text.pop_back();
  // A code the system has no text for, such as 12345, gives "error 12345".
  if (text.empty()) return "error " + std::to_string(code);
  return narrow(text);
}

}  // namespace tv::platform::win32

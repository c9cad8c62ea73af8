// config.ini as a user may have edited it: any bytes. A malformed line or a text that
// is not UTF-8 is a ValueError; anything else leaving the parser is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/books_dict.h"
#include "base/errors.h"
#include "core/logic/config_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  tv::BooksDict books;
  try {
    const tv::core::LoadResult result = tv::core::parse(text, "#ffffff", "#000000", books);
    // The catalogue lists go index for index.
    if (result.book_name_list.size() != result.book_executable_list.size()) std::abort();
  } catch (const tv::ValueError&) {
  }
  return 0;
}

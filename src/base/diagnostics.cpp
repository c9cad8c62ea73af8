#include "base/diagnostics.h"

#include <iostream>
#include <mutex>
#include <string>

namespace tv::diag {
namespace {

// Standard output is one stream for the whole process; tests point std::cout at a
// string buffer, which is no safer from two threads than the stream itself.
std::mutex output_mutex;

void write_whole(std::ostream& out, std::string_view bytes) {
  const std::lock_guard lock(output_mutex);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.flush();
}

std::string with_tag(std::string_view tag, std::string_view text) {
  std::string whole;
  whole.reserve(tag.size() + text.size());
  whole.append(tag).append(text);
  return whole;
}

}  // namespace

void line(std::string_view text) { line(std::cout, text); }

void info(std::string_view text) { line(with_tag("[info]", text)); }

void error(std::string_view text) { line(with_tag("[err]", text)); }

void line(std::ostream& out, std::string_view text) {
  std::string whole;
  whole.reserve(text.size() + 1);
  whole.append(text) += '\n';
  write_whole(out, whole);
}

void lines(std::ostream& out, std::string_view whole_lines) { write_whole(out, whole_lines); }

}  // namespace tv::diag

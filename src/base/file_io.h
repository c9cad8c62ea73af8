#pragma once
// Files as the tool reads and writes them: whole, with errors that say which file and
// why in one form ("[Errno 2] No such file or directory: 'path'"), and rewrites that
// are all or nothing. config.ini, the pictures, the start-at-login entry and the cache
// log all go through here.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tv::file {

// A path as UTF-8 text, and back (the tool's texts are UTF-8 on every platform).
std::string u8(const std::filesystem::path& path);
std::filesystem::path from_u8(std::string_view utf8_path);

// "[Errno N] <the system's text>: '<path>'".
std::string errno_text(int error, const std::filesystem::path& path);
// tv::FileNotFoundError for ENOENT, tv::IoError for everything else.
[[noreturn]] void throw_errno(int error, const std::filesystem::path& path);

// The file's bytes, unchanged. Throws as throw_errno does.
std::string read_all(const std::filesystem::path& path);

// Writes all of `bytes` to the open file descriptor `fd`, or throws tv::IoError.
// Injected so a test can fail after some bytes and see that the old file stays whole.
using ByteWriter = std::function<void(int fd, std::string_view bytes)>;
void write_all_bytes(int fd, std::string_view bytes);

// Replaces the file at `path` by `bytes`, all or nothing: the bytes go to a temporary
// file in the same folder, which is synced and then renamed over `path`. On failure
// the old file (or its absence) is unchanged, no temporary file is left, and the
// tv::IoError names `path` (also when its folder is missing: a write never reports a
// missing file). An existing file's permission bits are kept.
// A symbolic link stays: the file it names is replaced, beside itself. A file the
// user cannot write, or made read-only, is not replaced: permission denied, naming
// `path`. When the folder takes no new file, the error says so and names the folder.
void write_atomically(const std::filesystem::path& path, std::string_view bytes,
                      const ByteWriter& writer = write_all_bytes);
// The start of that last error's text, before the errno text naming the folder.
inline constexpr std::string_view kFolderTakesNoNewFile = "無法在資料夾中建立新檔案 ";

// Whether `name` is the name write_atomically gives its temporary files for a target
// named `target_name` (".<target>.<pid>.<n>.<attempt>.tmp").
bool is_temporary_name_for(std::string_view name, std::string_view target_name);

// Deletes the temporary files that rewrites of `target` killed midway left beside it;
// returns how many went. Only for a file that no other process writes meanwhile.
// Failures are skipped: a leftover that stays harms nothing but space.
int remove_leftover_temporaries(const std::filesystem::path& target);

// A fresh name beside `file` for a temporary file of the same form, for a caller that
// puts a new file in place of `file` itself; `attempt` counts the names found taken
// before. A name too long to take the additions is cut, so that only is_temporary_name
// knows the result for such a file.
std::filesystem::path temporary_path_for(const std::filesystem::path& file, unsigned attempt);

// Whether `name` has the form of those temporary names, whatever their target.
bool is_temporary_name(std::string_view name);

}  // namespace tv::file

/*
 * Loads the image library's module at run time and passes decode, format and policy queries to it
 * through plain C function pointers. module() loads it once per process, and every entry point
 * calls it first. A load failure becomes a PictureError in decode, false in reads and no value in
 * format_of. A decode asks the module for a handle, sizes the pixel buffer, exports the pixels
 * into it and releases the handle.
 */
#include "imaging/image_library.h"

#include <dlfcn.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <vector>

#include "base/memory.h"
#include "imaging/magick/module_abi.h"

namespace tv::imaging::library {
namespace {

namespace fs = std::filesystem;

constexpr const char* kModuleName = "tomevault_magick.so";

struct Module {
  TvMagickDecode decode = nullptr;
  TvMagickExport export_pixels = nullptr;
  TvMagickRelease release = nullptr;
  TvMagickReads reads = nullptr;
  TvMagickFormatOf format_of = nullptr;
  TvMagickRemoveFiles remove_files = nullptr;
  // Empty only when all six functions were resolved, so callers test this before using any
  // pointer.
  std::string failure;  // why it could not be loaded, or empty
};

// Set by module() once a load has run, whether it worked or not; remove_files reads it so that it
// never starts a load itself.
std::atomic<const Module*> loaded{nullptr};

fs::path program_folder() {
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  // An empty path makes module_candidates skip the program's folder.
  return ec ? fs::path() : program.parent_path();
}

// Beside the program first, then in the folder it was built in (a program copied
// into a tool folder of its own, as the tests and the run script do).
std::vector<fs::path> module_candidates() {
  std::vector<fs::path> candidates;
  if (const fs::path folder = program_folder(); !folder.empty())
    candidates.push_back(folder / kModuleName);
  candidates.push_back(fs::path(TOMEVAULT_MODULE_DIR) / kModuleName);
  return candidates;
}

template <class F>
bool resolve(void* handle, const char* name, F& function) {
  // A symbol the module lacks gives a null pointer and false.
  function = reinterpret_cast<F>(dlsym(handle, name));
  return function != nullptr;
}

Module load() {
  Module module;
  std::string tried;
  for (const fs::path& candidate : module_candidates()) {
    std::error_code ec;
    // A missing candidate is only noted for the message: two missing ones read "a, b".
    if (!fs::exists(candidate, ec)) {
      tried += (tried.empty() ? "" : ", ") + candidate.string();
      continue;
    }
    // The first candidate that exists decides: a failed dlopen or missing symbol ends the search
    // without trying the next one.
    void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      module.failure = std::string("cannot load the image library: ") + dlerror();
      return module;
    }
    if (!resolve(handle, "tv_magick_decode", module.decode) ||
        !resolve(handle, "tv_magick_export", module.export_pixels) ||
        !resolve(handle, "tv_magick_release", module.release) ||
        !resolve(handle, "tv_magick_reads", module.reads) ||
        !resolve(handle, "tv_magick_format_of", module.format_of) ||
        !resolve(handle, "tv_magick_remove_files", module.remove_files)) {
      module.failure = "the image library's module " + candidate.string() + " is incomplete";
      return module;
    }
    return module;
  }
  module.failure = "the image library's module is missing (looked for " + tried + ")";
  return module;
}

const Module& module() {
  static std::once_flag once;
  static Module the_module;
  // Concurrent first callers wait for the one load; `loaded` is published only after the_module
  // holds its result.
  std::call_once(once, [] {
    the_module = load();
    loaded = &the_module;
  });
  return the_module;
}

// An error buffer the module left empty gives a generic reason.
std::string reason(const char* error) { return *error ? error : "unknown image library error"; }

}  // namespace

Decoded decode(std::string_view bytes, const std::string& coder, const std::string& shown_path,
               DrawSize largest) {
  const Module& m = module();
  const std::string prefix = "cannot decode picture '" + shown_path + "': ";
  if (!m.failure.empty()) throw PictureError(prefix + m.failure);
  char error[1024] = "";
  int width = 0, height = 0, whole = 1;
  void* picture = m.decode(bytes.data(), bytes.size(), coder.c_str(), largest.width, largest.height,
                           &width, &height, &whole, error, sizeof error);
  if (!picture) throw PictureError(prefix + reason(error));
  Decoded decoded;
  decoded.whole = whole != 0;
  decoded.pixels.width = width;
  decoded.pixels.height = height;
  try {
    // Computed in size_t so a large picture cannot overflow int: 640 x 480 gives 1,228,800 bytes.
    // If sizing throws, the handle is released before the exception goes on.
    size_for_filling(decoded.pixels.data, static_cast<std::size_t>(width) * height * 4);
  } catch (...) {
    m.release(picture);
    throw;
  }
  const int failed = m.export_pixels(picture, decoded.pixels.data.data(), error, sizeof error);
  m.release(picture);
  // Unlike the decode failure above, this message carries no path prefix.
  if (failed) throw PictureError(reason(error));
  return decoded;
}

bool reads(const std::string& coder) {
  const Module& m = module();
  return m.failure.empty() && m.reads(coder.c_str()) != 0;
}

std::optional<std::string> format_of(std::string_view first_bytes) {
  const Module& m = module();
  if (!m.failure.empty()) return std::nullopt;
  char name[64] = "";
  if (!m.format_of(first_bytes.data(), first_bytes.size(), name, sizeof name)) return std::nullopt;
  return std::string(name);
}

void remove_files() {
  // Only a module already loaded can hold files; an end of the process must not load it.
  if (const Module* m = loaded.load(); m && m->failure.empty()) m->remove_files();
}

}  // namespace tv::imaging::library

// The cache of recently decoded pictures. Both builds keep it alike: they differ only
// in how a picture is decoded.
#include <list>
#include <mutex>

#include "base/file_io.h"
#include "imaging/picture.h"

namespace tv::imaging {
namespace {

// Keeps the newest pictures within a pixel budget: a wallpaper of a camera's size is
// ~100 MB decoded, so only a few are kept, and the newest always.
constexpr std::size_t kCacheMaxEntries = 4;
constexpr long long kCachePixelBudget = 16'000'000;

struct CacheEntry {
  std::string path;
  std::uintmax_t size;
  std::filesystem::file_time_type modified;
  DrawSize largest;  // what it was opened for
  Picture picture;

  // A whole picture serves every size; a reduced one the sizes it was opened for.
  bool serves(DrawSize wanted) const {
    if (picture.whole()) return true;
    return wanted.bounded() && wanted.width <= largest.width && wanted.height <= largest.height;
  }
};

std::mutex cache_mutex;
std::list<CacheEntry> cache;  // newest first

}  // namespace

Picture open_picture_cached(const std::string& path) {
  return open_picture_cached(path, DrawSize{});
}

Picture open_picture_cached(const std::string& path, DrawSize largest) {
  const std::filesystem::path file = file::from_u8(path);
  std::error_code size_ec, time_ec;
  const std::uintmax_t size = std::filesystem::file_size(file, size_ec);
  const auto modified = std::filesystem::last_write_time(file, time_ec);
  if (size_ec || time_ec) return open_picture(path, largest);  // reports why it cannot be read
  {
    std::lock_guard<std::mutex> lock(cache_mutex);
    for (auto it = cache.begin(); it != cache.end(); ++it) {
      if (it->path != path) continue;
      if (it->size != size || it->modified != modified) {
        cache.erase(it);  // the file was changed or replaced
        break;
      }
      if (it->serves(largest)) {
        cache.splice(cache.begin(), cache, it);
        return cache.front().picture;
      }
    }
  }
  Picture picture = open_picture(path, largest);  // decoded outside the lock
  std::lock_guard<std::mutex> lock(cache_mutex);
  // Decoded twice at once, or kept smaller than now needed.
  cache.remove_if([&](const CacheEntry& e) { return e.path == path; });
  cache.push_front(CacheEntry{path, size, modified, largest, picture});
  auto pixels = [] {
    long long total = 0;
    for (const CacheEntry& e : cache)
      total += 1LL * e.picture.width() * e.picture.height();
    return total;
  };
  while (cache.size() > 1 && (cache.size() > kCacheMaxEntries || pixels() > kCachePixelBudget))
    cache.pop_back();
  return picture;
}

void clear_picture_cache() {
  std::lock_guard<std::mutex> lock(cache_mutex);
  cache.clear();
}

}  // namespace tv::imaging

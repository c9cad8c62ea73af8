#include "imaging/prepared_pictures.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

#include "base/background_thread.h"

namespace tv::imaging {
namespace {

struct Cached {
  CachedPictureRequest request;
  bool done = false;
  bool drawn_taken = false;
  std::optional<Rgba> drawn;  // the first draw's pixels; no value once done: it failed
};

struct Resampled {
  PictureRequest request;
  bool done = false;
  bool taken = false;
  std::optional<Rgba> pixels;  // no value once done: it failed
};

// One call's requests; a later call replaces them, while the thread of the earlier one
// finishes unseen. Neither list changes its length, so the thread may keep indexes.
struct Batch {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Cached> cached;
  std::vector<Resampled> resampled;
  std::size_t next_resampled = 0;
};

std::mutex current_mutex;
std::shared_ptr<Batch> current;

std::shared_ptr<Batch> current_batch() {
  std::lock_guard<std::mutex> lock(current_mutex);
  return current;
}

// Errors are dropped here: whoever shows the picture opens it again and reports them.
void prepare_cached(Batch& batch) {
  for (Cached& c : batch.cached) {
    std::optional<Rgba> drawn;
    try {
      const DrawSize largest = c.request.largest ? c.request.largest() : DrawSize{};
      const Picture picture = open_picture_cached(c.request.path, largest);
      if (const auto& q = c.request.first_draw)
        drawn = picture.resampled(q->width, q->height, q->filter);
    } catch (const std::exception&) {
    }
    std::lock_guard<std::mutex> lock(batch.mutex);
    c.drawn = std::move(drawn);
    c.done = true;
    batch.changed.notify_all();
  }
}

// Each thread takes the next picture nobody has taken yet.
void prepare_resampled(Batch& batch) {
  for (;;) {
    Resampled* r = nullptr;
    {
      std::lock_guard<std::mutex> lock(batch.mutex);
      if (batch.next_resampled >= batch.resampled.size()) return;
      r = &batch.resampled[batch.next_resampled++];
    }
    std::optional<Rgba> pixels;
    try {
      const PictureRequest& q = r->request;
      pixels = open_picture(q.path).resampled(q.width, q.height, q.filter);
    } catch (const std::exception&) {
    }
    std::lock_guard<std::mutex> lock(batch.mutex);
    r->pixels = std::move(pixels);
    r->done = true;
    batch.changed.notify_all();
  }
}

}  // namespace

void prepare_pictures(std::vector<CachedPictureRequest> cached,
                      std::vector<PictureRequest> resampled) {
  auto batch = std::make_shared<Batch>();
  for (CachedPictureRequest& c : cached)
    batch->cached.push_back(Cached{std::move(c), false, false, std::nullopt});
  for (PictureRequest& r : resampled)
    batch->resampled.push_back(Resampled{std::move(r), false, false, std::nullopt});
  {
    std::lock_guard<std::mutex> lock(current_mutex);
    current = batch;
  }
  // Two threads: the start's pictures are many and small, and the GUI thread is busy
  // starting Tk meanwhile.
  BackgroundThread([batch] {
    prepare_cached(*batch);
    prepare_resampled(*batch);
  }).start();
  BackgroundThread([batch] { prepare_resampled(*batch); }).start();
}

void wait_for_prepared_picture(const std::string& path) {
  const std::shared_ptr<Batch> batch = current_batch();
  if (!batch) return;
  std::unique_lock<std::mutex> lock(batch->mutex);
  batch->changed.wait(lock, [&] {
    return std::all_of(batch->cached.begin(), batch->cached.end(),
                       [&](const Cached& c) { return c.done || c.request.path != path; });
  });
}

std::optional<Rgba> take_prepared_picture(const PictureRequest& request) {
  const std::shared_ptr<Batch> batch = current_batch();
  if (!batch) return std::nullopt;
  std::unique_lock<std::mutex> lock(batch->mutex);
  auto first_draw = std::find_if(batch->cached.begin(), batch->cached.end(), [&](const Cached& c) {
    return !c.drawn_taken && c.request.first_draw == request;
  });
  if (first_draw != batch->cached.end()) {
    batch->changed.wait(lock, [&] { return first_draw->done; });
    first_draw->drawn_taken = true;
    std::optional<Rgba> pixels = std::move(first_draw->drawn);
    first_draw->drawn.reset();
    return pixels;
  }
  auto found = std::find_if(batch->resampled.begin(), batch->resampled.end(),
                            [&](const Resampled& r) { return !r.taken && r.request == request; });
  if (found == batch->resampled.end()) return std::nullopt;
  batch->changed.wait(lock, [&] { return found->done; });
  found->taken = true;
  std::optional<Rgba> pixels = std::move(found->pixels);
  found->pixels.reset();
  return pixels;
}

}  // namespace tv::imaging

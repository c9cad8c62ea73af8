// What a wallpaper costs when the main window is resized: decoding a camera-sized
// JPEG and resampling it to the canvas, against resampling an already decoded copy
// (what the picture cache leaves for a size event).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "imaging/magick/magick_headers.h"
#include "imaging/picture.h"

namespace {

namespace fs = std::filesystem;

const std::string& camera_jpeg() {
  static const std::string path = [] {
    Magick::InitializeMagick(nullptr);
    const fs::path file = fs::temp_directory_path() / "tv_bench_4000x3000.jpg";
    if (!fs::exists(file)) {
      // A gradient with noise, so the JPEG carries detail as a photograph does.
      Magick::Image picture(Magick::Geometry(4000, 3000), Magick::Color("white"));
      picture.read("gradient:#3070c0-#f0c040");
      picture.addNoise(Magick::GaussianNoise);
      picture.quality(90);
      picture.magick("JPEG");
      picture.write(file.string());
    }
    return file.string();
  }();
  return path;
}

tv::imaging::Filter filter_of(const benchmark::State& state) {
  return state.range(0) == 0 ? tv::imaging::Filter::lanczos : tv::imaging::Filter::bicubic;
}

void label(benchmark::State& state) { state.SetLabel(state.range(0) == 0 ? "lanczos" : "bicubic"); }

void BM_DecodeAndResample(benchmark::State& state) {
  const std::string& path = camera_jpeg();
  for (auto _ : state) {
    auto rgba = tv::imaging::open_picture(path).resampled(1280, 800, filter_of(state));
    benchmark::DoNotOptimize(rgba.data.data());
  }
  label(state);
}
BENCHMARK(BM_DecodeAndResample)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ResampleOnly(benchmark::State& state) {
  const tv::imaging::Picture picture = tv::imaging::open_picture(camera_jpeg());
  for (auto _ : state) {
    auto rgba = picture.resampled(1280, 800, filter_of(state));
    benchmark::DoNotOptimize(rgba.data.data());
  }
  label(state);
}
BENCHMARK(BM_ResampleOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A size event as the main window handles it: through the cache, then a resample.
void BM_CachedOpenAndResample(benchmark::State& state) {
  const std::string& path = camera_jpeg();
  tv::imaging::open_picture_cached(path);
  for (auto _ : state) {
    auto rgba = tv::imaging::open_picture_cached(path).resampled(1280, 800, filter_of(state));
    benchmark::DoNotOptimize(rgba.data.data());
  }
  label(state);
}
BENCHMARK(BM_CachedOpenAndResample)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeOnly(benchmark::State& state) {
  const std::string& path = camera_jpeg();
  for (auto _ : state)
    benchmark::DoNotOptimize(tv::imaging::open_picture(path).width());
}
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

#include "imaging/resample.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "base/memory.h"

namespace tv::imaging {
namespace {

double sinc(double x) {
  if (x == 0.0) return 1.0;
  const double px = std::numbers::pi * x;
  return std::sin(px) / px;
}

struct Kernel {
  double (*weight)(double);
  double support;  // the kernel is zero at and beyond this distance
};

Kernel kernel_of(Filter filter) {
  switch (filter) {
    case Filter::bicubic:
      return {catmull_rom, 2.0};
    case Filter::lanczos:
    default:
      return {lanczos3, 3.0};
  }
}

// For each output position along one axis: the first source index and the weights of
// the source pixels from there on.
struct Taps {
  std::vector<int> first;
  std::vector<int> count;
  std::vector<float> weights;  // `stride` per output position
  int stride = 0;
};

Taps taps_for(int source_size, int target_size, const Kernel& kernel) {
  const double scale = static_cast<double>(target_size) / source_size;
  const double blur = std::max(1.0, 1.0 / scale);
  const double support = kernel.support * blur;
  Taps taps;
  taps.stride = static_cast<int>(std::ceil(support * 2)) + 2;
  taps.first.resize(target_size);
  taps.count.resize(target_size);
  taps.weights.assign(static_cast<std::size_t>(target_size) * taps.stride, 0.0f);
  for (int x = 0; x < target_size; ++x) {
    const double centre = (x + 0.5) / scale;
    const int start = std::max(0, static_cast<int>(std::floor(centre - support + 0.5)));
    const int stop = std::min(source_size, static_cast<int>(std::floor(centre + support + 0.5)));
    double sum = 0.0;
    std::vector<double> w;
    for (int j = start; j < stop; ++j) {
      const double value = kernel.weight((j + 0.5 - centre) / blur);
      w.push_back(value);
      sum += value;
    }
    // A tap range that holds nothing (a kernel too narrow to reach a pixel centre)
    // takes the nearest pixel.
    if (w.empty() || sum == 0.0) {
      const int nearest = std::clamp(static_cast<int>(centre), 0, source_size - 1);
      taps.first[x] = nearest;
      taps.count[x] = 1;
      taps.weights[static_cast<std::size_t>(x) * taps.stride] = 1.0f;
      continue;
    }
    const int count = std::min<int>(static_cast<int>(w.size()), taps.stride);
    taps.first[x] = start;
    taps.count[x] = count;
    for (int k = 0; k < count; ++k)
      taps.weights[static_cast<std::size_t>(x) * taps.stride + k] = static_cast<float>(w[k] / sum);
  }
  return taps;
}

unsigned char to_byte(float value) {
  // Rounded half up, as lround does for values that are not negative.
  return static_cast<unsigned char>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void check_resample(const Rgba& source, int width, int height) {
  if (width <= 0 || height <= 0)
    throw PictureError("picture size must be positive, not " + std::to_string(width) + "x" +
                       std::to_string(height));
  if (source.width <= 0 || source.height <= 0 ||
      source.data.size() != static_cast<std::size_t>(source.width) * source.height * 4)
    throw PictureError("the picture to resample has no pixels");
}

// One row of bytes as floats from 0 to 1, each colour multiplied by its alpha.
void premultiply(const unsigned char* in, std::size_t pixels, float* out) {
  for (std::size_t i = 0; i < pixels; ++i) {
    const float alpha = in[i * 4 + 3] / 255.0f;
    for (int c = 0; c < 3; ++c)
      out[i * 4 + c] = in[i * 4 + c] / 255.0f * alpha;
    out[i * 4 + 3] = alpha;
  }
}

// The first pass: one premultiplied row filtered across to `width` pixels.
void filter_across(const float* premultiplied, const Taps& across, int width, float* out) {
  for (int x = 0; x < width; ++x) {
    const float* w = &across.weights[static_cast<std::size_t>(x) * across.stride];
    const float* p = &premultiplied[static_cast<std::size_t>(across.first[x]) * 4];
    float sum[4] = {0, 0, 0, 0};
    for (int k = 0; k < across.count[x]; ++k, p += 4)
      for (int c = 0; c < 4; ++c)
        sum[c] += w[k] * p[c];
    for (int c = 0; c < 4; ++c)
      out[x * 4 + c] = sum[c];
  }
}

// Source rows filtered across, premultiplied, in floats from 0 to 1. Only the rows
// the current output row needs are kept, in a ring: a whole float copy of a large
// picture would cost more in fresh memory than the filtering itself.
class RowsAcross {
 public:
  RowsAcross(const Rgba& source, const Taps& across, int width, int ring_rows)
      : source_(source),
        across_(across),
        width_(width),
        ring_rows_(ring_rows),
        row_floats_(static_cast<std::size_t>(width) * 4),
        ring_(static_cast<std::size_t>(ring_rows) * row_floats_),
        ring_source_(ring_rows, -1),
        premultiplied_(static_cast<std::size_t>(source.width) * 4) {}

  const float* row(int source_row) {
    const int slot = source_row % ring_rows_;
    float* out = &ring_[static_cast<std::size_t>(slot) * row_floats_];
    if (ring_source_[slot] == source_row) return out;
    const std::size_t sw = source_.width;
    premultiply(&source_.data[static_cast<std::size_t>(source_row) * sw * 4], sw,
                premultiplied_.data());
    filter_across(premultiplied_.data(), across_, width_, out);
    ring_source_[slot] = source_row;
    return out;
  }

 private:
  const Rgba& source_;
  const Taps& across_;
  int width_;
  int ring_rows_;
  std::size_t row_floats_;
  std::vector<float> ring_;
  std::vector<int> ring_source_;
  std::vector<float> premultiplied_;
};

// The second pass: output row `y` filtered down from the rows across, into `sum`.
void filter_down(RowsAcross& rows, const Taps& down, int y, std::vector<float>& sum) {
  // The rows of one output row are consecutive and at most a ring long, so none of
  // them pushes another out.
  const float* w = &down.weights[static_cast<std::size_t>(y) * down.stride];
  std::fill(sum.begin(), sum.end(), 0.0f);
  for (int k = 0; k < down.count[y]; ++k) {
    const float* p = rows.row(down.first[y] + k);
    const float weight = w[k];
    for (std::size_t i = 0; i < sum.size(); ++i)
      sum[i] += weight * p[i];
  }
}

// A filtered row back to bytes, its colours divided by their alpha again.
void unpremultiply(const float* sum, int width, unsigned char* out) {
  for (int x = 0; x < width; ++x, out += 4) {
    const float* v = &sum[static_cast<std::size_t>(x) * 4];
    // The lobes of both kernels overshoot: the alpha is clamped before it divides.
    const float alpha = std::clamp(v[3], 0.0f, 1.0f);
    for (int c = 0; c < 3; ++c)
      out[c] = alpha > 0.0f ? to_byte(v[c] / alpha) : 0;
    out[3] = to_byte(alpha);
  }
}

}  // namespace

double lanczos3(double x) {
  x = std::fabs(x);
  if (x >= 3.0) return 0.0;
  return sinc(x) * sinc(x / 3.0);
}

double catmull_rom(double x) {
  x = std::fabs(x);
  if (x < 1.0) return (1.5 * x - 2.5) * x * x + 1.0;
  if (x < 2.0) return ((-0.5 * x + 2.5) * x - 4.0) * x + 2.0;
  return 0.0;
}

bool fits_twice(int width, int height, DrawSize largest) {
  return width <= 2LL * largest.width && height <= 2LL * largest.height;
}

unsigned scaled_decode_denominator(unsigned width, unsigned height, DrawSize largest) {
  if (!largest.bounded()) return 1;
  unsigned denominator = 1;
  for (unsigned d : {2u, 4u, 8u}) {
    const unsigned w = (width + d - 1) / d, h = (height + d - 1) / d;
    if (w < static_cast<unsigned>(largest.width) || h < static_cast<unsigned>(largest.height))
      break;
    denominator = d;
  }
  return denominator;
}

DrawSize covering_size(int width, int height, DrawSize largest) {
  const double w = width, h = height;
  const double scale = std::min(1.0, std::max(largest.width / w, largest.height / h));
  auto side = [&](double length, int bound) {
    // Rounded, but never below the bound it has to cover.
    const double scaled = std::max(std::round(length * scale), std::min(length, double(bound)));
    return static_cast<int>(std::max(1.0, std::min(scaled, 2.0 * bound)));
  };
  return {side(w, largest.width), side(h, largest.height)};
}

Rgba resample(const Rgba& source, int width, int height, Filter filter) {
  check_resample(source, width, height);
  if (width == source.width && height == source.height) return source;

  const Kernel kernel = kernel_of(filter);
  const Taps across = taps_for(source.width, width, kernel);
  const Taps down = taps_for(source.height, height, kernel);
  const std::size_t row_floats = static_cast<std::size_t>(width) * 4;
  RowsAcross rows(source, across, width, down.stride);

  Rgba result;
  result.width = width;
  result.height = height;
  size_for_filling(result.data, static_cast<std::size_t>(height) * row_floats);
  std::vector<float> sum(row_floats);
  for (int y = 0; y < height; ++y) {
    filter_down(rows, down, y, sum);
    unpremultiply(sum.data(), width, &result.data[static_cast<std::size_t>(y) * row_floats]);
  }
  return result;
}

}  // namespace tv::imaging

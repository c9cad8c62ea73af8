// Our resampler, which needs no display: the sizes it gives, its edges, known patterns
// through it, and what tells Lanczos from bicubic.
#include "imaging/resample.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace tv::imaging {
namespace {

Rgba filled(int width, int height, unsigned char r, unsigned char g, unsigned char b,
            unsigned char a = 255) {
  Rgba picture{width, height, {}};
  for (int i = 0; i < width * height; ++i)
    picture.data.insert(picture.data.end(), {r, g, b, a});
  return picture;
}

unsigned char* at(Rgba& picture, int x, int y) {
  return &picture.data[(static_cast<std::size_t>(y) * picture.width + x) * 4];
}
const unsigned char* at(const Rgba& picture, int x, int y) {
  return &picture.data[(static_cast<std::size_t>(y) * picture.width + x) * 4];
}

// Opaque grey levels from a function of the position.
template <typename Level>
Rgba pattern(int width, int height, Level level) {
  Rgba picture = filled(width, height, 0, 0, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      unsigned char* p = at(picture, x, y);
      p[0] = p[1] = p[2] = static_cast<unsigned char>(level(x, y));
    }
  return picture;
}

Rgba mirrored(const Rgba& picture) {
  Rgba out = picture;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      std::copy_n(at(picture, picture.width - 1 - x, y), 4, at(out, x, y));
  return out;
}

// The largest difference of any channel of any pixel.
int largest_difference(const Rgba& a, const Rgba& b) {
  int largest = 0;
  for (std::size_t i = 0; i < a.data.size(); ++i)
    largest = std::max(largest, std::abs(int(a.data[i]) - int(b.data[i])));
  return largest;
}

struct Scale {
  const char* what;
  int from_width, from_height, to_width, to_height;
  Filter filter;
};
const Scale kScales[] = {
    {"Lanczos up", 7, 5, 23, 16, Filter::lanczos},
    {"Lanczos down", 40, 30, 9, 7, Filter::lanczos},
    {"Lanczos up across, down along", 6, 33, 19, 4, Filter::lanczos},
    {"bicubic up", 7, 5, 23, 16, Filter::bicubic},
    {"bicubic down", 40, 30, 9, 7, Filter::bicubic},
    {"bicubic to one pixel", 12, 9, 1, 1, Filter::bicubic},
    {"Lanczos from one pixel", 1, 1, 5, 3, Filter::lanczos},
};

TEST(Resample, GivesExactlyTheSizeAskedAndRefusesWhatHasNoSize) {
  for (const Scale& s : kScales) {
    const Rgba out =
        resample(filled(s.from_width, s.from_height, 1, 2, 3), s.to_width, s.to_height, s.filter);
    EXPECT_EQ(out.width, s.to_width) << s.what;
    EXPECT_EQ(out.height, s.to_height) << s.what;
    EXPECT_EQ(out.data.size(), std::size_t(s.to_width) * s.to_height * 4) << s.what;
  }
  const Rgba source = filled(4, 4, 9, 9, 9);
  for (auto [w, h] : {std::pair{0, 4}, {4, 0}, {-1, 3}})
    EXPECT_THROW(resample(source, w, h, Filter::lanczos), PictureError) << w << "x" << h;
  EXPECT_THROW(resample(Rgba{}, 4, 4, Filter::bicubic), PictureError);
  Rgba short_of_pixels = filled(4, 4, 9, 9, 9);
  short_of_pixels.data.resize(10);
  EXPECT_THROW(resample(short_of_pixels, 2, 2, Filter::bicubic), PictureError);
}

TEST(Resample, TheSameSizeIsTheSamePicture) {
  const Rgba source = pattern(5, 4, [](int x, int y) { return x * 40 + y * 7; });
  EXPECT_EQ(resample(source, 5, 4, Filter::lanczos).data, source.data);
}

// The edges take only the pixels inside, renormalised: a flat picture stays flat to
// its last pixel, and a transparent one stays transparent.
TEST(Resample, AFlatPictureStaysFlatUpToItsEdges) {
  for (const Scale& s : kScales) {
    const Rgba out = resample(filled(s.from_width, s.from_height, 200, 100, 50, 180), s.to_width,
                              s.to_height, s.filter);
    EXPECT_LE(largest_difference(out, filled(s.to_width, s.to_height, 200, 100, 50, 180)), 1)
        << s.what;
    const Rgba clear = resample(filled(s.from_width, s.from_height, 255, 255, 255, 0), s.to_width,
                                s.to_height, s.filter);
    EXPECT_EQ(clear.data, filled(s.to_width, s.to_height, 0, 0, 0, 0).data) << s.what;
  }
}

// Pixel centres are placed alike from both sides: no half-pixel shift.
TEST(Resample, AMirroredPictureGivesTheMirroredResult) {
  const Rgba source = pattern(11, 6, [](int x, int y) { return (x * 37 + y * 11) % 256; });
  for (Filter filter : {Filter::lanczos, Filter::bicubic})
    for (auto [w, h] : {std::pair{4, 3}, {5, 2}, {26, 13}, {23, 7}}) {
      const Rgba direct = mirrored(resample(source, w, h, filter));
      const Rgba of_mirror = resample(mirrored(source), w, h, filter);
      EXPECT_LE(largest_difference(direct, of_mirror), 1) << w << "x" << h;
    }
}

// A picture reduced counts every source pixel: a checkerboard of single pixels
// becomes an even grey, not a pattern of what a narrow filter happened to hit.
TEST(Resample, AReducedCheckerboardIsAnEvenGrey) {
  const Rgba board = pattern(64, 64, [](int x, int y) { return (x + y) % 2 ? 255 : 0; });
  for (Filter filter : {Filter::lanczos, Filter::bicubic})
    for (int size : {32, 16, 13}) {
      const Rgba out = resample(board, size, size, filter);
      for (int y = 1; y < size - 1; ++y)
        for (int x = 1; x < size - 1; ++x)
          EXPECT_NEAR(at(out, x, y)[0], 128, 10) << size << " at " << x << "," << y;
    }
}

// The colour of a transparent pixel never reaches its neighbours: what shows is the
// opaque part's colour, only more or less covering.
TEST(Resample, TransparentPixelsLendNoColour) {
  Rgba source = filled(8, 8, 0, 255, 0, 0);  // transparent green
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 4; ++x) {
      unsigned char* p = at(source, x, y);
      p[0] = 255, p[1] = 0, p[2] = 0, p[3] = 255;  // opaque red
    }
  for (Filter filter : {Filter::lanczos, Filter::bicubic})
    for (auto [w, h] : {std::pair{20, 20}, {3, 3}}) {
      const Rgba out = resample(source, w, h, filter);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const unsigned char* p = at(out, x, y);
          if (p[3] < 8) continue;  // too faint to carry a colour
          EXPECT_GE(p[0], 250) << x << "," << y;
          EXPECT_LE(p[1], 5) << x << "," << y;
        }
    }
}

// One white pixel on black, enlarged four times: Catmull-Rom reaches two source
// pixels from it and Lanczos three, with its second positive lobe between them.
TEST(Resample, LanczosReachesThreePixelsAndBicubicTwo) {
  const Rgba dot = pattern(15, 1, [](int x, int) { return x == 7 ? 255 : 0; });
  const Rgba lanczos = resample(dot, 60, 1, Filter::lanczos);
  const Rgba bicubic = resample(dot, 60, 1, Filter::bicubic);
  // Output pixel x is centred at (x + 0.5) / 4 in the source, 7.5 being the dot's centre.
  auto distance = [](int x) { return std::abs((x + 0.5) / 4.0 - 7.5); };
  for (int x = 0; x < 60; ++x) {
    const int l = at(lanczos, x, 0)[0], b = at(bicubic, x, 0)[0];
    const double d = distance(x);
    if (d < 0.5) {
      EXPECT_GE(l, 180) << x;
      EXPECT_GE(b, 180) << x;
    } else if (d > 2.05 && d < 2.7) {  // beyond, the lobe rounds to nothing
      EXPECT_GT(l, 0) << "Lanczos' second lobe at " << x;
      EXPECT_EQ(b, 0) << "bicubic reaches no further than two pixels, at " << x;
    } else if (d > 3.05) {
      EXPECT_EQ(l, 0) << x;
      EXPECT_EQ(b, 0) << x;
    }
  }
  EXPECT_NE(lanczos.data, bicubic.data);
}

TEST(Resample, TheKernelsHaveTheirKnownValues) {
  struct Case {
    const char* what;
    double (*kernel)(double);
    double x, value;
  };
  const Case cases[] = {
      {"lanczos3", lanczos3, 0.0, 1.0},          {"lanczos3", lanczos3, 1.0, 0.0},
      {"lanczos3", lanczos3, -2.0, 0.0},         {"lanczos3", lanczos3, 3.0, 0.0},
      {"lanczos3", lanczos3, 4.5, 0.0},          {"lanczos3", lanczos3, 0.5, 0.6079271},
      {"lanczos3", lanczos3, 2.5, 0.0243171},    {"catmull_rom", catmull_rom, 0.0, 1.0},
      {"catmull_rom", catmull_rom, 1.0, 0.0},    {"catmull_rom", catmull_rom, -2.0, 0.0},
      {"catmull_rom", catmull_rom, 0.5, 0.5625}, {"catmull_rom", catmull_rom, 1.5, -0.0625},
      {"catmull_rom", catmull_rom, 2.5, 0.0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(c.kernel(c.x), c.value, 1e-6) << c.what << "(" << c.x << ")";
  // Catmull-Rom weighs a flat row to exactly its level wherever it samples.
  for (double offset : {0.0, 0.25, 0.5, 0.9}) {
    double sum = 0;
    for (int k = -2; k <= 2; ++k)
      sum += catmull_rom(offset + k);
    EXPECT_NEAR(sum, 1.0, 1e-12) << offset;
  }
}

TEST(Resample, ThePictureKeptForDrawingCoversTheDrawingAndNoMore) {
  struct Case {
    int width, height;
    DrawSize largest;
    bool fits;
    DrawSize kept;
  };
  const Case cases[] = {
      {4000, 3000, {1600, 1000}, false, {1600, 1200}},  // the larger scale of the two
      {3200, 2000, {1600, 1000}, true, {1600, 1000}},   // exactly twice: kept as it is
      {800, 600, {1600, 1000}, true, {800, 600}},       // never enlarged
      {10000, 100, {1000, 1000}, false, {2000, 100}},   // a strip: held within twice
      {5000, 5000, {1, 1}, false, {1, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fits_twice(c.width, c.height, c.largest), c.fits) << c.width << "x" << c.height;
    const DrawSize kept = covering_size(c.width, c.height, c.largest);
    EXPECT_EQ(kept.width, c.kept.width) << c.width << "x" << c.height;
    EXPECT_EQ(kept.height, c.kept.height) << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace tv::imaging

namespace tv::imaging {
namespace {

// The filter written out whole, in doubles, each output pixel from every source pixel
// the kernel reaches: what the resampler's rows, kept only while needed, must add up to.
Rgba filtered_directly(const Rgba& source, int width, int height, Filter filter) {
  double (*kernel)(double) = filter == Filter::lanczos ? lanczos3 : catmull_rom;
  const double reach = filter == Filter::lanczos ? 3.0 : 2.0;
  struct Weights {
    std::vector<std::pair<int, double>> taps;  // source index, weight
  };
  auto weights = [&](int from, int to) {
    const double scale = double(to) / from, blur = std::max(1.0, 1.0 / scale);
    std::vector<Weights> all(to);
    for (int i = 0; i < to; ++i) {
      const double centre = (i + 0.5) / scale;
      const int start = std::max(0, int(std::floor(centre - reach * blur + 0.5)));
      const int stop = std::min(from, int(std::floor(centre + reach * blur + 0.5)));
      double sum = 0;
      for (int j = start; j < stop; ++j) {
        const double w = kernel((j + 0.5 - centre) / blur);
        all[i].taps.push_back({j, w});
        sum += w;
      }
      for (auto& tap : all[i].taps)
        tap.second /= sum;
    }
    return all;
  };
  const auto across = weights(source.width, width), down = weights(source.height, height);
  Rgba out{width, height, std::vector<unsigned char>(std::size_t(width) * height * 4)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      double sum[4] = {0, 0, 0, 0};
      for (auto [sy, wy] : down[y].taps)
        for (auto [sx, wx] : across[x].taps) {
          const unsigned char* p = at(source, sx, sy);
          const double alpha = p[3] / 255.0;
          for (int c = 0; c < 3; ++c)
            sum[c] += wy * wx * p[c] / 255.0 * alpha;
          sum[3] += wy * wx * alpha;
        }
      const double alpha = std::clamp(sum[3], 0.0, 1.0);
      unsigned char* o = &out.data[(std::size_t(y) * width + x) * 4];
      for (int c = 0; c < 3; ++c)
        o[c] = alpha > 0 ? static_cast<unsigned char>(
                               std::lround(std::clamp(sum[c] / alpha, 0.0, 1.0) * 255))
                         : 0;
      o[3] = static_cast<unsigned char>(std::lround(alpha * 255));
    }
  return out;
}

TEST(Resample, AddsUpAsTheFilterWrittenOutWhole) {
  // Many source rows to each output row, many output rows to each source row, a
  // single row, and pictures wider than tall and taller than wide.
  const Scale scales[] = {
      {"many rows down", 9, 240, 7, 5, Filter::lanczos},
      {"many rows up", 6, 4, 5, 61, Filter::lanczos},
      {"one row to many", 13, 1, 8, 9, Filter::bicubic},
      {"many to one row", 8, 37, 13, 1, Filter::lanczos},
      {"wide down", 301, 17, 40, 11, Filter::bicubic},
      {"tall, up across and down along", 5, 150, 23, 19, Filter::lanczos},
  };
  for (const Scale& s : scales) {
    SCOPED_TRACE(s.what);
    // Every channel varies, and some pixels are see-through or half so.
    Rgba source = filled(s.from_width, s.from_height, 0, 0, 0);
    for (int y = 0; y < s.from_height; ++y)
      for (int x = 0; x < s.from_width; ++x) {
        unsigned char* p = at(source, x, y);
        p[0] = static_cast<unsigned char>((x * 37 + y * 11) % 256);
        p[1] = static_cast<unsigned char>((x * 5 + y * 53) % 256);
        p[2] = static_cast<unsigned char>((x * y) % 256);
        p[3] = (x + y) % 7 == 0 ? 0 : (x + y) % 3 == 0 ? 128 : 255;
      }
    const Rgba ours = resample(source, s.to_width, s.to_height, s.filter);
    const Rgba whole = filtered_directly(source, s.to_width, s.to_height, s.filter);
    // Floats against doubles: a rounding step apart at most.
    EXPECT_LE(largest_difference(ours, whole), 1);
  }
}

}  // namespace
}  // namespace tv::imaging

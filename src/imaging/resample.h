#pragma once
// Our own resampler, for builds whose image library decodes but does not resize (the
// Windows imaging component): separable filtering in premultiplied alpha, so a
// transparent pixel's colour never bleeds into its neighbours.
#include "imaging/picture.h"

namespace tv::imaging {

// `source` stretched to exactly `width` x `height`. Downscaling widens the filter by
// the scale, so every source pixel counts; edges take only the pixels inside the
// picture, their weights renormalised. Throws PictureError for a size that is not
// positive or a source without pixels.
Rgba resample(const Rgba& source, int width, int height, Filter filter);

// The filters' kernels, for the tests: Lanczos with three lobes, and the cubic of
// Catmull and Rom (B = 0, C = 1/2).
double lanczos3(double x);
double catmull_rom(double x);

}  // namespace tv::imaging

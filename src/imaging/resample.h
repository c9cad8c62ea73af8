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

// Whether a picture of `width` x `height` is at most twice `largest` both ways: small
// enough to keep for drawing at `largest`.
bool fits_twice(int width, int height, DrawSize largest);

// The smallest size of the picture's shape that covers `largest` (never larger than
// the picture), held within twice `largest` for a picture of a very different shape.
DrawSize covering_size(int width, int height, DrawSize largest);

// The largest of 1, 2, 4 and 8 by which a JPEG of `width` x `height` may be scaled
// down while it decodes and still cover `largest` (1 when unbounded): both builds'
// JPEG decoders shrink by it, so a photograph is never held at its full size.
unsigned scaled_decode_denominator(unsigned width, unsigned height, DrawSize largest);

// The filters' kernels, for the tests: Lanczos with three lobes, and the cubic of
// Catmull and Rom (B = 0, C = 1/2).
double lanczos3(double x);
double catmull_rom(double x);

}  // namespace tv::imaging

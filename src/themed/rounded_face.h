#pragma once
// The face of a themed widget: a rounded rectangle with smooth (anti-aliased) edges,
// painted over its outer colour. Tk's canvas draws polygons without anti-aliasing,
// which makes rounded corners look jagged, so the face is rendered as pixels.
#include "imaging/picture.h"
#include "themed/colors.h"

namespace tv::themed {

// A `width` x `height` opaque picture: the rounded face filling it, `outer` in the
// corners outside the rounding. The radius is limited to half the shorter side.
imaging::Rgba render_rounded_face(int width, int height, int corner_radius, Rgb face, Rgb outer);

}  // namespace tv::themed

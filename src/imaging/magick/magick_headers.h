#pragma once
// Magick++ in place of <Magick++.h>, for every file that uses the image library.
//
// Magick++ includes MagickCore's headers inside its namespace MagickCore, and those
// include <assert.h>. When that is the first <assert.h> of a file, the function that
// assert calls is declared only as MagickCore::__assert_fail, so every assert in a
// header included later (Google Benchmark's, say) fails to compile wherever NDEBUG
// is off: the Debug build and the None build of packagers. Included here first, it
// is declared where assert looks for it.
#include <cassert>

#include <Magick++.h>

#include "platform/fonts.h"

#include <fontconfig/fontconfig.h>

namespace tv::platform {

// The font library loads its default configuration once per process and hands the
// same one to every later caller, the toolkit's included; a caller that comes while
// it is still loading waits for it or loads its own, both safe.
void read_font_configuration() { FcInit(); }

}  // namespace tv::platform

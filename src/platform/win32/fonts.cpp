#include "platform/fonts.h"

namespace tv::platform {

// Windows keeps its fonts in the system; there is nothing to read ahead.
void read_font_configuration() {}

}  // namespace tv::platform

#pragma once
// The system's font configuration, read ahead of the toolkit's first font.

namespace tv::platform {

// Reads the font configuration that the toolkit's first text will need, so that it is
// ready by then: on Linux the font library parses some fifty configuration files and
// its caches, a few milliseconds that would otherwise fall on the GUI thread. Meant
// for a background thread while the toolkit starts; harmless to call twice, and
// nothing where the system keeps no such configuration (Windows).
void read_font_configuration();

}  // namespace tv::platform

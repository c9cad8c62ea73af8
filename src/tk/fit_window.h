#pragma once
// The size of a window that the user cannot resize. Its layout was drawn for one size
// and one set of fonts; where the fonts at hand are wider or taller, the contents ask
// for more than that size, and whatever did not fit would stay cut off for good.
#include <string>

namespace tv::tk {

class Interp;

// Gives `window` the size `width` x `height`, or more in either direction where its
// contents ask for more, as far as the screen goes. Runs the pending idle tasks, so
// that the contents have computed what they ask for: call it once they are built.
void fit_to_contents(Interp& interp, const std::string& window, int width, int height);

}  // namespace tv::tk

#include "tk/fit_window.h"

#include <algorithm>

#include "tk/interp.h"

namespace tv::tk {

void fit_to_contents(Interp& interp, const std::string& window, int width, int height) {
  interp.call({"update", "idletasks"});
  const auto winfo = [&](const char* what) {
    return interp.call({"winfo", what, window}).to_int();
  };
  // A window larger than the screen would put its far side out of reach; on a screen
  // too small for the size drawn for, that size is kept all the same.
  const long long w = std::max<long long>(width, std::min(winfo("reqwidth"), winfo("screenwidth")));
  const long long h =
      std::max<long long>(height, std::min(winfo("reqheight"), winfo("screenheight")));
  interp.call({"wm", "geometry", window, std::to_string(w) + "x" + std::to_string(h)});
}

}  // namespace tv::tk

#include "catalogue/open_book.h"

#include "core/globals.h"
#include "core/tomevault.h"

namespace tv {

OpenBook::OpenBook(Tomevault& tomevault_in)
    : window(tk::Widget::create(tomevault_in.interp, "toplevel", ".", {}, "open_book")),
      textures(globals().root_dir),
      tomevault(tomevault_in),
      themes(globals().root_dir) {
  window.interp().call({"wm", "withdraw", window.path()});
}

}  // namespace tv

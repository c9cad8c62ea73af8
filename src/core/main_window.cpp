// The main window.
#include "core/tomevault.h"

namespace tv {

void Tomevault::main() {
  if (run_mode_ == RunMode::event_loop) interp.main_loop();
}

}  // namespace tv

#include "themed/destroy_hook.h"

#include <memory>

namespace tv::themed {
namespace {

// Owned by a Tcl command tied to the widget: Tk deletes that command when the widget
// is destroyed, and deleting it destroys the hook.
struct Hook {
  std::function<void()> fn;
  ~Hook() {
    try {
      if (fn) fn();
    } catch (...) {
    }
  }
};

}  // namespace

void run_when_destroyed(tk::Interp& interp, const std::string& path, std::function<void()> fn) {
  auto hook = std::make_shared<Hook>();
  hook->fn = std::move(fn);
  interp.widget_command(path, [hook] {});
}

}  // namespace tv::themed

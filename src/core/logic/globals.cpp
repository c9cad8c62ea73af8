/*
 * Keeps the single Globals instance private; fix_globals writes it, and everything else reads it
 * through a const reference.
 */
#include "core/logic/globals.h"

namespace tv::core {
namespace {
Globals the_globals;
}

void fix_globals() {
  the_globals.root_dir = std::filesystem::absolute(std::filesystem::current_path());
  the_globals.config = the_globals.root_dir / "config.ini";
}

const Globals& globals() { return the_globals; }

}  // namespace tv::core

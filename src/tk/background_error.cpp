/*
 * Registers a Tcl command as the interpreter's background-error handler; it writes each report,
 * prefixed "[err]", to one stream that all interpreters share and one mutex guards.
 */
#include "tk/background_error.h"

#include <iostream>
#include <mutex>

#include "tk/interp.h"

namespace tv::tk {
namespace {

std::mutex stream_mutex;
std::ostream* error_stream = &std::cerr;

}  // namespace

void set_background_error_stream(std::ostream* out) {
  std::lock_guard lock(stream_mutex);
  error_stream = out ? out : &std::cerr;
}

void install_background_error_handler(Interp& interp) {
  const std::string name = interp.create_command(
      [&interp](const std::vector<Obj>& args) {
        std::string report = args.empty() ? std::string("unknown error") : args[0].str();
        if (args.size() > 1) {
          try {
            // The second argument is the options dictionary, and its -errorinfo trace replaces the
            // bare message; the message stays when that key is absent.
            Obj info = interp.call({"dict", "get", args[1], "-errorinfo"});
            report = info.str();
          } catch (const TclError&) {
          }
        }
        std::lock_guard lock(stream_mutex);
        *error_stream << "[err]" << report << std::endl;
        return Obj();
      },
      "bgerror");
  interp.call({"interp", "bgerror", "", name});
}

}  // namespace tv::tk

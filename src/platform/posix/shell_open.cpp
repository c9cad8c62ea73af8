/*
 * Opens a file, folder or web address by starting xdg-open detached, passing it as one argument
 * without a shell.
 */
#include "platform/shell_open.h"

namespace tv::platform {

StartResult shell_open(const std::string& file_folder_or_url) {
  return start_detached({"xdg-open", file_folder_or_url});
}

}  // namespace tv::platform

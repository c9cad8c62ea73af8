#pragma once
// Opening a file, a folder or a web address with the program the desktop associates
// with it.
#include <string>

#include "platform/process.h"

namespace tv::platform {

StartResult shell_open(const std::string& file_folder_or_url);

}  // namespace tv::platform

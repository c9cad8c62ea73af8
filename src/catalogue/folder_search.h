#pragma once
// The folder search: a small modal progress window over the quick-search window, and
// a worker thread that walks the folder tree and hands every window operation to the
// GUI thread. When the walk ends the window closes and each hit becomes a row of the
// result list.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/background_thread.h"
#include "catalogue/folder_search_host.h"
#include "catalogue/found_list.h"
#include "tk/interp.h"

namespace tv::catalogue {

// Shows the progress window over `in_window`, starts the worker and returns. The
// worker waits 2 seconds, walks `search_path` (as the folder chooser gave it) for
// files whose base name is one of `filter_list` (no value: none) and, when
// `must_be_executable`, whose extension is ".exe"; then the window closes and the
// rows are appended to the host's found list. The window's close button stops the
// walk at the next folder and nothing is appended. GUI thread only.
void search_book(tk::Interp& interp, FolderSearchHost& host, const std::string& in_window,
                 const std::string& search_path,
                 const std::optional<std::vector<std::string>>& filter_list = std::nullopt,
                 bool must_be_executable = true);

}  // namespace tv::catalogue

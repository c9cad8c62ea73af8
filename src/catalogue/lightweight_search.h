#pragma once
// The quick-search window: the folder is chosen at opening; the user collects the
// base names of book executables in a filter list, runs the folder search from that
// folder, and writes every result row into config.ini as a book line in one go.
#include <memory>
#include <string>
#include <vector>

#include "catalogue/found_list.h"
#include "catalogue/lightweight_search_host.h"
#include "tk/interp.h"

namespace tv::catalogue {

// The entry's text while it is empty and has no focus.
inline constexpr const char* kFilterPlaceholder = "請輸入內容...按下Enter後即可加入列表!";

// Builds a new window, asking for the folder first, and leaves it to the event loop.
// Gives the window's path. GUI thread only.
std::string lightweight_search_window(tk::Interp& interp, LightweightSearchHost& host);

}  // namespace tv::catalogue

#pragma once
// The add/delete window: the catalogue as rows of name, ">" and path, a delete button
// for the selected row's book and an add button for a typed name and path. Each call
// opens a further, independent window.
#include <string>

#include "catalogue/edit_book_host.h"
#include "tk/widget.h"

namespace tv::catalogue {

// Builds the window over `host`'s catalogue as it is now; `icon` is the picture file
// of its icon. Gives the toplevel.
tk::Widget edit_book(tk::Interp& interp, const std::string& icon, EditBookHost& host);

}  // namespace tv::catalogue

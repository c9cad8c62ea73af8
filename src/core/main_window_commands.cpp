// The commands of the main window's own buttons.
#include "core/tomevault.h"
#include "platform/shell_open.h"

namespace tv {
namespace {

constexpr const char* kSearchEngineHome = "https://duckduckgo.com/";

}  // namespace

void Tomevault::open_web_browser() { platform::shell_open(kSearchEngineHome); }

void Tomevault::refresh_config_from_tool_bar() { refresh_config(window.path(), true); }

}  // namespace tv

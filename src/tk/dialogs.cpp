#include "tk/dialogs.h"

#include "tk/interp.h"

namespace tv::tk {
namespace {

const char* icon_name(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::info:
      return "info";
    case BoxIcon::warning:
      return "warning";
    case BoxIcon::error:
      return "error";
    case BoxIcon::question:
      return "question";
  }
  return "info";
}

std::optional<std::string> chosen(const Obj& result) {
  std::string text = result.str();
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace

std::string message_box(Interp& interp, const MessageBoxOptions& o) {
  std::vector<Obj> words{"tk_messageBox", "-title",          o.title, "-message", o.message,
                         "-icon",         icon_name(o.icon), "-type", o.type};
  const std::string parent = o.parent.empty() ? "." : o.parent;
  if (interp.widget_exists(parent)) {
    words.emplace_back("-parent");
    words.emplace_back(parent);
  }
  return interp.call(words).str();
}

void show_info(Interp& interp, const std::string& title, const std::string& message,
               const std::string& parent) {
  message_box(interp, {title, message, BoxIcon::info, "ok", parent});
}

void show_warning(Interp& interp, const std::string& title, const std::string& message,
                  const std::string& parent) {
  message_box(interp, {title, message, BoxIcon::warning, "ok", parent});
}

void show_error(Interp& interp, const std::string& title, const std::string& message,
                const std::string& parent) {
  message_box(interp, {title, message, BoxIcon::error, "ok", parent});
}

bool ask_yes_no(Interp& interp, const std::string& title, const std::string& message,
                const std::string& parent) {
  return message_box(interp, {title, message, BoxIcon::question, "yesno", parent}) == "yes";
}

std::optional<std::string> choose_directory(Interp& interp, const std::string& parent,
                                            const std::string& title,
                                            const std::string& initial_dir) {
  std::vector<Obj> words{"tk_chooseDirectory", "-title", title, "-mustexist", 1};
  if (!parent.empty()) {
    words.emplace_back("-parent");
    words.emplace_back(parent);
  }
  if (!initial_dir.empty()) {
    words.emplace_back("-initialdir");
    words.emplace_back(initial_dir);
  }
  return chosen(interp.call(words));
}

std::optional<std::string> choose_open_file(
    Interp& interp, const std::string& parent, const std::string& title,
    const std::vector<std::pair<std::string, std::string>>& file_types) {
  std::vector<Obj> words{"tk_getOpenFile", "-title", title};
  if (!parent.empty()) {
    words.emplace_back("-parent");
    words.emplace_back(parent);
  }
  if (!file_types.empty()) {
    std::vector<Obj> types;
    for (const auto& [label, patterns] : file_types) {
      // The pattern list is parsed by Tcl as a list of its own.
      types.emplace_back(std::vector<Obj>{Obj(label), interp.call({"split", patterns, " "})});
    }
    words.emplace_back("-filetypes");
    words.emplace_back(types);
  }
  return chosen(interp.call(words));
}

void focus_window(Interp& interp, const std::string& path) {
  if (interp.widget_exists(path)) interp.call({"focus", "-force", path});
}

}  // namespace tv::tk

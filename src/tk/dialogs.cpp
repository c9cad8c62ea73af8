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

// A window made a moment ago is mapped only when the event loop is next idle, and
// Tk makes a dialog transient for its parent only when the parent is on the screen:
// the dialog would then belong to no window and, mapped before it, lie under it. So
// the asking window goes on the screen first; the dialog is then its own and is
// mapped above it. A window the tool keeps hidden (withdrawn, iconified) stays so.
void show_owner_first(Interp& interp, const std::string& parent) {
  if (!interp.widget_exists(parent)) return;
  const std::string top = interp.call({"winfo", "toplevel", parent}).str();
  if (interp.call({"winfo", "viewable", top}).to_bool()) return;
  if (interp.call({"wm", "state", top}).str() != "normal") return;
  interp.call({"update", "idletasks"});
}

// A chooser is a child of the window that asked, so closing that window (its close
// button still works under the chooser's grab) takes the chooser down with it, and
// Tk then fails on the chooser it lost. For the caller that is a cancelled choice.
// Tk would keep the chooser, withdrawn, for the next choice; but most windows ask
// once, at opening, and one of them open per search or copy would each carry a
// hidden dialog of some forty widgets for the rest of its life. So it goes at once;
// the folder it was last in is kept by Tk apart from the dialog.
std::optional<std::string> run_chooser(Interp& interp, const std::vector<Obj>& words,
                                       const std::string& parent, const char* dialog_name) {
  const std::string dialog = (parent.empty() || parent == "." ? "" : parent) + "." + dialog_name;
  std::optional<std::string> result;
  try {
    result = chosen(interp.call(words));
  } catch (const TclError&) {
    if (parent.empty() || interp.widget_exists(parent)) throw;
  }
  if (interp.widget_exists(dialog)) interp.call({"destroy", dialog});
  return result;
}

}  // namespace

std::string message_box(Interp& interp, const MessageBoxOptions& o) {
  std::vector<Obj> words{"tk_messageBox", "-title",          o.title, "-message", o.message,
                         "-icon",         icon_name(o.icon), "-type", o.type};
  const std::string parent = o.parent.empty() ? "." : o.parent;
  show_owner_first(interp, parent);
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
    show_owner_first(interp, parent);
    words.emplace_back("-parent");
    words.emplace_back(parent);
  }
  if (!initial_dir.empty()) {
    words.emplace_back("-initialdir");
    words.emplace_back(initial_dir);
  }
  return run_chooser(interp, words, parent, "__tk_choosedir");
}

std::optional<std::string> choose_open_file(
    Interp& interp, const std::string& parent, const std::string& title,
    const std::vector<std::pair<std::string, std::string>>& file_types) {
  std::vector<Obj> words{"tk_getOpenFile", "-title", title};
  if (!parent.empty()) {
    show_owner_first(interp, parent);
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
  return run_chooser(interp, words, parent, "__tk_filedialog");
}

void focus_window(Interp& interp, const std::string& path) {
  if (interp.widget_exists(path)) interp.call({"focus", "-force", path});
}

}  // namespace tv::tk

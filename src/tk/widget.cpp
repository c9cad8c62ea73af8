/*
 * Builds widget paths from a process-wide counter and forwards widget operations to Interp::call,
 * with the path as the first word.
 */
#include "tk/widget.h"

#include <atomic>

namespace tv::tk {
namespace {
std::atomic<unsigned long> next_widget_id{0};
}

std::string child_path(const std::string& parent, const std::string& hint) {
  const std::string name = hint + std::to_string(++next_widget_id);
  // Parent "." with hint "w" and the counter reaching 5 gives ".w5". Parent ".w5" then gives
  // ".w5.w6".
  return parent == "." ? "." + name : parent + "." + name;
}

Widget Widget::create(Interp& interp, const std::string& type, const std::string& parent,
                      const std::vector<Obj>& options, const std::string& hint) {
  std::vector<Obj> words{Obj(type), Obj(child_path(parent, hint))};
  words.insert(words.end(), options.begin(), options.end());
  Obj path = interp.call(words);
  // Uses the path that Tk's creation command returns.
  return Widget(interp, path.str());
}

Obj Widget::call(const std::vector<Obj>& words) const {
  std::vector<Obj> all;
  all.reserve(words.size() + 1);
  all.emplace_back(path_);
  all.insert(all.end(), words.begin(), words.end());
  return interp_->call(all);
}

void Widget::configure(const std::vector<Obj>& option_value_pairs) const {
  std::vector<Obj> words{Obj("configure")};
  words.insert(words.end(), option_value_pairs.begin(), option_value_pairs.end());
  call(words);
}

void Widget::destroy() const {
  // Destroying a widget that is already gone does nothing, instead of raising a TclError.
  if (exists()) interp_->call({"destroy", path_});
}

void Widget::bind(const std::string& sequence, Callback fn,
                  const std::vector<std::string>& fields) const {
  // The command is tied to this widget and goes with it.
  const std::string name = command(std::move(fn));
  // The binding script is a list built from the command name and %-fields only:
  // Tk substitutes the fields as list elements, so no event text is ever parsed.
  std::vector<Obj> script{Obj(name)};
  for (const auto& f : fields)
    script.emplace_back(f);
  // For fields {"%x", "%y"} the script is the list "cmd %x %y", so the callback gets the two
  // coordinates as its words.
  interp_->call({"bind", path_, sequence, Obj(script)});
}

}  // namespace tv::tk

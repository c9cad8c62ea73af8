#pragma once
// A handle on a Tk widget: its interpreter and path name. Cheap to copy; it does not
// own the widget, which lives until Tk destroys it.
#include <string>
#include <utility>
#include <vector>

#include "tk/interp.h"

namespace tv::tk {

class Widget {
 public:
  Widget() = default;
  Widget(Interp& interp, std::string path) : interp_(&interp), path_(std::move(path)) {}

  // Creates a widget of `type` ("ttk::frame", "canvas", "toplevel", ...) as a new
  // child of `parent` with a fresh name, then applies the option/value pairs.
  static Widget create(Interp& interp, const std::string& type, const std::string& parent,
                       const std::vector<Obj>& options = {}, const std::string& hint = "w");

  Interp& interp() const { return *interp_; }
  const std::string& path() const { return path_; }
  bool valid() const { return interp_ != nullptr; }
  bool exists() const { return interp_ && interp_->widget_exists(path_); }

  // The widget's own command: path, then the words.
  Obj call(const std::vector<Obj>& words) const;
  template <class... Words>
  Obj operator()(Words&&... words) const {
    return call(std::vector<Obj>{Obj(std::forward<Words>(words))...});
  }

  void configure(const std::vector<Obj>& option_value_pairs) const;
  Obj cget(const std::string& option) const { return (*this)("cget", option); }
  void destroy() const;

  // A C++ callback that is deleted with this widget; gives the Tcl command's name.
  std::string command(std::function<void()> fn) const {
    return interp_->widget_command(path_, std::move(fn));
  }
  std::string command(Callback fn) const { return interp_->widget_command(path_, std::move(fn)); }

  // `bind path sequence cmd`, with the event fields listed in `fields` ("%w" ...)
  // passed to the callback as its words.
  void bind(const std::string& sequence, Callback fn,
            const std::vector<std::string>& fields = {}) const;

 private:
  Interp* interp_ = nullptr;
  std::string path_;
};

// The child path for a new widget of `parent` ("." has no trailing dot).
std::string child_path(const std::string& parent, const std::string& hint);

}  // namespace tv::tk

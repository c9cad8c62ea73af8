#pragma once
// A Tcl array that holds the variables of one window: the elements its entries and
// lists are bound to (-textvariable, -listvariable). The array goes when the object
// goes; a window's state that its callbacks share goes with the last of them, that is
// with the window's widgets.
#include <string>
#include <string_view>

#include "tk/interp.h"

namespace tv::tk {

class VariableArray {
 public:
  // A global array with a fresh name made from `hint`.
  VariableArray(Interp& interp, const std::string& hint);
  ~VariableArray();
  VariableArray(const VariableArray&) = delete;
  VariableArray& operator=(const VariableArray&) = delete;

  // The element's full name, to give a widget as its variable.
  std::string element(std::string_view key) const;
  void set(std::string_view key, const Obj& value);
  Obj get(std::string_view key) const;

 private:
  Interp& interp_;
  std::string name_;
};

}  // namespace tv::tk

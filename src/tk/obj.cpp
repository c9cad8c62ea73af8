/*
 * Converts between Obj and C++ values. Each Tcl call gets a null interpreter, so a failed parse
 * writes no message anywhere; it becomes std::invalid_argument carrying the value's text.
 */
#include "tk/obj.h"

#include <stdexcept>

namespace tv::tk {

// The delegating constructor holds the list's one reference, and each append adds one to the
// element.
Obj::Obj(const std::vector<Obj>& elements) : Obj(Tcl_NewListObj(0, nullptr)) {
  for (const Obj& e : elements)
    Tcl_ListObjAppendElement(nullptr, obj_, e.get());
}

std::string Obj::str() const {
  int length = 0;
  const char* bytes = Tcl_GetStringFromObj(obj_, &length);
  return std::string(bytes, static_cast<std::size_t>(length));
}

// Accepts whatever Tcl reads as an integer; for example "0x1f" gives 31.
long long Obj::to_int() const {
  Tcl_WideInt value = 0;
  if (Tcl_GetWideIntFromObj(nullptr, obj_, &value) != TCL_OK)
    throw std::invalid_argument("not an integer: " + str());
  return value;
}

double Obj::to_double() const {
  double value = 0;
  if (Tcl_GetDoubleFromObj(nullptr, obj_, &value) != TCL_OK)
    throw std::invalid_argument("not a number: " + str());
  return value;
}

bool Obj::to_bool() const {
  int value = 0;
  if (Tcl_GetBooleanFromObj(nullptr, obj_, &value) != TCL_OK)
    throw std::invalid_argument("not a boolean: " + str());
  return value != 0;
}

std::vector<Obj> Obj::elements() const {
  int count = 0;
  Tcl_Obj** items = nullptr;
  // The items array belongs to the list.
  if (Tcl_ListObjGetElements(nullptr, obj_, &count, &items) != TCL_OK)
    throw std::invalid_argument("not a list: " + str());
  std::vector<Obj> out;
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    out.emplace_back(items[i]);
  return out;
}

}  // namespace tv::tk

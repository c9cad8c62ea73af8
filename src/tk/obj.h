#pragma once
// Owning handle of a Tcl_Obj. Every word handed to Tcl travels as one of these, so a
// book name or path is always a single list element and never script text.
#include <tcl.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tv::tk {

class Obj {
 public:
  Obj() : Obj(Tcl_NewObj()) {}
  // Takes a reference of its own on an object from Tcl (new or shared).
  explicit Obj(Tcl_Obj* obj) : obj_(obj) { Tcl_IncrRefCount(obj_); }
  Obj(std::string_view text) : Obj(Tcl_NewStringObj(text.data(), static_cast<int>(text.size()))) {}
  Obj(const std::string& text) : Obj(std::string_view(text)) {}
  Obj(const char* text) : Obj(std::string_view(text)) {}
  Obj(int value) : Obj(Tcl_NewIntObj(value)) {}
  Obj(long value) : Obj(Tcl_NewWideIntObj(value)) {}
  Obj(long long value) : Obj(Tcl_NewWideIntObj(static_cast<Tcl_WideInt>(value))) {}
  Obj(unsigned value) : Obj(Tcl_NewWideIntObj(value)) {}
  Obj(double value) : Obj(Tcl_NewDoubleObj(value)) {}
  Obj(const std::vector<Obj>& elements);  // a Tcl list

  Obj(const Obj& other) : Obj(other.obj_) {}
  Obj(Obj&& other) noexcept : obj_(other.obj_) { other.obj_ = nullptr; }
  Obj& operator=(Obj other) noexcept {
    std::swap(obj_, other.obj_);
    return *this;
  }
  ~Obj() {
    if (obj_) Tcl_DecrRefCount(obj_);
  }

  Tcl_Obj* get() const { return obj_; }
  std::string str() const;
  // Throw std::invalid_argument when the value is not of the kind asked for.
  long long to_int() const;
  double to_double() const;
  bool to_bool() const;
  std::vector<Obj> elements() const;

 private:
  Tcl_Obj* obj_;
};

}  // namespace tv::tk

/*
 * Turns a chain of nested StepFailure exceptions into a report. describe_error walks inward,
 * collecting each step's name outermost first, until it meets an exception that is not a step;
 * that exception's demangled type and text become the kind and message.
 */
#include "base/error_report.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace tv {
namespace {

std::string type_name(const std::type_info& type) {
  int status = 0;
  // The demangled buffer is malloc'd, so std::free releases it. A nonzero status falls back to the
  // mangled name.
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace

std::string ErrorReport::text() const {
  std::string out = "Traceback (most recent call last):\n";
  for (const auto& step : steps)
    out += "  in " + step + "\n";
  out += kind + ": " + message;
  return out;
}

ErrorReport describe_error(std::exception_ptr error) {
  ErrorReport report;
  report.innermost = error;
  while (error) {
    try {
      std::rethrow_exception(error);
    } catch (const StepFailure& step) {
      report.steps.push_back(step.what());
      // Cleared so that a step with nothing nested leaves innermost null, and rethrow_innermost
      // then rethrows the original error.
      report.innermost = nullptr;
      try {
        std::rethrow_if_nested(step);
      } catch (...) {
        error = std::current_exception();
        report.innermost = error;
        continue;
      }
      // A step with nothing nested is itself the innermost failure.
      report.kind = "StepFailure";
      report.message = step.what();
      return report;
    } catch (const std::exception& e) {
      report.kind = type_name(typeid(e));
      report.message = e.what();
      report.innermost = error;
      return report;
    } catch (...) {
      report.kind = "unknown error";
      report.message = "";
      report.innermost = error;
      return report;
    }
  }
  return report;
}

void rethrow_innermost(std::exception_ptr error) {
  ErrorReport report = describe_error(error);
  std::rethrow_exception(report.innermost ? report.innermost : error);
}

}  // namespace tv

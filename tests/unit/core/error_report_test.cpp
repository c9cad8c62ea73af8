/*
 * Checks how in_step wraps a failure with the names of the steps it passed through, and how
 * describe_error and rethrow_innermost recover the step list, the innermost message and the
 * original exception type. ProcessExit is the one exception that passes through the steps
 * unwrapped.
 */
#include "base/error_report.h"

#include <gtest/gtest.h>

#include "base/errors.h"

namespace tv::core {
namespace {

TEST(ErrorReport, CarriesTheStepsAndTheInnermostKind) {
  std::exception_ptr error;
  try {
    in_step("Tomevault", [] { in_step("load_config", [] { throw ValueError("bad line 3"); }); });
  } catch (...) {
    error = std::current_exception();
  }
  const ErrorReport report = describe_error(error);
  // Steps are listed outermost first.
  EXPECT_EQ(report.steps, (std::vector<std::string>{"Tomevault", "load_config"}));
  EXPECT_EQ(report.message, "bad line 3");
  EXPECT_NE(report.kind.find("ValueError"), std::string::npos);
  EXPECT_NE(report.text().find("load_config"), std::string::npos);
  // The wrapping keeps the type: the innermost ValueError is rethrown as itself.
  EXPECT_THROW(rethrow_innermost(error), ValueError);
}

TEST(ErrorReport, AFileNotFoundErrorKeepsItsKindThroughTheSteps) {
  try {
    in_step("Textures", [] { throw FileNotFoundError("資源 x 遺失"); });
  } catch (...) {
    EXPECT_THROW(rethrow_innermost(std::current_exception()), FileNotFoundError);
  }
}

TEST(ErrorReport, AnErrorOutsideAnyStepIsItsOwnReport) {
  const ErrorReport report = describe_error(std::make_exception_ptr(std::runtime_error("x")));
  // An exception that never passed through in_step gives an empty step list and its own message.
  EXPECT_TRUE(report.steps.empty());
  EXPECT_EQ(report.message, "x");
}

TEST(ErrorReport, InStepPassesResultsThrough) {
  EXPECT_EQ(in_step("x", [] { return 42; }), 42);
}

}  // namespace
}  // namespace tv::core

namespace tv::core {
namespace {

// Neither step wraps ProcessExit, so it reaches the catch as itself with its exit code intact.
TEST(ErrorReport, AProcessExitPassesEveryStepUnwrapped) {
  try {
    in_step("Tomevault", [] { in_step("arguments_parser", [] { throw ProcessExit{2}; }); });
    FAIL();
  } catch (const ProcessExit& exit) {
    EXPECT_EQ(exit.code, 2);
  }
}

}  // namespace
}  // namespace tv::core

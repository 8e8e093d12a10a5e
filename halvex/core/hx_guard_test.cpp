/*
 * Checks the guard from both sides: a call that throws must yield the fallback and one critical
 * line, and a call that finishes must yield its own result and leave the log empty. LogCapture
 * collects what the guard writes, so levels and whole lines can be compared.
 */
#include "halvex/core/hx_guard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/log/log.h"

namespace halvex {
namespace {

// Whatever is thrown, the game gets the fallback and the log gets one critical line that names the call.
TEST(HXGuard, AnythingThrownIsContainedAndLoggedAsCriticalOnce) {
  // The first case has a name, so " :" follows it. The second has none, so the message comes
  // straight after the lead and the tail adds the line break.
  const struct {
    void (*thrower)();
    HXGuardText text;
    const char* line;
  } cases[] = {
      {[] { throw std::runtime_error("service down"); },
       {"An exception was raised during ", "IsInitialized"},
       "[HX SDK] An exception was raised during IsInitialized :service down"},
      {[] { throw 42; },
       {"An exception was raised while Displaying GDPR:", {}, "\n"},
       "[HX SDK] An exception was raised while Displaying GDPR:(not a standard exception)\n"},
  };
  for (const auto& c : cases) {
    engine::LogCapture log;
    const int result = HXGuarded(HXGuardLog("[HX SDK] "), c.text, -1, [&] {
      c.thrower();
      return 1;
    });
    EXPECT_EQ(result, -1);
    const auto lines = log.Lines();
    // An assertion rather than an expectation, because lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u) << c.line;
    EXPECT_EQ(lines[0].level, engine::LogLevel::Critical);
    EXPECT_EQ(lines[0].text, c.line);
  }
}

TEST(HXGuard, ACallThatFinishesLogsNothing) {
  engine::LogCapture log;
  int calls = 0;
  EXPECT_TRUE(
      HXGuard(HXGuardLog("[HX SDK] "), {"An exception was raised during ", "Callbacks"}, [&] { ++calls; }));
  EXPECT_EQ(
      HXGuarded(HXGuardLog("[HX SDK] "), {"lead"}, std::string("fallback"), [] { return std::string("x"); }),
      "x");
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace halvex

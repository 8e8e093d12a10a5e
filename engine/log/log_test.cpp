#include "engine/log/log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Log, CaptureSeesLinesWithLevelsAndTakeReturnsOnlyNewOnes) {
  LogCapture capture;
  Log::Info("[REMOTE CONFIG] Config loaded");
  Log::Warning("==Error when parsing amounts {}", 3);
  auto first = capture.Take();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].level, LogLevel::Info);
  EXPECT_EQ(first[0].text, "[REMOTE CONFIG] Config loaded");
  EXPECT_EQ(first[1].level, LogLevel::Warning);
  EXPECT_EQ(first[1].text, "==Error when parsing amounts 3");
  Log::Error("later");
  auto second = capture.Take();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].text, "later");
  EXPECT_EQ(capture.Lines().size(), 3u);
}

TEST(Log, SecretsAreMaskedInEveryOccurrence) {
  LogCapture capture;
  Log::AddSecret("s3cr3t-key");
  Log::Info("key=s3cr3t-key again s3cr3t-key");
  Log::ClearSecrets();
  EXPECT_EQ(capture.Lines().at(0).text, "key=*** again ***");
}

}  // namespace
}  // namespace engine

/*
 * Checks that the scripted clock moves only by explicit calls and derives local time from UTC and
 * the offset, and that requests made of the device can be read back from its fields or, for
 * refused addresses, from the captured log.
 */
#include "engine/device/scripted_device.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"

namespace engine {
namespace {

TEST(ScriptedDevice, ClockMovesOnlyWhenToldAndNowIsLocal) {
  ScriptedDevice device;
  EXPECT_EQ(device.UtcNow(), DateTime(2024, 3, 7, 12, 0, 0));
  EXPECT_EQ(device.UtcNow().Kind(), DateTimeKind::Utc);
  EXPECT_EQ(device.UtcNow(), device.UtcNow());

  // The Local kind is relabelled as UTC without shifting the hour: 14:59:30 stays 14:59:30, and
  // the nine-hour offset makes it 23:59:30 in Now().
  device.SetUtcNow(DateTime(2024, 12, 31, 14, 59, 30, DateTimeKind::Local));
  device.SetUtcOffset(TimeSpan::FromHours(9));
  EXPECT_EQ(device.UtcNow().Kind(), DateTimeKind::Utc);
  EXPECT_EQ(device.Now(), DateTime(2024, 12, 31, 23, 59, 30));
  EXPECT_EQ(device.Now().Kind(), DateTimeKind::Local);

  // 45 seconds carry local time over midnight into 2025 while UTC is still in 2024, so the two
  // dates differ.
  device.Advance(TimeSpan::FromSeconds(45));
  EXPECT_EQ(device.UtcNow(), DateTime(2024, 12, 31, 15, 0, 15));
  EXPECT_EQ(device.Now(), DateTime(2025, 1, 1, 0, 0, 15));
  device.Advance(-TimeSpan::FromDays(1));
  EXPECT_EQ(device.Now(), DateTime(2024, 12, 31, 0, 0, 15));
}

TEST(ScriptedDevice, RecordsAcceptedAddressesQuitsAndRequests) {
  LogCapture capture;
  ScriptedDevice device;
  EXPECT_TRUE(device.OpenUrl("https://arenhold.io/privacy"));
  EXPECT_FALSE(device.OpenUrl("file:///etc/passwd"));
  EXPECT_FALSE(device.OpenUrl("javascript:alert(1)"));
  EXPECT_FALSE(device.OpenUrl("; rm -rf /"));
  // A failed opener differs from a refused address: this one passes the check, so it is recorded
  // although the answer is false, and it adds no refusal to the three counted below.
  device.openSucceeds = false;
  EXPECT_FALSE(device.OpenUrl("mailto:support@arenhold.io"));
  EXPECT_EQ(device.openedUrls,
            (std::vector<std::string>{"https://arenhold.io/privacy", "mailto:support@arenhold.io"}));
  EXPECT_EQ(capture.Count("[DEVICE] Refused to open address"), 3u);
  EXPECT_TRUE(capture.Contains("file:///etc/passwd"));

  EXPECT_FALSE(device.QuitRequested());
  device.Quit();
  device.Quit();
  EXPECT_TRUE(device.QuitRequested());
  EXPECT_EQ(device.quitCount, 2);

  device.SetKeepAwake(true);
  device.SetTargetFrameRate(30);
  EXPECT_TRUE(device.KeepAwake());
  EXPECT_EQ(device.TargetFrameRate(), 30);
  device.language = SystemLanguage::Korean;
  EXPECT_EQ(device.SystemLanguageValue(), SystemLanguage::Korean);
  EXPECT_EQ(device.AppIdentifier(), "io.arenhold.game");
  EXPECT_EQ(device.AppVersion(), "0.1.0");
}

}  // namespace
}  // namespace engine

/*
 * Runs SystemDevice against the real machine and against a temporary folder that replaces the file
 * system root. The real-machine tests can only check plausibility, while the fixture writes known
 * files first and then builds a device, because the figures are read during construction. Kernel
 * name, sysconf values and clock still come from the host, so assertions on those stay loose. The
 * opener test starts a real child process and waits for its output.
 */
#include "engine/device/system_device.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "engine/log/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Uppercase digits fail as well, which matches the lowercase table the hash is printed with.
bool IsHex32(const std::string& text) {
  return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// A folder standing in for the file system root, so the figures of a known machine can be read.
class SystemDeviceOnFakeRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    // Named after the running test so that tests do not share files; the removal below clears what
    // an aborted run may have left.
    root_ = fs::path(::testing::TempDir()) /
            ("arenhold_root_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  void Write(const fs::path& relative, const std::string& content) {
    fs::create_directories((root_ / relative).parent_path());
    // The unnamed stream closes at the end of the statement, so the content is on file before a
    // device reads it. Writing a path again replaces the old content.
    std::ofstream(root_ / relative) << content;
  }
  SystemDevice MakeDevice() {
    // A fixed language keeps the locale variables of the host out of these tests.
    return SystemDevice(SystemDeviceOptions{SystemLanguage::French, root_, "xdg-open"});
  }

  fs::path root_;
};

TEST(SystemDevice, ReportsSaneValuesForThisMachine) {
  const SystemDevice device;
  EXPECT_EQ(device.AppVersion(), ARENHOLD_VERSION);
  EXPECT_FALSE(device.AppVersion().empty());
  EXPECT_EQ(device.AppIdentifier(), "io.arenhold.game");
  EXPECT_FALSE(device.DeviceModel().empty());
  EXPECT_TRUE(IsHex32(device.DeviceUniqueId())) << device.DeviceUniqueId();
  // A second device must arrive at the same id, since nothing random goes into the hash.
  EXPECT_EQ(SystemDevice().DeviceUniqueId(), device.DeviceUniqueId());
  EXPECT_GT(device.SystemMemoryMB(), 0);
  EXPECT_GT(device.ProcessorCount(), 0);
  EXPECT_FALSE(device.ProcessorType().empty());
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(device.OperatingSystem().rfind("Linux ", 0), 0u) << device.OperatingSystem();
  EXPECT_FALSE(device.QuitRequested());
}

TEST(SystemDevice, ClockFollowsTheSystemClockAndZone) {
  const SystemDevice device;
  const DateTime utc = device.UtcNow();
  EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
  const DateTime unix_epoch(1970, 1, 1);
  const double seconds_since_epoch = (utc - unix_epoch).TotalSeconds();
  // Five seconds allow for the time that passes between the two clock reads.
  EXPECT_NEAR(seconds_since_epoch, static_cast<double>(std::time(nullptr)), 5.0);

  const DateTime local = device.Now();
  EXPECT_EQ(local.Kind(), DateTimeKind::Local);
  EXPECT_NEAR((local - device.UtcNow()).TotalSeconds(), device.UtcOffset().TotalSeconds(), 5.0);
  // The largest offset in civil use is +14:00.
  EXPECT_LE(device.UtcOffset().Duration(), TimeSpan::FromHours(14));
}

TEST(SystemDevice, LanguageComesFromTheOverrideOrTheLocaleVariables) {
  EXPECT_EQ(SystemDevice(SystemDeviceOptions{SystemLanguage::Japanese}).SystemLanguageValue(),
            SystemLanguage::Japanese);

  struct Saved {
    const char* name;
    std::optional<std::string> value;
  };
  Saved saved[] = {{"LC_ALL", {}}, {"LC_MESSAGES", {}}, {"LANG", {}}};
  // The text is copied because later setenv calls may invalidate the pointer getenv returned.
  for (Saved& s : saved) {
    if (const char* v = std::getenv(s.name)) s.value = v;
  }
  // Empty values count as unset, so LANG decides here. Each step below then sets a variable of
  // higher rank and expects it to win over those already set.
  setenv("LC_ALL", "", 1);
  setenv("LC_MESSAGES", "", 1);
  setenv("LANG", "ko_KR.UTF-8", 1);
  EXPECT_EQ(SystemDevice::LanguageFromEnvironment(), SystemLanguage::Korean);
  setenv("LC_MESSAGES", "zh_TW.UTF-8", 1);
  EXPECT_EQ(SystemDevice().SystemLanguageValue(), SystemLanguage::ChineseTraditional);
  setenv("LC_ALL", "pt_BR.UTF-8", 1);
  EXPECT_EQ(SystemDevice::LanguageFromEnvironment(), SystemLanguage::Portuguese);
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
  EXPECT_EQ(SystemDevice::LanguageFromEnvironment(), SystemLanguage::Unknown);

  // Variables that were not set at the start need no work: the loop above has already removed
  // them.
  for (const Saved& s : saved) {
    if (s.value) setenv(s.name, s.value->c_str(), 1);
  }
}

TEST_F(SystemDeviceOnFakeRoot, ReadsTheFiguresOfTheMachine) {
  Write("proc/meminfo", "MemTotal:       16318412 kB\nMemFree:         1000000 kB\n");
  Write(
      "proc/cpuinfo",
      "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM) i7-8550U CPU @ 1.80GHz\n");
  Write("sys/devices/virtual/dmi/id/sys_vendor", "LENOVO\n");
  Write("sys/devices/virtual/dmi/id/product_name", "20KHCTO1WW\n");
  Write("etc/machine-id", "0123456789abcdef0123456789abcdef\n");
  Write("etc/os-release", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");

  const SystemDevice device = MakeDevice();
  EXPECT_EQ(device.SystemLanguageValue(), SystemLanguage::French);
  // 16318412 kB / 1024, rounded down.
  EXPECT_EQ(device.SystemMemoryMB(), 15935);
  EXPECT_EQ(device.ProcessorType(), "Intel(R) Core(TM) i7-8550U CPU @ 1.80GHz");
  EXPECT_EQ(device.DeviceModel(), "LENOVO 20KHCTO1WW");
  // The part before " (" comes from the host's uname and differs between machines, so only the
  // os-release part is compared.
  EXPECT_EQ(device.OperatingSystem().substr(device.OperatingSystem().find(" (")),
            " (Debian GNU/Linux 12 (bookworm))");

  // The id is a hash, not the machine id itself, and follows the machine id.
  const std::string id = device.DeviceUniqueId();
  EXPECT_TRUE(IsHex32(id)) << id;
  EXPECT_NE(id, "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(MakeDevice().DeviceUniqueId(), id);
  // The new id shows up only in a newly built device; the existing one keeps what it read.
  Write("etc/machine-id", "fedcba9876543210fedcba9876543210\n");
  EXPECT_NE(MakeDevice().DeviceUniqueId(), id);
}

TEST_F(SystemDeviceOnFakeRoot, FallsBackWhenFilesAreMissing) {
  LogCapture capture;
  Write("proc/cpuinfo", "processor\t: 0\nHardware\t: BCM2835\n");
  Write("var/lib/dbus/machine-id", "0123456789abcdef0123456789abcdef\n");
  const SystemDevice device = MakeDevice();
  // No meminfo was written, so this value comes from sysconf on the host.
  EXPECT_GT(device.SystemMemoryMB(), 0);
  EXPECT_EQ(device.ProcessorType(), "BCM2835");
  EXPECT_FALSE(device.DeviceModel().empty());
  EXPECT_TRUE(IsHex32(device.DeviceUniqueId()));
  // The D-Bus copy of the machine id is enough; the warning belongs to the last resort, the host
  // name.
  EXPECT_FALSE(capture.Contains("No machine id"));

  // With these folders gone no machine id or cpuinfo is left, so the id comes from the host name
  // and the processor type from uname.
  fs::remove_all(root_ / "var");
  fs::remove_all(root_ / "proc");
  const SystemDevice bare = MakeDevice();
  EXPECT_TRUE(capture.Contains("No machine id"));
  EXPECT_TRUE(IsHex32(bare.DeviceUniqueId()));
  EXPECT_FALSE(bare.ProcessorType().empty());
}

// The opener is a stand-in script that writes down the argument it was given. Refused addresses must not
// start it at all, and an accepted one must arrive as a single argument, untouched by any shell.
TEST_F(SystemDeviceOnFakeRoot, OpenUrlStartsTheOpenerOnlyForAcceptedAddresses) {
  const fs::path log = root_ / "opened.txt";
  const fs::path opener = root_ / "opener";
  // Writes the argument count, a bar and the first argument, so a split address would show as a
  // count other than 1.
  Write("opener", "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" + log.string() + "'\n");
  // Without the execute bit the spawn would fail.
  fs::permissions(opener, fs::perms::owner_all);

  LogCapture capture;
  // The path contains slashes, so it is run as given and PATH is not searched.
  SystemDevice device(SystemDeviceOptions{SystemLanguage::English, root_, opener.string()});
  EXPECT_FALSE(device.OpenUrl("file:///etc/passwd"));
  EXPECT_FALSE(device.OpenUrl("javascript:alert(1)"));
  EXPECT_FALSE(device.OpenUrl("; rm -rf /"));
  EXPECT_EQ(capture.Count("Refused to open address"), 3u);
  // Contains '&', '$(...)' and ';', which a shell would act on; they must arrive literally.
  const std::string address = "https://arenhold.io/a?b=1&c=$(id);d";
  EXPECT_TRUE(device.OpenUrl(address));

  std::string content;
  // OpenUrl returns once the opener has started, so its output is polled, for about 500 x 10 ms =
  // 5 s of sleeping at most. Waiting for the newline avoids comparing a half-written line.
  for (int i = 0; i < 500 && content.find('\n') == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(log);
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  EXPECT_EQ(content, "1|" + address + "\n");

  SystemDevice missing(SystemDeviceOptions{SystemLanguage::English, root_, "no-such-opener-arenhold"});
  EXPECT_FALSE(missing.OpenUrl(address));
  EXPECT_TRUE(capture.Contains("Could not start no-such-opener-arenhold"));
}

}  // namespace
}  // namespace engine

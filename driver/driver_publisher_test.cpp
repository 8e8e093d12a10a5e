// The driver's three ways to the publisher: in-process (default), a dev server on loopback (--api, in
// lockstep) and none at all (--offline).

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "devserver/dev_server.h"
#include "devserver/publisher_api.h"
#include "driver/driver.h"

namespace game {
namespace {

std::string LogText(DriverOptions options, const std::string& script) {
  std::string error;
  auto driver = Driver::Create(std::move(options), error);
  EXPECT_NE(driver, nullptr) << error;
  if (!driver) return {};
  std::istringstream in(script + "\nlog\n");
  std::ostringstream out;
  driver->Run(in, out);
  return out.str();
}

TEST(DriverPublisher, TheConnectivityProbeReachesThePublisherEachWay) {
  DriverOptions inProcess;
  inProcess.settings.signingSecret = "in-process-secret";
  const std::string served = LogText(inProcess, "wait 1\nprefs");
  EXPECT_NE(served.find("[DEVSERVER] GET /v1/health -> 200"), std::string::npos);
  EXPECT_NE(served.find("Internet connection OK !"), std::string::npos);
  EXPECT_EQ(served.find("in-process-secret"), std::string::npos);

  DriverOptions offline;
  offline.offline = true;
  const std::string cut = LogText(offline, "wait 1");
  EXPECT_NE(cut.find("...No internet connection !"), std::string::npos);

  devserver::PublisherApi api({}, [] { return engine::DateTime(2024, 3, 7, engine::DateTimeKind::Utc); });
  std::string error;
  auto server = devserver::DevServer::Start(api, "127.0.0.1", 0, error);
  ASSERT_TRUE(server) << error;
  DriverOptions remote;
  remote.api = server->BaseUrl();
  const std::string lockstep = LogText(remote, "wait 0.1");
  // In lockstep the answer of the first frame's probe is there a frame later, however slow the machine.
  EXPECT_NE(lockstep.find("Internet connection OK !"), std::string::npos);
  // The trusted clock asks for the time in the same first frame; the two may reach the server in
  // either order.
  const auto requests = api.Requests();
  EXPECT_TRUE(std::any_of(requests.begin(), requests.end(),
                          [](const devserver::LoggedRequest& r) { return r.path == "/v1/health"; }));
}

// Two starts on one data folder: the session count grows, the first start's date stays, the device's
// figures are told once, and the signing secret is nowhere in the folder.
TEST(DriverPublisher, SessionsAreCountedAndServicesToldThroughTheJournal) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("arenhold-driver-sessions-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  DriverOptions options;
  options.dataDir = folder;
  options.settings.signingSecret = "Sessions-Secret-1";
  const std::string out = LogText(options,
                                  "wait 1\nprefs CurrentSessionNumber dateFirstCo\nrestart\nwait 1\n"
                                  "prefs CurrentSessionNumber dateFirstCo");
  std::istringstream lines(out);
  std::vector<nlohmann::json> prefs;
  for (std::string line; std::getline(lines, line);) {
    auto json = nlohmann::json::parse(line);
    if (json.contains("prefs")) prefs.push_back(json["prefs"]);
  }
  ASSERT_EQ(prefs.size(), 2u);
  EXPECT_EQ(prefs[0]["CurrentSessionNumber"]["value"], 1);
  EXPECT_EQ(prefs[1]["CurrentSessionNumber"]["value"], 2);
  EXPECT_EQ(prefs[0]["dateFirstCo"], prefs[1]["dateFirstCo"]);

  std::ifstream journal(folder / "events.jsonl");
  std::string text((std::istreambuf_iterator<char>(journal)), std::istreambuf_iterator<char>());
  size_t hardware = 0;
  const std::string once = "\"service\":\"game_events\",\"kind\":\"design\",\"name\":\"HardwareInfo\"";
  for (size_t at = text.find(once); at != std::string::npos; at = text.find(once, at + 1)) ++hardware;
  EXPECT_EQ(hardware, 1u);
  EXPECT_NE(text.find("\"SDKLoadComplete\""), std::string::npos);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content.find("Sessions-Secret-1"), std::string::npos) << entry.path();
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace game

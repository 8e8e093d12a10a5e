#pragma once
// A driver script played in a test as `arenhold-cli run` plays it: the exit code, everything printed and
// one parsed JSON object per line. Tests set the options; this runs the script.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "driver/driver.h"

namespace game::testing {

struct DriverScriptRun {
  int exitCode = 0;
  std::string output;
  std::vector<nlohmann::json> lines;
};

inline DriverScriptRun RunDriverScript(DriverOptions options, const std::string& script) {
  std::string error;
  auto driver = Driver::Create(std::move(options), error);
  EXPECT_NE(driver, nullptr) << error;
  if (!driver) return {};
  std::istringstream in(script);
  std::ostringstream out;
  DriverScriptRun run;
  run.exitCode = driver->Run(in, out);
  run.output = out.str();
  std::istringstream printed(run.output);
  for (std::string line; std::getline(printed, line);) run.lines.push_back(nlohmann::json::parse(line));
  return run;
}

}  // namespace game::testing

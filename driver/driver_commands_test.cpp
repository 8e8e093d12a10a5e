/*
 * Holds the driver's script-command table against the places that must agree with it: the README,
 * the help text and the usage errors. The README is parsed into (form, help) pairs and compared
 * with the table as whole vectors, so the order of the rows counts too. The wrong-argument lines
 * run as one script, and their answers are matched to the cases by position.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "driver/driver.h"
#include "driver/testing/driver_script.h"

namespace game {
namespace {

// The rows of the README's script-command table, as (form, help) with the table's escaped bars undone.
std::vector<std::pair<std::string, std::string>> ReadmeCommands() {
  std::ifstream in(ARENHOLD_README);
  EXPECT_TRUE(in) << "cannot read " << ARENHOLD_README;
  std::vector<std::pair<std::string, std::string>> rows;
  bool inList = false;
  const std::regex row(R"(^\| `(.+)` \| (.+) \|$)");
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("Script commands")) {
      inList = true;
      continue;
    }
    if (!inList) continue;
    if (line.empty() && !rows.empty()) break;  // the blank line after the table ends it
    std::smatch match;
    if (!std::regex_match(line, match, row)) continue;
    std::string form = match[1];
    // Each pass erases the backslash at the found position, which then holds the bar, and searches
    // on from there: a\|b is found at 1, becomes a|b, and the next search starts at 1.
    for (size_t at = form.find("\\|"); at != std::string::npos; at = form.find("\\|", at)) form.erase(at, 1);
    rows.emplace_back(std::move(form), match[2]);
  }
  return rows;
}

TEST(DriverCommands, TheReadmeListsExactlyTheCommandTableWithItsHelpLines) {
  std::vector<std::pair<std::string, std::string>> table;
  for (const DriverCommand& command : DriverCommands()) {
    table.emplace_back(command.Form(), std::string(command.help));
  }
  EXPECT_EQ(ReadmeCommands(), table);
}

TEST(DriverCommands, NamesAreUniqueAndHelpListsEveryForm) {
  const std::string help = DriverCommandsHelp();
  for (const DriverCommand& command : DriverCommands()) {
    // A lookup by name yields one address, so of two entries sharing a name at least one would
    // differ from it.
    EXPECT_EQ(FindDriverCommand(command.name), &command) << command.name << " is in the table twice";
    // The two spaces on both sides keep a form from being found merely as the start of a longer
    // one.
    EXPECT_NE(help.find("  " + command.Form() + "  "), std::string::npos) << command.name;
    EXPECT_FALSE(command.help.empty()) << command.name;
  }
  EXPECT_EQ(FindDriverCommand("jump"), nullptr);
}

// A command given the wrong arguments answers with its form from the table, and the script goes on.
TEST(DriverCommands, UsageErrorsComeFromTheTable) {
  struct Case {
    std::string line;
    std::string_view command;
  };
  const std::vector<Case> cases = {
      {"wait", "wait"},
      {"wait -1", "wait"},
      {"frames 1.5", "frames"},
      {"tap", "tap"},
      {"press a b", "press"},
      {"release", "release"},
      {"key home", "key"},
      {"focus maybe", "focus"},
      {"network", "network"},
      {"clock soon", "clock"},
      {"restart now", "restart"},
      {"rv later", "rv"},
      {"text", "text"},
      {"active a b", "active"},
      {"tree a b", "tree"},
      {"pref-set gold", "pref-set"},
      {"pref-set gold bool 1", "pref-set"},
      {"until", "until"},
      {"until a -2", "until"},
      {"type", "type"},
  };
  std::string script;
  for (const Case& c : cases) script += c.line + "\n";
  // A successful frames prints nothing and prefs prints one line, hence one answer per case plus
  // one.
  script += "frames 1\nprefs nothing\n";
  DriverOptions options;
  options.now = "2024-03-07T12:00:00Z";
  options.tzOffsetMinutes = 0;
  options.culture = "en-US";
  const auto run = testing::RunDriverScript(std::move(options), script);
  ASSERT_EQ(run.lines.size(), cases.size() + 1);
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(run.lines[i]["error"], "usage: " + FindDriverCommand(cases[i].command)->Form())
        << cases[i].line;
  }
  EXPECT_TRUE(run.lines.back().contains("prefs"));
  EXPECT_EQ(run.exitCode, 1);
}

}  // namespace
}  // namespace game

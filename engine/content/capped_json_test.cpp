// The caps every reader of outside JSON goes through: what passes, what is refused, and that the
// refusal names where it happened.

#include "engine/content/capped_json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Wraps `inner` in `depth` arrays, one level of nesting each: Nested(2) is "[[1]]".
std::string Nested(int depth, const std::string& inner = "1") {
  return std::string(static_cast<size_t>(depth), '[') + inner + std::string(static_cast<size_t>(depth), ']');
}

// Each level has a member "a", so unlike bare arrays a refusal has a name to report.
// NestedObjects(2) is {"a": {"a": 1}}.
std::string NestedObjects(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += R"({"a": )";
  return text + "1" + std::string(static_cast<size_t>(depth), '}');
}

// The parser counts the outermost container as depth 0 and a container is refused once its depth
// reaches `maxDepth`, so 64 brackets (depths 0 to 63) pass and the 65th is refused. In the "gem"
// case the object's name wins over the member "value", which it can only do because "key" is read
// before the nesting starts.
TEST(CappedJson, RefusesWhatIsTooLargeOrTooDeepAndNamesWhere) {
  const struct {
    const char* name;
    std::string text;
    JsonCaps caps;
    std::string refused;  // empty: read
  } cases[] = {
      {"at the depth limit", Nested(64), {1 << 20}, ""},
      {"one level deeper", Nested(65), {1 << 20}, "it is nested deeper than 64 levels"},
      {"a hundred thousand deep", Nested(100000), {1 << 20}, "it is nested deeper than 64 levels"},
      {"deep under a member",
       R"({"a": {"gold": )" + Nested(100000) + "}}",
       {1 << 20},
       R"("gold" is nested deeper than 64 levels)"},
      {"objects count as levels", NestedObjects(70), {1 << 20}, R"("a" is nested deeper)"},
      {"the object's name before its member",
       R"({"values": [{"key": "gem", "value": )" + Nested(99) + "}]}",
       {1 << 20, 64, "key"},
       R"("gem" is nested deeper)"},
      {"a lower cap", Nested(5), {1 << 20, 4}, "nested deeper than 4 levels"},
      {"brackets inside texts are text", R"({"a": ")" + std::string(1000, '[') + R"("})", {1 << 20}, ""},
      {"one byte too many", "[1, 2]", {5}, "it is larger than the 5 bytes accepted (6 bytes)"},
      {"not JSON", "{\"a\": ", {1 << 20}, "it is not JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const auto json = ParseCappedJson<nlohmann::ordered_json>(c.text, c.caps, error);
    if (c.refused.empty()) {
      EXPECT_TRUE(json.has_value()) << error;
    } else {
      EXPECT_FALSE(json.has_value());
      EXPECT_NE(error.find(c.refused), std::string::npos) << error;
      EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
      // A short message shows that the refusal does not echo the document, which runs to 200,000
      // brackets in the deepest cases.
      EXPECT_LT(error.size(), 200u);
    }
  }
}

TEST(CappedJson, ContentFilesKeepTheLineAndColumnOfASyntaxFault) {
  std::string problem;
  EXPECT_FALSE(ParseContentJson<nlohmann::json>("{\n  \"a\": 1,\n  \"b\" 2\n}", problem));
  EXPECT_NE(problem.find("line 3, column"), std::string::npos) << problem;
  // This text is valid JSON, for which JsonSyntaxError returns an empty string, so a depth refusal
  // has to keep its own message.
  EXPECT_FALSE(ParseContentJson<nlohmann::json>("{\"m\": " + Nested(1000) + "}", problem));
  EXPECT_EQ(problem, R"("m" is nested deeper than 64 levels)");
}

}  // namespace
}  // namespace engine

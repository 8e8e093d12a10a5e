/*
 * Checks that HXEventFields keeps its fields in insertion order, that emplace leaves an existing
 * field alone while assignment through operator[] replaces its value in place, and that equality
 * depends on order. Names strips the values, so that the order can be compared by itself.
 */
#include "halvex/core/hx_event_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace halvex {
namespace {

std::vector<std::string> Names(const HXEventFields& fields) {
  std::vector<std::string> names;
  for (const auto& [name, value] : fields) names.push_back(name);
  return names;
}

TEST(HXEventFieldsTest, FieldsKeepTheOrderTheyWereAddedIn) {
  HXEventFields fields = {{"TransactionType", std::string("Sink")}, {"Amount", std::string("-1.000")}};
  fields.emplace("AmountMagnitude", 1.0);
  fields["CurrentProgression03"] = std::string();
  EXPECT_EQ(Names(fields), (std::vector<std::string>{"TransactionType", "Amount", "AmountMagnitude",
                                                     "CurrentProgression03"}));
  // A name already there keeps its first value and its place.
  EXPECT_FALSE(fields.emplace("TransactionType", std::string("Source")));
  EXPECT_EQ(fields.find("TransactionType")->second, HXValue(std::string("Sink")));
  // Assignment overwrites where emplace refuses: "Amount" goes from -1.000 to 2.000 but stays at
  // index 1, and the size stays 4.
  fields["Amount"] = std::string("2.000");
  EXPECT_EQ(Names(fields).at(1), "Amount");
  EXPECT_EQ(fields.size(), 4u);
  EXPECT_EQ(fields.find("missing"), fields.end());
}

TEST(HXEventFieldsTest, EqualOnlyInTheSameOrder) {
  const HXEventFields ab = {{"a", 1}, {"b", 2}};
  const HXEventFields ba = {{"b", 2}, {"a", 1}};
  EXPECT_EQ(ab, (HXEventFields{{"a", 1}, {"b", 2}}));
  EXPECT_NE(ab, ba);
}

}  // namespace
}  // namespace halvex

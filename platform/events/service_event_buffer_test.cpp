/*
 * Builds events of different sizes and value types in one buffer and compares each with a plain
 * ServiceEvent holding the expected content. The comparison covers each field's value type as well
 * as its value, so a slot left with its old type would show.
 */
#include "platform/events/service_event_buffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

bool Same(const ServiceEvent& a, const ServiceEvent& b) {
  return a.service == b.service && a.kind == b.kind && a.name == b.name && a.value == b.value &&
         a.fields == b.fields;
}

// One buffer, events of other sizes and value types one after the other: each reads exactly as built,
// with nothing left over from the one before.
TEST(ServiceEventBuffer, EachEventReadsAsBuiltWhateverCameBefore) {
  const std::vector<ServiceEvent> events = {
      {"", "design", "Victory", 1.5, {{"gold", std::string("12.5")}, {"rank", 3LL}, {"fever", true}}},
      {"", "progression", "Complete", std::nullopt, {{"progression01", std::string("Challenge")}}},
      {"", "design", "", 0.0, {}},
      {"",
       "event",
       "Long",
       std::nullopt,
       {{"a", 1.0}, {"b", std::string(200, 'b')}, {"c", 2LL}, {"d", std::string("d")}, {"e", false}}},
      {"", "event", "Types swapped", std::nullopt, {{"a", std::string("now a text")}, {"b", 7LL}}},
  };
  ServiceEventBuffer buffer;
  // The second round begins with the slots and strings the last event left behind, so even the
  // first event is then built in used storage.
  for (int round = 0; round < 2; ++round) {
    for (const ServiceEvent& expected : events) {
      buffer.Begin(expected.kind, expected.value);
      buffer.name() = expected.name;
      for (const auto& [name, value] : expected.fields) {
        ServiceEventBuffer::Field& field = buffer.AddField();
        field.first = name;
        // Text goes through SetValue to reuse a string already in the slot; other values are
        // assigned, which switches the slot's type when it differs, as for "b" going from 200
        // letters to 7.
        if (const auto* text = std::get_if<std::string>(&value)) {
          ServiceEventBuffer::SetValue(field.second, *text);
        } else {
          field.second = value;
        }
      }
      EXPECT_TRUE(Same(buffer.Event(), expected)) << expected.name << " in round " << round;
    }
  }
}

}  // namespace
}  // namespace platform

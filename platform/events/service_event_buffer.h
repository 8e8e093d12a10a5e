#pragma once
// One event built again and again in the same storage: its strings and field slots keep their capacity
// from one event to the next, so an adapter that sends every victory and purchase allocates nothing
// once warm. Begin an event, set its name and add its fields in order, then hand Event() on.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/events/service_event.h"

namespace platform {

class ServiceEventBuffer {
 public:
  using Field = std::pair<std::string, ServiceValue>;

  // A new event of `kind`: no name, no fields (their storage kept for the ones added next).
  void Begin(std::string_view kind, std::optional<double> value);
  std::string& name() { return event_.name; }
  // The next field, its slot reused from an earlier event where there is one: set its name (first) and
  // its value (SetValue) in place.
  Field& AddField();
  void AddField(std::string_view name, std::string_view text) { SetValue(Named(name).second, text); }
  void AddField(std::string_view name, long long number) { Named(name).second = number; }
  void AddField(std::string_view name, double number) { Named(name).second = number; }

  const ServiceEvent& Event() const { return event_; }

  // A value slot set to a text, reusing the text it held.
  static void SetValue(ServiceValue& slot, std::string_view text);
  // A value slot's text, emptied, to append to.
  static std::string& ClearedText(ServiceValue& slot);

 private:
  Field& Named(std::string_view name) {
    Field& field = AddField();
    field.first.assign(name);
    return field;
  }

  ServiceEvent event_;
  // Slots of fields a longer event had, kept for the next one; the earliest field is at the back.
  std::vector<Field> spare_;
};

}  // namespace platform

#include "platform/events/service_event_buffer.h"

namespace platform {

void ServiceEventBuffer::Begin(std::string_view kind, std::optional<double> value) {
  event_.kind.assign(kind);
  event_.name.clear();
  event_.value = value;
  // Back in reverse, so that AddField hands out the slots in their old order: a slot keeps the type of
  // value it held, and events of one kind put the same types in the same places.
  auto& fields = event_.fields;
  for (auto it = fields.rbegin(); it != fields.rend(); ++it) spare_.push_back(std::move(*it));
  fields.clear();
}

ServiceEventBuffer::Field& ServiceEventBuffer::AddField() {
  auto& fields = event_.fields;
  if (spare_.empty()) return fields.emplace_back();
  fields.push_back(std::move(spare_.back()));
  spare_.pop_back();
  return fields.back();
}

void ServiceEventBuffer::SetValue(ServiceValue& slot, std::string_view text) {
  ClearedText(slot).assign(text);
}

std::string& ServiceEventBuffer::ClearedText(ServiceValue& slot) {
  if (auto* held = std::get_if<std::string>(&slot)) {
    held->clear();
    return *held;
  }
  return slot.emplace<std::string>();
}

}  // namespace platform

/*
 * Keeps named values in an ordered JSON object, so fields come out in the order they were first
 * added and a repeated name replaces the value in its old place. The header's templates widen
 * numbers to 64 bits or to double and end in the typed functions here. A list takes one BeginList,
 * then a Push for each value.
 */
#include "engine/scene/inspector.h"

#include <nlohmann/json.hpp>

namespace engine {

Inspector::Inspector()
    : fields_(std::make_unique<nlohmann::ordered_json>(nlohmann::ordered_json::object())) {}
// Defined here, where the JSON type is complete: the header only declares it forward, and
// unique_ptr cannot delete an incomplete type.
Inspector::~Inspector() = default;

void Inspector::Field(std::string_view name, bool value) {
  (*fields_)[std::string(name)] = value;
}
void Inspector::Field(std::string_view name, std::string_view value) {
  (*fields_)[std::string(name)] = std::string(value);
}
void Inspector::Field(std::string_view name, std::nullptr_t) {
  (*fields_)[std::string(name)] = nullptr;
}
void Inspector::Field(std::string_view name, const nlohmann::ordered_json& value) {
  (*fields_)[std::string(name)] = value;
}
void Inspector::Signed(std::string_view name, std::int64_t value) {
  (*fields_)[std::string(name)] = value;
}
void Inspector::Unsigned(std::string_view name, std::uint64_t value) {
  (*fields_)[std::string(name)] = value;
}
void Inspector::Real(std::string_view name, double value) {
  (*fields_)[std::string(name)] = value;
}
void Inspector::BeginList(std::string_view name) {
  // Points into the ordered object, whose entries may move when a field is added, so it holds only
  // until then. The range overload of Field pushes straight after this call; an empty range leaves
  // [].
  list_ = &((*fields_)[std::string(name)] = nlohmann::ordered_json::array());
}
void Inspector::Push(bool value) {
  list_->push_back(value);
}
void Inspector::Push(std::string_view value) {
  list_->push_back(std::string(value));
}
void Inspector::PushSigned(std::int64_t value) {
  list_->push_back(value);
}
void Inspector::PushUnsigned(std::uint64_t value) {
  list_->push_back(value);
}
void Inspector::PushReal(double value) {
  list_->push_back(value);
}
bool Inspector::empty() const {
  return fields_->empty();
}

}  // namespace engine

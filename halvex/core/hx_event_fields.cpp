/*
 * Keeps the fields in a plain vector of name and value pairs and searches it from the front, which
 * preserves the order of insertion at the price of a linear lookup. Both emplace and operator[]
 * search before they append, so neither adds a name twice.
 */
#include "halvex/core/hx_event_fields.h"

#include <algorithm>
#include <stdexcept>

namespace halvex {

HXEventFields::HXEventFields(std::initializer_list<value_type> fields) {
  fields_.reserve(fields.size());
  for (const value_type& field : fields) emplace(field.first, field.second);
}

bool HXEventFields::emplace(std::string name, HXValue value) {
  if (contains(name)) return false;
  fields_.emplace_back(std::move(name), std::move(value));
  return true;
}

HXEventFields::iterator HXEventFields::find(std::string_view name) {
  return std::find_if(fields_.begin(), fields_.end(),
                      [name](const value_type& f) { return f.first == name; });
}

HXEventFields::const_iterator HXEventFields::find(std::string_view name) const {
  return std::find_if(fields_.begin(), fields_.end(),
                      [name](const value_type& f) { return f.first == name; });
}

HXValue& HXEventFields::operator[](std::string_view name) {
  auto it = find(name);
  if (it != fields_.end()) return it->second;
  // The reference points into the vector, so a later insertion may move the fields and leave it
  // dangling.
  return fields_.emplace_back(std::string(name), std::string()).second;
}

const HXValue& HXEventFields::at(std::string_view name) const {
  auto it = find(name);
  if (it == fields_.end()) throw std::out_of_range("no event field named " + std::string(name));
  return it->second;
}

}  // namespace halvex

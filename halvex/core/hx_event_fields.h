#pragma once
// The named values of one analytics event, kept in the order they were added. The services read the
// fields of a resource event in the order the game lists them, so a sorted map, which would hand them
// over alphabetically, is not what they expect.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "halvex/core/hx_value.h"

namespace halvex {

class HXEventFields {
 public:
  using value_type = std::pair<std::string, HXValue>;
  using iterator = std::vector<value_type>::iterator;
  using const_iterator = std::vector<value_type>::const_iterator;

  HXEventFields() = default;
  // In the order given; a name given twice keeps its first value, as `emplace` does.
  HXEventFields(std::initializer_list<value_type> fields);

  // Adds the field at the end. A name that is already there keeps its value and place; answers whether
  // the field was added.
  bool emplace(std::string name, HXValue value);
  // The field, or end() when there is none of that name.
  iterator find(std::string_view name);
  const_iterator find(std::string_view name) const;
  bool contains(std::string_view name) const { return find(name) != end(); }
  size_t count(std::string_view name) const { return contains(name) ? 1 : 0; }
  // The field's value, added at the end (as an empty text) when there is none yet.
  HXValue& operator[](std::string_view name);
  // The field's value; std::out_of_range when there is none of that name.
  const HXValue& at(std::string_view name) const;

  iterator begin() { return fields_.begin(); }
  iterator end() { return fields_.end(); }
  const_iterator begin() const { return fields_.begin(); }
  const_iterator end() const { return fields_.end(); }
  size_t size() const { return fields_.size(); }
  bool empty() const { return fields_.empty(); }

  // Equal when the same fields come in the same order.
  bool operator==(const HXEventFields&) const = default;

 private:
  std::vector<value_type> fields_;
};

}  // namespace halvex

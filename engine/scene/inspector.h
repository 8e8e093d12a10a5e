#pragma once
// Collects the inspectable state of a manager as named fields. The headless driver's `dump` prints it as
// JSON; the desktop debug overlay draws it.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine {

class Inspector {
 public:
  template <typename T>
  void Field(std::string_view name, const T& value) {
    fields_[std::string(name)] = value;
  }
  const nlohmann::ordered_json& fields() const { return fields_; }
  bool empty() const { return fields_.empty(); }

 private:
  nlohmann::ordered_json fields_ = nlohmann::ordered_json::object();
};

}  // namespace engine

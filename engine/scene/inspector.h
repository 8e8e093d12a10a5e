#pragma once
// Collects the inspectable state of a manager as named fields. The headless driver's `dump` prints it as
// JSON; the desktop debug overlay draws it. Nearly every behaviour implements Inspect, so this header
// stays free of the JSON library: fields of plain values go through the overloads below, and a manager
// with a nested value builds it as JSON in its own file.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

class Inspector {
 public:
  Inspector();
  ~Inspector();
  Inspector(const Inspector&) = delete;
  Inspector& operator=(const Inspector&) = delete;

  void Field(std::string_view name, bool value);
  template <std::integral T>
  requires(!std::same_as<T, bool>) void Field(std::string_view name, T value) {
    if constexpr (std::is_signed_v<T>) {
      Signed(name, static_cast<std::int64_t>(value));
    } else {
      Unsigned(name, static_cast<std::uint64_t>(value));
    }
  }
  template <std::floating_point T>
  void Field(std::string_view name, T value) {
    Real(name, static_cast<double>(value));
  }
  void Field(std::string_view name, std::string_view value);
  void Field(std::string_view name, const char* value) { Field(name, std::string_view(value)); }
  void Field(std::string_view name, const std::string& value) { Field(name, std::string_view(value)); }
  void Field(std::string_view name, std::nullptr_t);
  void Field(std::string_view name, const nlohmann::ordered_json& value);
  // A list of plain values (names, numbers, flags).
  template <std::ranges::input_range R>
  requires(!std::convertible_to<const R&, std::string_view>) void Field(std::string_view name,
                                                                        const R& values) {
    BeginList(name);
    for (const auto& value : values) Push(value);
  }

  const nlohmann::ordered_json& fields() const { return *fields_; }
  bool empty() const;

 private:
  void Signed(std::string_view name, std::int64_t value);
  void Unsigned(std::string_view name, std::uint64_t value);
  void Real(std::string_view name, double value);
  void BeginList(std::string_view name);
  void Push(bool value);
  template <std::integral T>
  requires(!std::same_as<T, bool>) void Push(T value) {
    if constexpr (std::is_signed_v<T>) {
      PushSigned(static_cast<std::int64_t>(value));
    } else {
      PushUnsigned(static_cast<std::uint64_t>(value));
    }
  }
  template <std::floating_point T>
  void Push(T value) {
    PushReal(static_cast<double>(value));
  }
  void Push(std::string_view value);
  void PushSigned(std::int64_t value);
  void PushUnsigned(std::uint64_t value);
  void PushReal(double value);

  std::unique_ptr<nlohmann::ordered_json> fields_;
  nlohmann::ordered_json* list_ = nullptr;  // the list BeginList opened, filled by Push
};

}  // namespace engine

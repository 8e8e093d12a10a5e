#pragma once
// What the player agreed to under the privacy law: targeted advertising, analytics and being above the
// age limit. One object is shared by the privacy-law manager and its windows, which edit it in place.

namespace halvex {

class HXGDPRStatus {
 public:
  bool TargetedAdvertisingAccepted = true;
  bool AnalyticsAccepted = true;
  bool IsAboveAgeLimit = true;

  // Analytics is not part of it: a player may refuse analytics and still be fully accepted.
  bool IsFullyAccepted() const { return TargetedAdvertisingAccepted && IsAboveAgeLimit; }

  static HXGDPRStatus FullyAccepted() { return {true, true, true}; }
  // What a platform failure or a refusal gives; analytics stays as given unless said otherwise.
  static HXGDPRStatus Refused(bool analytics = true) { return {false, analytics, false}; }
  // Nobody has answered yet: nothing is accepted until the player says so.
  static HXGDPRStatus NotAnswered() { return {false, false, false}; }

  void SetGDPRValues(bool accepted) { TargetedAdvertisingAccepted = IsAboveAgeLimit = accepted; }
  void SetGDPRValues(const HXGDPRStatus& other) { *this = other; }

  friend bool operator==(const HXGDPRStatus&, const HXGDPRStatus&) = default;
};

}  // namespace halvex

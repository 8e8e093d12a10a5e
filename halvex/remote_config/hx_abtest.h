#pragma once
// The A/B test the player is in, as the remote-configuration service described it. Every member is the
// service's text; a member it did not send is empty.

#include <string>

namespace halvex {

struct HXABTest {
  std::string Id, Name, StartTs, EndTs, MaturationTime, Cohort, AppId, Type, Platform, Build, Status, Quality,
      LastUpdateUserId, UpdateTime;
};

}  // namespace halvex

/*
 * Takes one sign-in and one sign-out through the static functions and checks the state after each
 * step.
 */
#include "halvex/authentication/hx_authentication.h"

#include <gtest/gtest.h>

#include "engine/loop/engine.h"

namespace halvex {
namespace {

TEST(HXAuthentication, ASignInKeepsTheUserIdAndSignOutIsAsked) {
  engine::Engine engine;
  EXPECT_FALSE(HXAuthentication::IsSignedIn());
  int signOuts = 0;
  auto sub = HXAuthentication::Callbacks()->SignOutRequested.Subscribe([&] { ++signOuts; });
  // Raising the event by hand plays the part of a sign-in adapter; the manager's own listener then
  // stores the id and sets the flag.
  HXAuthentication::Callbacks()->SignInSucceded.Raise("player-7");
  EXPECT_TRUE(HXAuthentication::IsSignedIn());
  EXPECT_EQ(HXAuthentication::UserId(), "player-7");
  HXAuthentication::SignOut();
  EXPECT_FALSE(HXAuthentication::IsSignedIn());
  EXPECT_EQ(signOuts, 1);
}

}  // namespace
}  // namespace halvex

/*
 * Drives a Button on a real node and counts the events it raises, to check which of press, release
 * and click follow from each sequence of calls.
 */
#include "engine/ui/button.h"

#include <gtest/gtest.h>

#include "engine/loop/engine.h"

namespace engine {
namespace {

struct Counts {
  int press = 0, release = 0, click = 0;
};

struct ButtonFixture : ::testing::Test {
  // Must stay the first member: the initialisers of `node` and `button` below use it, and members
  // are initialised in the order of declaration.
  Engine engine;
  Node& node = engine.CreateNode("attackBtn");
  Button& button = node.AddComponent<Button>();
  Counts counts;
  std::vector<Subscription> subs;

  ButtonFixture() {
    subs.push_back(button.OnPress().Subscribe([this] { ++counts.press; }));
    subs.push_back(button.OnRelease().Subscribe([this] { ++counts.release; }));
    subs.push_back(button.OnClick().Subscribe([this] { ++counts.click; }));
  }
};

TEST_F(ButtonFixture, TapPressesReleasesAndClicks) {
  button.Tap();
  EXPECT_EQ(counts.press, 1);
  EXPECT_EQ(counts.release, 1);
  EXPECT_EQ(counts.click, 1);
}

TEST_F(ButtonFixture, ReleaseOutsideIsNoClick) {
  button.Press();
  button.Release(false);
  EXPECT_EQ(counts.release, 1);
  EXPECT_EQ(counts.click, 0);
}

TEST_F(ButtonFixture, UnusableButtonsIgnorePressesButHeldOnesStillRelease) {
  button.interactable = false;
  // The ignored press leaves the button not held, so the release inside Tap returns before raising
  // anything.
  button.Tap();
  EXPECT_EQ(counts.press, 0);
  EXPECT_EQ(counts.release, 0);

  button.interactable = true;
  button.Press();
  node.SetActive(false);  // hidden while held: the hold ends, but it is no click
  // The press was accepted earlier, so the release is raised; the inactive node then makes
  // Usable() false, which withholds the click although the pointer is still over the button.
  button.Release(true);
  EXPECT_EQ(counts.release, 1);
  EXPECT_EQ(counts.click, 0);
}

}  // namespace
}  // namespace engine

// The pieces of the consent flow that decide on their own: the platform's purpose string, what full
// acceptance means, and the simple window's confirm rule by flexibility.

#include <gtest/gtest.h>

#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "halvex/consent/hx_cmp_reader.h"
#include "halvex/consent/hx_gdpr_display_simple.h"
#include "halvex/consent/hx_gdpr_status.h"

namespace halvex {
namespace {

// Each case moves one edge of the rule. Nine ones fail because the tenth purpose is missing, the 0
// in eleventh place is ignored, a 0 in first place fails although nine others are granted, and an
// empty string counts as no consent.
TEST(HXConsent, GenericConsentNeedsTheFirstTenPurposes) {
  const struct {
    const char* purposes;
    bool generic;
  } cases[] = {
      {"111111111", false}, {"1111111111", true}, {"11111111110", true}, {"0111111111", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(HXCMPReader::HasGenericConsent(c.purposes), c.generic) << c.purposes;
}

// IsFullyAccepted reads advertising and age alone, so switching analytics off must not change it.
// Refused() keeps analytics on unless false is passed, while NotAnswered() turns all three off.
TEST(HXConsent, FullAcceptanceLeavesAnalyticsOut) {
  HXGDPRStatus status = HXGDPRStatus::FullyAccepted();
  status.AnalyticsAccepted = false;
  EXPECT_TRUE(status.IsFullyAccepted());
  EXPECT_FALSE(HXGDPRStatus::Refused().IsFullyAccepted());
  EXPECT_TRUE(HXGDPRStatus::Refused().AnalyticsAccepted);
  EXPECT_FALSE(HXGDPRStatus::Refused(false).AnalyticsAccepted);
  EXPECT_FALSE(HXGDPRStatus::NotAnswered().IsFullyAccepted());
  EXPECT_FALSE(HXGDPRStatus::NotAnswered().AnalyticsAccepted);
}

// The same window is built once per flexibility, and the expectations branch on it.
TEST(HXConsent, AWindowThatForcesAcceptanceConfirmsOnlyWithEverythingOn) {
  engine::Engine engine;
  for (GdprFlexibility flexibility : {GdprFlexibility::Flexible, GdprFlexibility::ForceAccepting}) {
    engine::Node& node = engine.CreateNode("GdprWindow");
    auto& ads = node.AddChild("ads").AddComponent<engine::Toggle>();
    auto& analytics = node.AddChild("analytics").AddComponent<engine::Toggle>();
    auto& age = node.AddChild("age").AddComponent<engine::Toggle>();
    auto& confirm = node.AddChild("confirm").AddComponent<engine::Button>();
    auto& window = node.AddComponent<HXGdprDisplaySimple>();
    window.acceptTargetedAdvertising = &ads;
    window.acceptAnalytics = &analytics;
    window.isAboveAgeLimit = &age;
    window.confirmChoicesButton = &confirm;
    window.Flexibility = flexibility;
    int validated = 0;
    HXGDPRStatus answer;
    auto sub = window.OnValidated.Subscribe([&](const HXGDPRStatus& s) {
      ++validated;
      answer = s;
    });
    // Prepare comes after the fields are set, because SetUp reads Flexibility and binds the
    // toggles and the button it finds at that moment.
    window.Prepare();
    window.ShowWindow();
    const bool flexible = flexibility == GdprFlexibility::Flexible;
    EXPECT_EQ(ads.isOn(), flexible);
    EXPECT_EQ(confirm.interactable, flexible);
    if (flexible) {
      // A flexible window stays confirmable with a toggle off, and the refusal must reach the
      // answer without costing full acceptance.
      analytics.SetIsOn(false);
      EXPECT_TRUE(confirm.interactable);
      confirm.OnClick().Raise();
      ASSERT_EQ(validated, 1);
      EXPECT_TRUE(answer.IsFullyAccepted());
      EXPECT_FALSE(answer.AnalyticsAccepted);
    } else {
      // Raising the click directly gets past the disabled button, so this checks that the click
      // handler itself tests CanConfirm.
      confirm.OnClick().Raise();
      EXPECT_EQ(validated, 0);
      ads.SetIsOn(true);
      analytics.SetIsOn(true);
      // Two of three toggles are on, and the age toggle alone still blocks confirmation.
      EXPECT_FALSE(confirm.interactable);
      age.SetIsOn(true);
      EXPECT_TRUE(confirm.interactable);
      confirm.OnClick().Raise();
      EXPECT_EQ(validated, 1);
    }
    EXPECT_FALSE(node.activeSelf()) << "a confirmed window hides";
    node.Destroy();
  }
}

}  // namespace
}  // namespace halvex

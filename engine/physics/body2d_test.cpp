#include "engine/physics/body2d.h"

#include <gtest/gtest.h>

#include "engine/loop/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

TEST(Body2DTest, AnImpulseRisesAndGravityBringsItBackDown) {
  Engine engine;
  Body2D* body = nullptr;
  engine.RegisterScene(1, "Game",
                       [&body](Scene& s) { body = &s.root().AddChild("number").AddComponent<Body2D>(); });
  engine.LoadScene(1);
  body->mass = 2;
  body->AddImpulse({0, 1000});  // 500 units per second up at mass 2
  EXPECT_FLOAT_EQ(body->velocity.y, 500);

  // The velocity takes gravity before it moves the node: after n steps of dt the node has risen
  // dt² (500/dt n - g n(n+1)/2) with g = 981.
  const int frames = 30;
  engine.RunFrames(frames);
  const double dt = 1.0 / 60;
  const double expected = dt * (500.0 * frames - 981.0 * dt * frames * (frames + 1) / 2);
  EXPECT_NEAR(body->node().localPosition.y, expected, 0.05);
  EXPECT_NEAR(body->velocity.y, 500 - 981 * dt * frames, 0.01);

  // Put away and used again, it starts from its new push alone.
  body->node().SetActive(false);
  body->node().SetActive(true);
  EXPECT_EQ(body->velocity, (Vec2{}));

  body->gravityScale = 0;
  const Vec3 resting = body->node().localPosition;
  engine.RunFrames(10);
  EXPECT_EQ(body->node().localPosition, resting);
}

TEST(NodeTest, WorldPositionAppliesEveryParentsPositionAndScale) {
  Engine engine;
  Node* child = nullptr;
  engine.RegisterScene(1, "Game", [&child](Scene& s) {
    Node& outer = s.root().AddChild("outer");
    outer.localPosition = {100, 50, 0};
    outer.localScale = {2, 2, 1};
    Node& inner = outer.AddChild("inner");
    inner.localPosition = {10, -10, 0};
    child = &inner.AddChild("child");
  });
  engine.LoadScene(1);
  child->localPosition = {5, 5, 0};
  EXPECT_EQ(child->WorldPosition(), (Vec3{130, 40, 0}));
  child->SetWorldPosition({0, 0, 0});
  EXPECT_EQ(child->localPosition, (Vec3{-60, -15, 0}));
  EXPECT_EQ(child->WorldPosition(), (Vec3{0, 0, 0}));
}

}  // namespace
}  // namespace engine

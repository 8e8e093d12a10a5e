#pragma once
// One clip of a fighter's animation: how long it runs, whether it loops, the named events it raises at
// given times (the fight's rules hang on them: a blow lands at the hit frame) and the pose keyframes the
// desktop shell draws. Plain data, loaded from content and never changed while the game runs.

#include <span>
#include <string>
#include <vector>

namespace engine {

struct AnimationEvent {
  float time = 0;  // seconds from the clip's start, 0 to its length
  std::string name;
};

// One joint of a pose: a position in design units relative to the fighter's origin and a rotation in
// degrees (counter-clockwise).
struct JointPose {
  float x = 0, y = 0, rotation = 0;
  friend constexpr bool operator==(const JointPose&, const JointPose&) = default;
};

struct PoseKey {
  float time = 0;
  std::vector<JointPose> joints;  // one per joint of the controller, in its order
};

struct AnimationClip {
  float length = 0;  // seconds, > 0
  bool loop = false;
  std::vector<AnimationEvent> events;  // by time; equal times keep their listed order
  std::vector<PoseKey> keys;           // by time

  // The pose `time` seconds into the clip (held at the first and last key), interpolated linearly between
  // keys. Writes as many joints as both `out` and the keys have; a clip without keys leaves `out` as is.
  void SamplePose(double time, std::span<JointPose> out) const;
};

}  // namespace engine

/*
 * Blends a clip's pose for a moment by finding the two keyframes around it with a binary search
 * and mixing their joints one by one.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>

namespace engine {

void AnimationClip::SamplePose(double time, std::span<JointPose> out) const {
  if (keys.empty()) return;
  // The first key later than `time`; the pose lies between it and the one before.
  auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                [](double t, const PoseKey& key) { return t < key.time; });
  const PoseKey& b = after == keys.end() ? keys.back() : *after;
  const PoseKey& a = after == keys.begin() ? keys.front() : *(after - 1);
  // Outside the keys, `a` and `b` are the same key, so the span is 0 and that pose holds; keys at
  // 1 and 3 s give f = 0.25 at 1.5 s.
  const double span = static_cast<double>(b.time) - a.time;
  const float f = span > 0 ? static_cast<float>(std::clamp((time - a.time) / span, 0.0, 1.0)) : 0.0f;
  const size_t count = std::min({out.size(), a.joints.size(), b.joints.size()});
  for (size_t i = 0; i < count; ++i) {
    const JointPose& p = a.joints[i];
    const JointPose& q = b.joints[i];
    out[i] = {p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f, p.rotation + (q.rotation - p.rotation) * f};
  }
}

}  // namespace engine

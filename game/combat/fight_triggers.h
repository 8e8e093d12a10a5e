/*
 * Turns animator parameter names into integer hashes that fight code can pass around instead of
 * strings. As inline constants they are one object each for the whole program, however many
 * sources include the header. Single reactions are plain ints, while moves that exist in three
 * kinds sit in a ByKind table and are picked by attack kind.
 */
#pragma once
// The animator parameters both fighters use, hashed once for the whole game. The attack, counter,
// stagger and block-reaction triggers come in three kinds, indexed by attack kind 1 to 3.

#include <array>

#include "engine/anim/animator.h"

namespace game::triggers {

inline const int Hit = engine::Animator::StringToHash("Hit_t");
inline const int Lose = engine::Animator::StringToHash("Lose_t");
inline const int Exhausted = engine::Animator::StringToHash("Exhuasted_t");
inline const int Win = engine::Animator::StringToHash("Win_t");
inline const int Defense = engine::Animator::StringToHash("Defense_t");
inline const int Avoid = engine::Animator::StringToHash("Avoid_t");
inline const int Rest = engine::Animator::StringToHash("Rest_t");
inline const int DefenseIdleToHold = engine::Animator::StringToHash("DefenseIdleToHold_t");
inline const int DefenseHoldToIdle = engine::Animator::StringToHash("DefenseHoldToIdle_t");
inline const int ToIdle = engine::Animator::StringToHash("ToIdle_b");

// "Attack{0}_t" and its siblings for attack kind 1, 2 or 3.
struct ByKind {
  std::array<int, 3> hashes;
  // Kinds count from 1 and the array from 0, so kind 3 reads hashes[2]. The index is not checked:
  // kind 0 would wrap to a huge size_t, so callers must pass 1, 2 or 3.
  int operator[](int kind) const { return hashes[static_cast<size_t>(kind - 1)]; }
};
// The position in the list is the attack kind, so the order here and in the tables below must stay
// 1, 2, 3.
inline const ByKind Attack{{engine::Animator::StringToHash("Attack1_t"),
                            engine::Animator::StringToHash("Attack2_t"),
                            engine::Animator::StringToHash("Attack3_t")}};
inline const ByKind CounterAttack{{engine::Animator::StringToHash("CounterAttack1_t"),
                                   engine::Animator::StringToHash("CounterAttack2_t"),
                                   engine::Animator::StringToHash("CounterAttack3_t")}};
inline const ByKind StunAvoid{{engine::Animator::StringToHash("StunAvoid1_t"),
                               engine::Animator::StringToHash("StunAvoid2_t"),
                               engine::Animator::StringToHash("StunAvoid3_t")}};
inline const ByKind BlockDefense{{engine::Animator::StringToHash("BlockDefense1_t"),
                                  engine::Animator::StringToHash("BlockDefense2_t"),
                                  engine::Animator::StringToHash("BlockDefense3_t")}};

}  // namespace game::triggers

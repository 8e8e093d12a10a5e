/*
 * Gives two- and three-component float vectors the arithmetic that positions and scales need, by
 * value and mostly usable in constant expressions.
 */
#pragma once
// Small value types for positions and scales in design units. Plain aggregates: no behaviour worth hiding.

#include <cmath>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  // Compares components exactly, with no tolerance, so results of different calculations may
  // differ by rounding.
  friend constexpr bool operator==(const Vec2&, const Vec2&) = default;
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend constexpr bool operator==(const Vec3&, const Vec3&) = default;
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  // Multiplies component by component: (2, 3, 4) scaled by (1, 2, 0.5) gives (2, 6, 2).
  constexpr Vec3 Scale(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  static constexpr Vec3 One() { return {1, 1, 1}; }
};

}  // namespace engine

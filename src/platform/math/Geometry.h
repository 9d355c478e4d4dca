#pragma once

#include <cstdint>

// Small value types of the plane. The geometry routines store a point's vertical position
// in the first field (x) and its horizontal position in the second (y); the curve code uses
// them as plain (x, y).

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;
};

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

// Two 16-bit values, vertical first.
struct ShortPoint {
  std::int16_t v = 0;
  std::int16_t h = 0;
};

// Two 32-bit values, horizontal first.
struct LongPoint {
  std::int32_t h = 0;
  std::int32_t v = 0;
};

// Bottom and right are exclusive.
struct ShortRect {
  std::int16_t top = 0;
  std::int16_t left = 0;
  std::int16_t bottom = 0;
  std::int16_t right = 0;
  friend bool operator==(const ShortRect&, const ShortRect&) = default;
};

// Bottom and right are exclusive.
struct LongRect {
  std::int32_t top = 0;
  std::int32_t left = 0;
  std::int32_t bottom = 0;
  std::int32_t right = 0;
};

// Two 24.8 fixed-point values, vertical first.
struct Fixed24Point {
  std::int32_t v = 0;
  std::int32_t h = 0;
};

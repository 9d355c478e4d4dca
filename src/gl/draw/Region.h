#pragma once

#include <cstdint>
#include <iosfwd>

#include "gl/GLExport.h"
#include "gl/state/Vectors.h"

namespace OGL_KRV6_AE {

// An integer rectangle with a validity flag: tiles, texture regions, scissor boxes.
class KRV_GL_EXPORT Region {
 public:
  // The empty region: all zero, invalid.
  constexpr Region() = default;
  // (0, 0, w, h), valid when both sizes are non-zero.
  constexpr Region(std::uint32_t w, std::uint32_t h) : width(w), height(h), valid(w != 0 && h != 0) {}
  constexpr Region(std::int32_t px, std::int32_t py, std::uint32_t w, std::uint32_t h)
      : x(px), y(py), width(w), height(h), valid(w != 0 && h != 0) {}

  // The operations below leave an invalid region unchanged.
  Region Grow(std::int32_t dx, std::int32_t dy) const;
  // Edges scaled and floored.
  Region Scale(float sx, float sy) const;
  Region Offset(std::int32_t dx, std::int32_t dy) const;
  // The same rows counted from the other end of an image h rows high.
  Region Flip(std::int32_t h) const;

  // Empty unless the regions overlap; touching is not overlapping.
  Region operator&(const Region& o) const;
  // The bounding union; an invalid operand gives the other.
  Region operator|(const Region& o) const;
  // Extended by the point; the empty region becomes the point's integer parts, size 0, valid.
  Region operator|(const p2f& p) const;

  bool operator==(const Region&) const = default;

  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool valid = false;
};

// "x,y w,h".
KRV_GL_EXPORT std::ostream& operator<<(std::ostream& out, const Region& r);

// A floating-point box with a validity flag.
class KRV_GL_EXPORT Region3d {
 public:
  Region3d() = default;
  Region3d(const p3f& lo, const p3f& hi) : minimum(lo), maximum(hi), valid(true) {}

  Region3d operator|(const p3f& p) const;
  Region3d operator|(const Region3d& o) const;
  // Boxes that touch intersect, with zero extent on that axis.
  Region3d operator&(const Region3d& o) const;
  // Widened by |d| on each axis; an invalid box is returned unchanged.
  Region3d Grow(const p3f& d) const;
  // The integer region covering the box in x and y (floor and ceil); empty when invalid.
  operator Region() const;

  p3f minimum;
  p3f maximum;
  bool valid = false;
};

// The minimum and maximum as vectors, each followed by " ", then the flag as 1 or 0.
KRV_GL_EXPORT std::ostream& operator<<(std::ostream& out, const Region3d& r);

}  // namespace OGL_KRV6_AE

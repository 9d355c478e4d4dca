/*
 * Does rectangle and box arithmetic for 2D integer regions and 3D float boxes. An invalid operand
 * means empty: a union answers the other operand, an intersection answers an empty result, and the
 * transforms return it unchanged. Most 2D results pass through Sized, which takes 64-bit sizes so
 * that negative differences can be seen before they become unsigned.
 */
#include "gl/draw/Region.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "gl/state/MathPrint.h"

namespace OGL_KRV6_AE {

namespace {
// A size that came out negative is taken as 0, which leaves the region invalid.
Region Sized(std::int32_t x, std::int32_t y, std::int64_t w, std::int64_t h) {
  // Clamped before the cast, where a size of -2 would otherwise wrap to a huge unsigned width.
  w = std::clamp<std::int64_t>(w, 0, UINT32_MAX);
  h = std::clamp<std::int64_t>(h, 0, UINT32_MAX);
  return Region(x, y, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
}
std::int32_t Right(const Region& r) { return static_cast<std::int32_t>(r.x + static_cast<std::int32_t>(r.width)); }
std::int32_t Top(const Region& r) { return static_cast<std::int32_t>(r.y + static_cast<std::int32_t>(r.height)); }
}  // namespace

Region Region::Grow(std::int32_t dx, std::int32_t dy) const {
  if (!valid) return *this;
  // Each side moves by dx, so the width changes by twice that: width 10 with dx 2 gives 14, while
  // dx -6 gives -2, taken as 0.
  return Sized(x - dx, y - dy, std::int64_t(width) + 2 * std::int64_t(dx), std::int64_t(height) + 2 * std::int64_t(dy));
}

Region Region::Scale(float sx, float sy) const {
  if (!valid) return *this;
  const auto x0 = static_cast<std::int32_t>(std::floor(float(x) * sx));
  const auto y0 = static_cast<std::int32_t>(std::floor(float(y) * sy));
  // Scales the far edge rather than the width, so regions that share an edge still share it
  // afterwards. With x 1, width 3 and factor 0.5 the edges become 0 and 2, and a neighbour
  // starting at 4 also lands on 2.
  const auto x1 = static_cast<std::int32_t>(std::floor(float(std::int64_t(x) + width) * sx));
  const auto y1 = static_cast<std::int32_t>(std::floor(float(std::int64_t(y) + height) * sy));
  return Sized(x0, y0, std::int64_t(x1) - x0, std::int64_t(y1) - y0);
}

Region Region::Offset(std::int32_t dx, std::int32_t dy) const {
  if (!valid) return *this;
  return Region(x + dx, y + dy, width, height);
}

Region Region::Flip(std::int32_t h) const {
  if (!valid) return *this;
  // Mirrors within a height h: y 10 with height 20 in 100 becomes 70, and a second flip restores
  // it.
  return Region(x, h - static_cast<std::int32_t>(height) - y, width, height);
}

Region Region::operator&(const Region& o) const {
  if (!valid || !o.valid) return Region();
  const std::int32_t left = std::max(x, o.x), right = std::min(Right(*this), Right(o));
  // The far edge is exclusive, so regions that merely touch, such as 0 to 10 and 10 to 20, do not
  // intersect.
  if (left >= right) return Region();
  const std::int32_t top = std::max(y, o.y), bottom = std::min(Top(*this), Top(o));
  if (top >= bottom) return Region();
  return Sized(left, top, std::int64_t(right) - left, std::int64_t(bottom) - top);
}

Region Region::operator|(const Region& o) const {
  if (!valid) return o;
  if (!o.valid) return *this;
  const std::int32_t left = std::min(x, o.x), top = std::min(y, o.y);
  Region r = Sized(left, top, std::int64_t(std::max(Right(*this), Right(o))) - left,
                   std::int64_t(std::max(Top(*this), Top(o))) - top);
  r.valid = true;
  return r;
}

Region Region::operator|(const p2f& p) const {
  Region r;
  if (!valid) {
    // The first point makes a region of size 0, marked valid below so that the next point extends
    // it instead of starting over.
    r.x = static_cast<std::int32_t>(p.x);
    r.y = static_cast<std::int32_t>(p.y);
  } else {
    r.x = static_cast<std::int32_t>(std::min(float(x), p.x));
    r.y = static_cast<std::int32_t>(std::min(float(y), p.y));
    // Measured from the new x, so the old far edge is kept. Point (2.5, 3) followed by (7.9, 1)
    // gives x 2, y 1, width 5, height 2.
    r.width = static_cast<std::uint32_t>(static_cast<std::int64_t>(std::max(float(std::int64_t(x) + width), p.x) - float(r.x)));
    r.height = static_cast<std::uint32_t>(static_cast<std::int64_t>(std::max(float(std::int64_t(y) + height), p.y) - float(r.y)));
  }
  r.valid = true;
  return r;
}

std::ostream& operator<<(std::ostream& out, const Region& r) {
  return out << r.x << "," << r.y << " " << r.width << "," << r.height;
}

Region3d Region3d::operator|(const p3f& p) const {
  if (!valid) return Region3d(p, p);
  return Region3d(p3f(std::min(minimum.x, p.x), std::min(minimum.y, p.y), std::min(minimum.z, p.z)),
                  p3f(std::max(maximum.x, p.x), std::max(maximum.y, p.y), std::max(maximum.z, p.z)));
}

Region3d Region3d::operator|(const Region3d& o) const {
  if (!valid) return o;
  if (!o.valid) return *this;
  // Two opposite corners are enough because each axis is extended on its own.
  return (*this | o.minimum) | o.maximum;
}

Region3d Region3d::operator&(const Region3d& o) const {
  if (!valid || !o.valid) return Region3d();
  const p3f lo(std::max(minimum.x, o.minimum.x), std::max(minimum.y, o.minimum.y), std::max(minimum.z, o.minimum.z));
  const p3f hi(std::min(maximum.x, o.maximum.x), std::min(maximum.y, o.maximum.y), std::min(maximum.z, o.maximum.z));
  // Strict comparisons, unlike the 2D case: boxes sharing a face intersect in a flat box.
  if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z) return Region3d();
  return Region3d(lo, hi);
}

Region3d Region3d::Grow(const p3f& d) const {
  if (!valid) return *this;
  // Absolute values mean that a negative d also enlarges the box, whereas Region::Grow shrinks.
  const p3f a(std::fabs(d.x), std::fabs(d.y), std::fabs(d.z));
  return Region3d(p3f(minimum.x - a.x, minimum.y - a.y, minimum.z - a.z),
                  p3f(maximum.x + a.x, maximum.y + a.y, maximum.z + a.z));
}

Region3d::operator Region() const {
  if (!valid) return Region();
  // Rounds outwards so that the region covers the box, and drops z: 1.2 to 3.1 becomes 1 to 4,
  // width 3.
  const auto x0 = static_cast<std::int32_t>(std::floor(minimum.x));
  const auto y0 = static_cast<std::int32_t>(std::floor(minimum.y));
  const auto x1 = static_cast<std::int32_t>(std::ceil(maximum.x));
  const auto y1 = static_cast<std::int32_t>(std::ceil(maximum.y));
  return Sized(x0, y0, std::int64_t(x1) - x0, std::int64_t(y1) - y0);
}

std::ostream& operator<<(std::ostream& out, const Region3d& r) {
  return out << r.minimum << " " << r.maximum << " " << (r.valid ? 1 : 0);
}

}  // namespace OGL_KRV6_AE

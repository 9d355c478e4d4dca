/*
 * Turns crop and shadow parameters into pixel geometry, replacing unusable numbers before they
 * reach integer conversions. SetShadowOffset stores the offsets that ComputeUnClippedRect reads,
 * so it must run first.
 */
#include "resample/dve/BaseShapeRenderer.h"

#include <cmath>

#include "params/BaseKeyFrame.h"
#include "params/ParameterValue.h"
#include "host/Host.h"

namespace {

int16_t ClampShort(long v) { return static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

}  // namespace

int32_t BaseShapeRenderer::SaturatingInt(double v) {
  // This limit leaves room for CeilPositive to add one without overflowing.
  constexpr double kLimit = double(1 << 30);
  if (!(v == v)) return 0;
  return static_cast<int32_t>(v < -kLimit ? -kLimit : v > kLimit ? kLimit : v);
}

int32_t BaseShapeRenderer::CeilPositive(float v) {
  const int32_t whole = SaturatingInt(v);
  return v > float(whole) ? whole + 1 : whole;
}

float BaseShapeRenderer::Value(uint32_t id) const {
  const float v = mKeyFrame.GetParamValue(id).Float();
  return std::isfinite(v) ? v : 0.0f;
}

float BaseShapeRenderer::AspectScale() const {
  const float s = GetAspectScale();
  return std::isfinite(s) && s > 0 ? s : 1.0f;
}

bool BaseShapeRenderer::FieldRendering() const { return mHost != nullptr && mHost->GetFieldRendering(); }

void BaseShapeRenderer::ShiftShadow(Vector2* points, short count) {
  const double angle = double(Value(kShadowDirection)) * 3.14159265358979323846 / 180.0;
  const float scale = AspectScale();
  const float dx = float(std::cos(angle)) * Value(kShadowDistance) * scale;
  const float dy = float(std::sin(angle)) * Value(kShadowDistance) * scale / (FieldRendering() ? 2.0f : 1.0f);
  for (short i = 0; i < count; ++i) {
    // Vector2 holds the vertical coordinate in x and the horizontal in y, so the cosine part goes
    // to y.
    points[i].y += dx;
    points[i].x += dy;
  }
}

void BaseShapeRenderer::SetShadowOffset() {
  // Shifting the origin yields the bare offset, through any override of ShiftShadow.
  Vector2 offset{0, 0};
  ShiftShadow(&offset, 1);
  mShadowOffset = offset;
  // Only rightward and downward shadows get a whole offset, stored negated: 3.2 gives -4, -3.2
  // gives 0.
  mWholeShadowOffset.h = offset.y > 0 ? -CeilPositive(offset.y) : 0;
  mWholeShadowOffset.v = offset.x > 0 ? -CeilPositive(offset.x) : 0;
}

ShortRect BaseShapeRenderer::ComputeUnClippedRect() const {
  const ShortRect box = mDest.Box();
  // The added 0.001 pushes whole offsets up a pixel: 3.0 grows the box by 4, and 0 by 1.
  return ShortRect{0, 0, ClampShort(long(box.bottom - box.top) + CeilPositive(std::fabs(mShadowOffset.x) + 0.001f)),
                   ClampShort(long(box.right - box.left) + CeilPositive(std::fabs(mShadowOffset.y) + 0.001f))};
}

ShortRect BaseShapeRenderer::CalcCropRect(const ShortRect& r) {
  const float w = float(r.right - r.left), h = float(r.bottom - r.top);
  // Cuts are truncated to whole pixels: a quarter of 101 removes 25.
  const auto cut = [this](float size, uint32_t id) { return long(SaturatingInt(double(size) * Value(id))); };
  return ShortRect{ClampShort(r.top + cut(h, kCropTop)), ClampShort(r.left + cut(w, kCropLeft)),
                   ClampShort(r.bottom - cut(h, kCropBottom)), ClampShort(r.right - cut(w, kCropRight))};
}

void BaseShapeRenderer::CalcCropRect(const ShortRect& r, FloatRect& out) {
  out.CropRect(Value(kCropLeft), Value(kCropTop), Value(kCropRight), Value(kCropBottom), r);
}

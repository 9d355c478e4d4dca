/*
 * Carries a pixel position to a point of space and supplies the vectors, cosines and highlight
 * values that light it. The three Process entry points send an unlit plane to ProcessUnlit and
 * otherwise differ only in the point they pass to ProcessComponents, which uses the flatlight
 * helpers defined here. Loading the module installs the callbacks through which images reach this
 * shading.
 */
#include "lighting/FlatLight.h"

#include <algorithm>
#include <cmath>

#include "host/Host.h"
#include "image/PixWorldServices.h"
#include "lighting/FlatLightShading.h"

namespace flatlight {

Vector3 Toward(const Vector3& point, const Vector3& from, Host* host) {
  Vector3 v{point.x - from.x, point.y - from.y, point.z - from.z};
  // Rows of a field are two lines apart.
  if (host != nullptr && host->GetFieldRendering()) v.y *= 2.0f;
  return v;
}

namespace {
float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Length(const Vector3& v) { return std::sqrt(Dot(v, v)); }
Vector3 UnitOrSame(const Vector3& v) {
  const float len = Length(v);
  // Written as a negated test so that a NaN length, like a zero one, returns the vector undivided.
  if (!(len > 0.0f)) return v;
  return Vector3{v.x / len, v.y / len, v.z / len};
}
}  // namespace

// Only toPoint is divided by its length, so normal must already be a unit vector.
float DiffuseCosine(const Vector3& toPoint, const Vector3& normal) {
  return std::fabs(Dot(toPoint, normal) / Length(toPoint));
}

// Averages the two unit directions without normalising the result: light and eye both 60 degrees
// off the normal on the same side give (0.5 + 0.5) x 0.5 = 0.5.
float SpecularCosine(const Vector3& toPoint, const Vector3& fromEye, const Vector3& normal) {
  const Vector3 v = UnitOrSame(toPoint), e = UnitOrSame(fromEye);
  return std::fabs(Dot(Vector3{v.x + e.x, v.y + e.y, v.z + e.z}, normal) * 0.5f);
}

int32_t SpecularTableValue(const int32_t* table, float cosine) {
  if (table == nullptr) return 0;
  int32_t index;
  if (cosine <= 1.0f)
    index = TruncateToInt32(100.0f * cosine * 65536.0f);
  else
    index = std::isnan(cosine) ? 0 : 100 * 65536;
  index = std::clamp(index, 0, 100 * 65536);
  // The index is 16.16: a cosine of 0.625 becomes 62.5, so k = 62 and f = 128, halfway between
  // knots 62 and 63.
  const int32_t k = index >> 16, f = (index >> 8) & 255;
  // The last knot has no successor to interpolate towards.
  if (k >= FlatLight::kSpecularKnots - 1) return table[FlatLight::kSpecularKnots - 1];
  return TruncateToInt32(double(table[k]) + double((int64_t(table[k + 1]) - table[k]) * f >> 8));
}

}  // namespace flatlight

void FlatLight::Process(Pix& pixel, float first, float firstExtent, float second, float secondExtent) const {
  if (mUnlit) return ProcessUnlit(pixel);
  ProcessComponents(pixel, MapPosition(first + mSampleOffset[0] + firstExtent / 2.0f,
                                       second + mSampleOffset[1] + secondExtent / 2.0f));
}

void FlatLight::ProcessDraft(Pix& pixel, float first, float second) const {
  if (mUnlit) return ProcessUnlit(pixel);
  ProcessComponents(pixel, MapPosition(first + mSampleOffset[0], second + mSampleOffset[1]));
}

void FlatLight::ProcessComposite(Pix& pixel, float y, float x) const {
  if (mUnlit) return ProcessUnlit(pixel);
  // The row arrives first but is the point's y; neither the mapping nor the sample offsets apply
  // here.
  ProcessComponents(pixel, Vector3{x, y, 0.0f});
}

void InstallFlatLightServices() {
  PixWorldServices& services = GetPixWorldServices();
  services.lightIsOn = [](const FlatLight* light) { return light->IsOn(); };
  services.lightPixel = [](const FlatLight* light, Pix& pixel, float row, float column) {
    light->ProcessComposite(pixel, row, column);
  };
}

namespace {
// Images light their composites through flat lights from the moment the module is loaded.
const bool sFlatLightInstalledAtLoad = (InstallFlatLightServices(), true);
}  // namespace

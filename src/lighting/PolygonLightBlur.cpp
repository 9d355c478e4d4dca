/*
 * Builds one spot light object per counted light record and passes the resample tasks' line
 * requests on to them. Construction fills the records, creates the lights and only then publishes
 * this object as the lighting. For a row, the limits are set first, then the light values are
 * computed within them, and ApplyLightToLine uses those values to light the pixels.
 */
#include "lighting/PolygonLightBlur.h"

#include <algorithm>
#include <vector>

#include "image/PixWorld.h"
#include "lighting/PolygonLightMatrix.h"
#include "lighting/ThreeDSpotLight.h"
#include "params/geometry/Matrix4.h"

PolygonLightBlur::PolygonLightBlur(Host* host, const PixWorld& dest, const PixWorld** secondLayers,
                                   const DistortionData& data)
    : PolygonBlur(host, dest, secondLayers, data, false, false) {
  Init(data.sourcePoly, dest, data.spotLights, data.lightApply, data.findEdges);
}

// Defined here, where ThreeDSpotLight is a complete type; the header only declares it, and the
// owning pointers need the full type to delete the lights.
PolygonLightBlur::~PolygonLightBlur() = default;

void PolygonLightBlur::Init(const Vector2* sourcePoly, const PixWorld& dest, const SpotLightDataBlock* spot,
                            const LightApplyDataBlock* apply, const FindEdgesDataBlock* edges) {
  PolygonBlur::Init(sourcePoly, dest, false);
  if (spot != nullptr) InitializeLights(spot, apply, edges, nullptr);
  // Has to follow InitializeLights, since it looks at the light count.
  ConnectLights();
}

// A null mLighting stands for an unlit layer, so the lighting calls are offered only when there is
// a light to serve them.
void PolygonLightBlur::ConnectLights() { mLighting = mLightCount != 0 ? this : nullptr; }

void PolygonLightBlur::InitializeLights(const SpotLightDataBlock* spot, const LightApplyDataBlock* apply,
                                        const FindEdgesDataBlock* edges, const int* sourceIndices) {
  if (apply == nullptr) return;
  // The count comes with the distortion data, so it is held to the size of the member arrays.
  int n = std::clamp(Data().lightCount, 0, kMaxLights);
  // No light but a darkened ambient: one light that only darkens the layer.
  if (n == 0 && apply[0].mAmbient < 100.0f) n = 1;
  if (n == 0) return;
  const Matrix4* layer = LayerTransform();
  // Supplies offsets when there is no layer transform. The lights and FacePoint still receive the
  // null layer pointer itself.
  const Matrix4 identity;
  const Matrix4& m = layer != nullptr ? *layer : identity;
  for (int k = 0; k < n; ++k) {
    mSettings[k] = spot[k];
    mApply[k] = apply[k];
    mEdges[k] = edges != nullptr ? edges[k] : FindEdgesDataBlock{};
    SpotLightDataBlock& w = mWorking[k];
    // mSettings keeps the record as given, while the aim changes below go to the working copy that
    // the light is built from.
    w = mSettings[k];
    if (w.mLightType == ThreeDLight::kPointLight) {
      // A point light has no aim, so whatever the record holds is cleared.
      w.mTargetX = w.mTargetY = 0.0f;
      mAims[k] = Vector3{};
    } else if (!w.mTargetOnLayer) {
      mAims[k] = Vector3{w.mTargetX, w.mTargetY, 0.0f};
    } else {
      // The aim moves with the layer: it is the face point of the aim's layer position.
      w.mTargetX -= m.mPolygonOffsetH;
      w.mTargetY -= m.mPolygonOffsetV;
      mAims[k] = threed::FacePoint(layer, w.mTargetX, w.mTargetY);
    }
  }
  for (int k = 0; k < n; ++k) {
    // The index names the slot the light had before packing: with source indices 0, 2 the second
    // light gets index 2. Without them it is the position itself.
    const int index = sourceIndices != nullptr ? sourceIndices[k] : k;
    mLights[k] = std::make_unique<ThreeDSpotLight>(mHost, Destination(), Destination(), &Destination(), mWorking[k],
                                                   mApply[k], &mEdges[k], layer, &mAims[k], SourceCorners(), index);
    mLightList[k] = mLights[k].get();
    // Raised one light at a time, so the count never covers a slot whose light has not been built.
    mLightCount = k + 1;
  }
}

void PolygonLightBlur::ResetSnapShot(const MultiPlaneLayerData& layer) {
  PolygonBlur::ResetSnapShot(layer);
  ConnectLights();
}

void PolygonLightBlur::SetLightLimits(const bool* used, const int* left, const int* right, int lines) {
  if (used == nullptr) return;
  // The lights keep a row for every destination row; rows beyond the given lines are unlit.
  const size_t height = size_t(Destination().GetHeight());
  // A plain bool array, initially all false, because a vector of bool cannot hand out a bool
  // pointer. The ranges start empty, from the width to 0. With 480 rows and 470 lines, rows 470 to
  // 479 keep these values.
  auto lit = std::make_unique<bool[]>(height);
  std::vector<int32_t> first(height, int32_t(Destination().GetWidth())), end(height, 0);
  for (size_t r = 0; r < std::min(size_t(std::max(lines, 0)), height); ++r) {
    // A used row whose range is empty, such as 50 to 50, counts as unlit.
    lit[r] = used[r] && left[r] < right[r];
    first[r] = left[r];
    end[r] = right[r];
  }
  for (int k = 0; k < mLightCount; ++k) mLightList[k]->InitLightLimits(lit.get(), first.data(), end.data());
}

// Visits every light even after one is found lit, because each keeps its own limits for the line.
// The span is set first and then narrowed to the footprint. The answer is true when at least one
// light still reaches the line.
bool PolygonLightBlur::LimitLightsToFootprint(int line, int first, int end, const Vector3& firstPoint,
                                              const Vector3& endPoint) {
  bool lit = false;
  for (int k = 0; k < mLightCount; ++k) {
    ThreeDSpotLight& light = *mLightList[k];
    if (line < 0 || line >= light.mHeight) continue;
    light.SetLightLimit(line, first, end);
    light.LimitLightToFootprint(line, firstPoint, endPoint);
    lit |= light.LineLit(line);
  }
  return lit;
}

void PolygonLightBlur::Compute2DLightForLine(int line, const RectangleMapper& mapper, float* const* lightValues) {
  for (int k = 0; k < mLightCount; ++k) mLightList[k]->Compute2DLightForLine(mapper, line, lightValues[k]);
}

// The range computed is the union over all lights, so a row no light reaches costs only the two
// end points. The const covers this object alone: the lights' limits for the row are narrowed
// through mLightList.
void PolygonLightBlur::LightRow(int row, const PolygonMatrix& face, int first, int end, const LightLines& lines,
                                bool draft) const {
  const PolygonLightMatrix matrix(face, mLightList, mLightCount, int(Destination().GetWidth()));
  bool lit = false;
  int lo = 0, hi = 0;
  if (!matrix.Set3DLightRange(row, lit, lo, hi, first, end)) return;
  if (draft) matrix.ResampleAndLight(row, lo, hi, lines, true);
  else matrix.ComputeMapPointsAndLight(row, lo, hi, lines, true);
}

void PolygonLightBlur::ComputeGridLightForLine(int row, const PolygonMatrix& face, int first, int end,
                                               const LightLines& lines) {
  LightRow(row, face, first, end, lines, false);
}

void PolygonLightBlur::ComputeDraftLightForLine(int line, const PolygonMatrix& face, int first, int end,
                                                const LightLines& lines) {
  LightRow(line, face, first, end, lines, true);
}

// The width is not passed on; the light is given the line number instead.
void PolygonLightBlur::ApplyLightToLine(int light, int line, const Pix* in, Pix* out, const Pix* unlit,
                                        const float* lightValues, int) const {
  mLightList[light]->ApplyLightToLine(in, out, unlit, lightValues, line);
}

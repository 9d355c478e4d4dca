/*
 * Reads the three light slots from a key frame in two passes, then packs the ones that light
 * something to the front. The first pass scales the table's settings to pixels. The second adds
 * eye, strip and switch settings, may replace the light's position, and ends by switching off a
 * light with values that are not finite. Packing has to come after retrieval, because it judges a
 * slot by the intensities that the second pass may have set to 0.
 */
#include "lighting/LightSettings.h"

#include <cmath>
#include <cstdlib>

#include "host/Host.h"
#include "lighting/LightColour.h"
#include "params/BaseKeyFrame.h"
#include "pixelops/blend/ModeConversions.h"

namespace {

constexpr double kRadians = M_PI / 180.0;

// Both readers fetch the parameter again on each call; nothing is cached between settings.
float FloatOf(BaseKeyFrame& keyFrame, uint32_t id) { return keyFrame.GetParamValue(id).Float(); }
int32_t IntOf(BaseKeyFrame& keyFrame, uint32_t id) { return keyFrame.GetParamValue(id).Int(); }

// Step 1 for light n: the table's settings and the fixed fields.
void ReadLight(BaseKeyFrame& k, int n, float w, float h, SpotLightDataBlock& s, LightApplyDataBlock& a) {
  s.mLightX = w * FloatOf(k, kLightXID.mLight[n]);
  s.mLightY = h * FloatOf(k, kLightYID.mLight[n]);
  // Height is scaled by the layer's width, as x is, not by its height. A result within 0.01 of the
  // layer plane, on either side, becomes +0.01, so this step never leaves a height of 0.
  s.mLightHeight = w * FloatOf(k, kLightHeightID.mLight[n]);
  if (std::fabs(s.mLightHeight) < 0.01f) s.mLightHeight = 0.01f;
  s.mTargetX = w * FloatOf(k, kAimXID.mLight[n]);
  s.mTargetY = h * FloatOf(k, kAimYID.mLight[n]);
  // The added 0.1 degree keeps a cone set to 0 from having no opening at all.
  s.mConeAngle = FloatOf(k, kConeAngleID.mLight[n]) + 0.1f;
  // Percent to the 0..256 scale: 50 becomes 128, 100 becomes 256.
  a.mIntensity = 2.56f * FloatOf(k, kIntensityID.mLight[n]);
  a.mSpecularAmount = FloatOf(k, kSpecularAmountID.mLight[n]);
  a.mColor = lightcolour::FromWord(k.GetParamValue(kLightColourID.mLight[n]).Bits());
  s.mFalloffBias = FloatOf(k, kFalloffBiasID.mLight[n]) / 100.0f;
  s.mFalloffWidth = FloatOf(k, kFalloffWidthID.mLight[n]) / 100.0f;
  a.mAmbientCut = FloatOf(k, kAmbientCutID.mLight[n]);
  a.mMix = 2.56f * FloatOf(k, kLightMixID.mLight[n]);
  a.mSpecularExponent = float(5.12 * double(FloatOf(k, kSpecularExponentID.mLight[n])));
  a.mMode = ConvertLightApplyMode(LightApplyMode(IntOf(k, kLightApplyModeID.mLight[n])));
  s.mLightType = IntOf(k, kLightTypeID.mLight[n]);
  s.mTargetOnLayer = IntOf(k, kAimOnLayerID.mLight[n]) != 0;
  s.mScale = 1.0f;
  s.mUnclampedCone = true;
  a.mAlphaFromLight = false;
  a.mLightSource = 0;
}

// Step 2: an aim point just beside the light horizontally is moved 0.01 to its right.
void NudgeAim(SpotLightDataBlock& s) {
  // With the light at x 100, an aim at 99.995 or 100.005 moves to 100.01. Equal y coordinates
  // leave the aim alone, even when both points coincide.
  if (std::fabs(s.mTargetX - s.mLightX) < 0.01f && s.mTargetY != s.mLightY)
    s.mTargetX = float(double(s.mLightX) + 0.01);
}

// Step 8: the light on a sphere around the layer's centre.
void PlaceOnSphere(BaseKeyFrame& k, int n, int16_t w, int16_t h, bool fields, float aspect, SpotLightDataBlock& s) {
  // The distance is a fraction of the layer width. With width 720, distance 1, elevation 30,
  // direction 0 and square pixels, the height is 360, the ground distance about 623.5 and x about
  // 983.5.
  const float d = float(w) * FloatOf(k, k3DLightDistance.mLight[n]);
  const double e = double(FloatOf(k, k3DLightElevation.mLight[n])) * kRadians;
  const double a = double(FloatOf(k, k3DLightDirection.mLight[n])) * kRadians;
  const double ground = double(d) * std::cos(e);
  s.mLightHeight = float(double(d) * std::sin(e));
  s.mLightX = float((ground * std::cos(a) + double(w) * 0.5) / double(aspect));
  // With field rendering the vertical offset is halved along with the centre. Otherwise h / 2 is
  // an integer division, so a height of 481 is centred at 240.
  if (fields) s.mLightY = float((double(h) + ground * std::sin(a)) / 2.0);
  else s.mLightY = float(double(h / 2) + ground * std::sin(a));
}

// A field that is not finite becomes 0; answers whether there was one.
bool MakeFinite(float& v) {
  if (std::isfinite(v)) return false;
  v = 0.0f;
  return true;
}

// Outside data can hold NaN or infinities, and scaling by the image size can overflow: such
// a light would carry them into the light's geometry and integer conversions. It is switched
// off instead, with every field finite.
void SwitchOffIfNotFinite(SpotLightDataBlock& s, LightApplyDataBlock& a) {
  bool bad = false;
  // The loop does not stop at the first bad value, since each field has to end up finite. The
  // scale is fixed at 1 and the ambient is checked where it is read, so neither is listed.
  for (float* v : {&s.mTargetY, &s.mTargetX, &s.mLightY, &s.mLightX, &s.mLightHeight, &s.mConeAngle,
                   &s.mFalloffBias, &s.mFalloffWidth, &s.mEyeX, &s.mEyeY, &s.mEyeDistance, &s.mStripDirection,
                   &s.mStripWidth, &a.mIntensity, &a.mSpecularAmount, &a.mSpecularExponent, &a.mMix,
                   &a.mAmbientCut})
    bad |= MakeFinite(*v);
  // Without intensity, specular or edge light the slot fails LightInUse, and RemoveUnusedLights
  // drops it.
  if (bad) {
    a.mIntensity = 0.0f;
    a.mSpecularAmount = 0.0f;
  }
}

}  // namespace

void RetrieveLightSettings(const ShortRect& bounds, BaseKeyFrame& keyFrame, SpotLightDataBlock* spot,
                           LightApplyDataBlock* apply, FindEdgesDataBlock* edge, RenderQuality quality,
                           Host* host) {
  const int16_t w = int16_t(bounds.right - bounds.left);
  const int16_t h = int16_t(bounds.bottom - bounds.top);
  const float wf = float(w), hf = float(h);
  // Without a host the layer counts as full frames with square pixels.
  const bool fields = host != nullptr && host->GetFieldRendering();
  const float aspect = host != nullptr ? host->GetPixelAspect() : 1.0f;

  for (int n = 0; n < 3; ++n) {
    ReadLight(keyFrame, n, wf, hf, spot[n], apply[n]);
    NudgeAim(spot[n]);
    if (n == 0) {
      const float ambient = FloatOf(keyFrame, kLightAmbientID);
      apply[0].mAmbient = std::isfinite(ambient) ? ambient : 100.0f;
      for (int m = 0; m < 3; ++m) edge[m].mEdgeIntensity = 0.0f;
      // The best-quality switch counts only at high render quality: on gives 0, off gives 1. Other
      // qualities give 2 whatever the switch says.
      const int32_t lightQuality =
          quality == kRenderQualityHigh ? (IntOf(keyFrame, kBestLightQualityID) != 0 ? 0 : 1) : 2;
      for (int m = 0; m < 3; ++m) spot[m].mQuality = lightQuality;
    } else {
      apply[n].mAmbient = 100.0f;
    }
  }

  const float eyeX = FloatOf(keyFrame, kEyeXID), eyeY = FloatOf(keyFrame, kEyeYID);
  const float eyeDistance = FloatOf(keyFrame, kEyeDistanceID);
  for (int n = 0; n < 3; ++n) {
    SpotLightDataBlock& s = spot[n];
    LightApplyDataBlock& a = apply[n];
    s.mPlacedIn3D = true;
    s.mEyeX = wf * eyeX;
    s.mEyeY = hf * eyeY;
    s.mEyeDistance = wf * eyeDistance;
    // Specular light is kept for point lights (type 0) only.
    if (s.mLightType != 0) a.mSpecularAmount = 0.0f;
    a.mColor.alpha = BuildTraits::kWhite;
    if (IntOf(keyFrame, kLightSwitchID.mLight[n]) == 0) {
      a.mSpecularAmount = 0.0f;
      a.mIntensity = 0.0f;
    }
    s.mStripDirection = FloatOf(keyFrame, kStripDirectionID.mLight[n]);
    s.mStripWidth = FloatOf(keyFrame, kStripWidthID.mLight[n]);
    // Replaces the position and height from the first pass; the aim stays as read.
    if (IntOf(keyFrame, k3DLightCoordinates.mLight[n]) == 1) PlaceOnSphere(keyFrame, n, w, h, fields, aspect, s);
    // Comes last so that it also catches overflow in the eye scaling and in the sphere placement.
    SwitchOffIfNotFinite(s, a);
  }
}

// With slots 0 and 2 in use, slot 2 is copied to position 1, sourceIndex starts 0, 2, slot 2 is
// cleared and 2 is returned. The ambient is saved first because packing can overwrite apply[0].
int RemoveUnusedLights(SpotLightDataBlock* spot, LightApplyDataBlock* apply, FindEdgesDataBlock* edge,
                       int* sourceIndex) {
  const float ambient = apply[0].mAmbient;
  bool inUse[3];
  int count = 0;
  for (int n = 0; n < 3; ++n) count += (inUse[n] = LightInUse(apply[n], edge[n])) ? 1 : 0;
  auto clear = [&](int n) {
    apply[n].mIntensity = 0.0f;
    apply[n].mSpecularAmount = 0.0f;
    edge[n].mEdgeIntensity = 0.0f;
  };
  if (count == 0) {
    // Written as a negation so that an ambient that is not a number also returns no lights.
    if (!(ambient < 100.0f)) {
      for (int n = 0; n < 3; ++n) clear(n);
      return 0;
    }
    // The ambient alone darkens the image: light 1 stays, at position 0.
    count = 1;
    // Marking all slots used makes the packing loop run without moving anything; the count of 1
    // then has slots 1 and 2 cleared below.
    for (bool& used : inUse) used = true;
  }
  // k never passes n, so a copy cannot overwrite a slot that is still to be read.
  int k = 0;
  for (int n = 0; n < 3; ++n) {
    if (!inUse[n]) continue;
    if (k != n) {
      spot[k] = spot[n];
      apply[k] = apply[n];
      edge[k] = edge[n];
    }
    if (sourceIndex != nullptr) sourceIndex[k] = n;
    // The ambient darkens the image once, through the first light; Transparency leaves it.
    apply[k].mAmbient = k == 0 && apply[k].mMode != kApplyAlphaSubtract ? ambient : 100.0f;
    ++k;
  }
  for (int n = count; n < 3; ++n) clear(n);
  return count;
}

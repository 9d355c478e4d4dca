/*
 * Declares the light group's controls with their ranges and defaults, and turns the values read
 * back from them into the settings the shaders use. InitParameterMap runs on the declaring side;
 * at render time InitializeLightParams reads the key frame into a KRVLightGroupValues and hands it
 * to FillLightParams. The two sides share no state, only the units: the ranges declared here
 * decide which values need dividing by 100 there. Colour and fixed-point fields depend on the
 * build, so the conversions come in float, 8-bit and 16-bit forms.
 */
#include "lighting/KRVLightUI.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "image/PixWorld.h"
#include "params/ParamDescription.h"
#include "platform/math/MathConstants.h"
#include "platform/math/Saturate.h"

using namespace lightgroup;

namespace {

constexpr uint8_t kParamTypeGroupStart = 23;
constexpr uint8_t kParamTypeGroupEnd = 24;
constexpr uint8_t kParamTypeHostLights = 63;

ParamDescriptor Word(uint32_t word, uint8_t type) { return ParamDescriptor(word, type, false); }

ParamDescriptor Slider(float min, float max, float sliderMin, float sliderMax, float value) {
  return ParamDescriptor(min, max, sliderMin, sliderMax, value, kParamTypeSlider, 0);
}

// The colour default packed as bytes; the 16-bit build narrows each channel by 7 bits.
ParamDescriptor ColourDescriptor(const Pix& colour) {
#if defined(KRV_BUILD_FLOAT)
  return ParamDescriptor(colour, kParamTypeColour, 0);
#elif defined(KRV_BUILD_8BIT)
  return ParamDescriptor(colour, kParamTypeColour, 0);
#else
  // Full is 32768, and 32768 >> 7 is 256, which would wrap to 0 in a byte; hence the test. 16384
  // gives 128.
  auto narrow = [](uint16_t v) { return uint8_t(v >= 32768 ? 255 : v >> 7); };
  return ParamDescriptor(Pix32{{narrow(colour.alpha), narrow(colour.red), narrow(colour.green), narrow(colour.blue)}},
                         kParamTypeColour, 0);
#endif
}

// A packed byte in the build's channel: the float build divides by 255, the 16-bit build maps
// 255 to 32768 and any other byte v to (v × 257) >> 1.
auto Channel(uint32_t word, int byte) {
  const uint32_t v = (word >> (8 * byte)) & 0xFF;
#if defined(KRV_BUILD_FLOAT)
  return float(v) * 0.003921569f;
#elif defined(KRV_BUILD_8BIT)
  return uint8_t(v);
#else
  // 255 needs its own case because (255 × 257) >> 1 is 32767, one short of full. 128 gives 16448,
  // which ColourDescriptor's shift by 7 takes back to 128.
  return uint16_t(v == 255 ? 32768 : (v * 257) >> 1);
#endif
}

#if !defined(KRV_BUILD_FLOAT)
// full − (share × full, rounded), every step saturating.
int32_t ShareLeft(int32_t full, float share) {
  // Held in 64 bits so that the subtraction below cannot overflow before the clamp. A share of 0.5
  // of 256 takes 128 and leaves 128.
  const int64_t taken = TruncateToInt32(double(share * float(full)) + 0.5);
  return int32_t(std::clamp<int64_t>(full - taken, INT32_MIN, INT32_MAX));
}
#endif

}  // namespace

// Returns string literals, so the caller never frees them.
const char* KRVLightUI::NameOf(uint32_t id) {
  switch (id) {
    case kUseHostLightsID: return "Use Host Lights";
    case kLightOnID: return "Light/Shadow On";
    case kGeometryGroupID: return "Light Geometry";
    case kLightTypeID: return "Light Type";
    case kElevationID: return "Elevation";
    case kDirectionID: return "Direction";
    case kPositionID: return "Position";
    case kPropertiesGroupID: return "Light Properties";
    case kIntensityID: return "Light Intensity";
    case kColorID: return "Light Color";
    case kAmbientID: return "Ambient";
    case kDiffuseID: return "Diffuse";
    case kSpecularID: return "Specular";
    case kSpecularSpreadID: return "Specular Spread";
    case kMetallicID: return "Metallic";
    case kNoiseID: return "Noise";
    default: return "";
  }
}

// Only the ranges follow mFractionRanges; the defaults in d are stored as given. A filter that
// sets the flag must also supply Elevation, Ambient, Diffuse and Specular as fractions, since the
// struct's elevation of 70 lies outside 0 to 5.
void KRVLightUI::InitParameterMap(ParamDescription& map, const KRVLightParamInitData& d, unsigned) {
  // Declare stores only what the map lacks, so a descriptor the filter inserted first wins.
  const bool fractions = d.mFractionRanges;
  const float unit = fractions ? 1.0f : 100.0f;
  map.Declare(kUseHostLightsID, Word(0, kParamTypeHostLights));
  map.Declare(kLightOnID, Word(d.mLightOn ? 1 : 0, kParamTypeCheckbox));
  map.Declare(kGeometryGroupID, Word(0, kParamTypeGroupStart));
  map.Declare(kLightTypeID, Word(uint32_t(d.mLightType), kParamTypePopup));
  map.Declare(kElevationID, Slider(0.0f, 5.0f * unit, 0.0f, unit, d.mElevation));
  map.Declare(kDirectionID,
              ParamDescriptor(-35999.0f, 35999.0f, -360.0f, 360.0f, d.mDirection, kParamTypeAngle, 0u, 0u, 0));
  // The point takes two entries, X here and Y under kPositionYID.
  // HandleUserChangedSupervisorParameter switches only this one, while InitializeLightParams reads
  // both.
  map.Declare(kPositionID, ParamDescriptor(0.0f, 1.0f, 0.0f, 1.0f, d.mPositionX, kParamTypePoint, 0u, 0u, 0));
  map.Declare(kPositionYID,
              ParamDescriptor(0.0f, 1.0f, 0.0f, 1.0f, d.mPositionY, kParamTypePointVertical, 0u, 0u, 0));
  map.Declare(kGeometryGroupEndID, Word(0, kParamTypeGroupEnd));
  map.Declare(kPropertiesGroupID, Word(0, kParamTypeGroupStart));
  map.Declare(kIntensityID, Slider(0.0f, 1000.0f, 0.0f, 200.0f, d.mIntensity));
  map.Declare(kColorID, ColourDescriptor(d.mColor));
  map.Declare(kAmbientID, Slider(0.0f, unit, 0.0f, unit, d.mAmbient));
  map.Declare(kDiffuseID, Slider(0.0f, unit, 0.0f, unit, d.mDiffuse));
  map.Declare(kSpecularID, Slider(0.0f, unit, 0.0f, unit, d.mSpecular));
  map.Declare(kSpecularSpreadID, Slider(0.001f, 0.5f, 0.004f, 0.25f, d.mSpecularSpread));
  map.Declare(kMetallicID, Slider(0.0f, 100.0f, 0.0f, 100.0f, d.mMetallic));
  map.Declare(kNoiseID, Slider(0.0f, 1000.0f, 0.0f, 100.0f, d.mNoise));
  map.Declare(kPropertiesGroupEndID, Word(0, kParamTypeGroupEnd));
  // From here on the defaults are fixed rather than taken from d, and FillLightParams uses none of
  // these values.
  map.Declare(kTuningFlagID, Word(0, kParamTypeCheckbox));
  map.Declare(kInnerConeShareID, Slider(1.0f, 99.0f, 1.0f, 99.0f, 18.5f));
  map.Declare(kFeatherFloorID, Slider(0.0f, 50.0f, 0.0f, 50.0f, 0.7f));
  map.Declare(kTuningChoiceID, Word(1, kParamTypePopup));
  map.Declare(kOuterConeShrinkID, Slider(0.0f, 100.0f, 0.0f, 100.0f, 0.0f));
  map.Declare(kTuningScaleID, Slider(1.0f, 1000.0f, 20.0f, 500.0f, 100.0f));
  map.Declare(kFeatherSlopeID, Slider(0.0f, 300.0f, 0.0f, 300.0f, 100.0f));
}

// raw must match the mFractionRanges the group was declared with, or the four switchable values
// are off by a factor of 100. Intensity, metallic and noise are percentages either way.
void KRVLightUI::FillLightParams(KRVLightParams& out, const KRVLightGroupValues& v, const PixWorld& world,
                                 float scaleX, float scaleY, bool raw) {
  out.mLightOn = v.lightOn;
  const float e = raw ? v.elevation : v.elevation / 100.0f;
  out.mLightType = v.lightType;
  if (v.lightType == 0) {
    // π added in double to the single-precision product; sine and cosine in single precision.
    const float a = float(kPiDouble - double(v.direction * kPi180));
    const float f = 1.0f - std::fabs(e);
    // Elevation 70 and direction -45 give e = 0.7, f = 0.3 and an angle of 225 degrees: (-0.212,
    // -0.212, 0.7), normalised to about (-0.279, -0.279, 0.919).
    Vector3 l{std::sin(a) * f, std::cos(a) * f, e};
    const float length = std::sqrt(l.x * l.x + l.y * l.y + l.z * l.z);
    // f and e are never both 0, so the test fails only for NaN, which leaves the vector
    // unnormalised.
    if (length > 0.0f) l = {l.x / length, l.y / length, l.z / length};
    out.mLightVector = l;
  } else {
    // Dividing by the scale recovers the full-size layer: 960 pixels at scale 0.5 count as 1920.
    // Both scales must be nonzero.
    const float w = float(world.GetWidth()) / scaleX, h = float(world.GetHeight()) / scaleY;
    // The height grows with the layer width: e = 0.7 at width 1920 gives about 1866.7. The added
    // 0.001 keeps the light just off the layer plane at elevation 0.
    out.mLightVector = {w * v.positionX, h * v.positionY, e * 1000.0f * w / 720.0f + 0.001f};
  }
  out.mViewVector = {0.0f, 0.0f, 1.0f};
  out.mIntensity = v.intensity / 100.0f;
  out.mColor.alpha = Channel(v.colour, 0);
  out.mColor.red = Channel(v.colour, 1);
  out.mColor.green = Channel(v.colour, 2);
  out.mColor.blue = Channel(v.colour, 3);
  out.mAmbient = raw ? v.ambient : v.ambient / 100.0f;
  out.mDiffuse = raw ? v.diffuse : v.diffuse / 100.0f;
  out.mSpecular = raw ? v.specular : v.specular / 100.0f;
  // The declared minimum spread of 0.001 keeps this finite, at most 1000. A spread of 0.02 gives
  // the exponent 50; a wider spread lowers it and broadens the highlight.
  out.mSpecularPower = 1.0f / v.specularSpread;
  const float metallic = v.metallic / 100.0f;
#if defined(KRV_BUILD_FLOAT)
  out.mAmbientFixed = raw ? float(TruncateToInt32(double(v.ambient) + 0.5)) : out.mAmbient;
  out.mNonMetallic = 1.0f - metallic;
#elif defined(KRV_BUILD_8BIT)
  out.mAmbientFixed = TruncateToInt32(double(out.mAmbient * 32768.0f) + 0.5);
  out.mNonMetallic = ShareLeft(256, metallic);
#else
  // Adding 0.5 before truncating rounds to nearest: 30 percent is 2457.6 and becomes 2458.
  out.mAmbientFixed = TruncateToInt32(double(out.mAmbient * 8192.0f) + 0.5);
  out.mNonMetallic = ShareLeft(32768, metallic);
#endif
  // Dividing by 32767, the largest noise step, makes 5 percent noise peak at 0.004.
  out.mNoiseScale = v.noise / 100.0f / 32767.0f * 0.08f;
  // Seeding from the time makes a repeated render of the same frame draw the same noise.
  out.mSeed = v.time;
  // Done last, once both levels and the intensity are set; the ambient stays independent of
  // intensity. CalcLightingBubble multiplies by its own intensity argument on top, so passing
  // mIntensity there would count it twice.
  out.mDiffuse *= out.mIntensity;
  out.mSpecular *= out.mIntensity;
}

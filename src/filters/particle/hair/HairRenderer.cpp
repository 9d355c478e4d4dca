/*
 * Reads the key frame's parameters into one HairSettings, builds the blurred channel maps and runs
 * HairPass with them. The constructor does the parameter reading and lays the grid; Render reads
 * again just the host lights switch. PrepareMaps and Render then set the map and light pointers in
 * the settings, which point at objects this renderer owns. Those pointers are null after
 * construction, so a caller that grows strands itself must call PrepareMaps first and keep the
 * renderer alive while it uses Settings().
 */
#include "filters/particle/hair/HairRenderer.h"

#include <algorithm>
#include <cmath>

#include "filters/particle/hair/HairPass.h"
#include "host/Host.h"
#include "image/PixWorld.h"
#include "image/render/GenericXYProcess.h"
#include "lighting/AELights.h"
#include "lighting/LightGroupIDs.h"
#include "params/BaseKeyFrame.h"
#include "pixelops/mix/ChannelValue.h"
#include "platform/math/Saturate.h"
#include "shell/camera/CompositionLights.h"
#include "shell/host/AEHost.h"

namespace HairFilterNS {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kBlurFactor = 0.7037037f;
constexpr float kSmoothnessFactor = 0.575f;
constexpr float kMostSmoothness = 1000.0f;
constexpr float kLeastHairfallRandomness = 0.0001f;

// A value beyond the valid range of its parameter counts as the nearest end; not a number
// stays, for the strand's own checks.
float Within(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

// Dividing by sx and sy undoes the render scale, so a reduced preview gets the same strand count
// as the full frame. Density 100 on 1920 × 1080 at scale 1 gives 100 columns, trunc(56.25) = 56
// rows and a step of 19.2 across. At 960 × 540 with scale 0.5 the counts stay and the step across
// halves to 9.6.
void LayGrid(float density, int32_t width, int32_t height, float sx, float sy, HairSettings& s) {
  // Cleared before the checks so that each early return leaves an empty grid.
  s.mColumns = s.mRows = 0;
  s.mStepX = s.mStepY = 0.0f;
  if (!std::isfinite(density) || width <= 0 || height <= 0) return;
  const float d = std::min(density, kMostDensity);
  const float fullW = float(width) / sx, fullH = float(height) / sy;
  // A zero scale makes the size infinite and a negative one makes it negative; both end here.
  if (!std::isfinite(fullW) || !std::isfinite(fullH) || !(fullW > 0.0f) || !(fullH > 0.0f)) return;
  int32_t columns = TruncateToInt32(double(d)), rows = columns;
  if (fullH > fullW) {
    columns = TruncateToInt32(double(d * fullW / fullH));
  } else {
    rows = TruncateToInt32(double(d * fullH / fullW));
  }
  // Catches zero and negative densities, and layers so narrow that the short side truncates to
  // nothing: density 10 on 2000 × 100 gives trunc(0.5) = 0 rows, hence no grid. It also keeps the
  // divisions below away from zero.
  if (columns < 1 || rows < 1) return;
  s.mColumns = columns;
  s.mRows = rows;
  s.mStepX = float(width) / float(columns);
  s.mStepY = float(height) / float(rows);
}

// The angle picks a direction in the x-y plane, which shrinks as the height moves away from 0 and
// vanishes at 1 or -1, leaving pure z. Angle 90 with height 0.5 gives (0.5, 0, 0.5), normalised to
// about (0.707, 0, 0.707).
Vector3 LegacyLightDirection(float angle, float height) {
  const double alpha = kPi - double(angle * float(kPi / 180.0));
  const float sa = float(std::sin(alpha)), ca = float(std::cos(alpha));
  const float k = height >= 0.0f ? 1.0f - height : 1.0f + height;
  Vector3 v{sa * k, ca * k, height};
  const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (len > 0.0f) v = {v.x / len, v.y / len, v.z / len};
  return v;
}

// Integer builds map a choice through this switch and float builds through MapChannelOf, so the
// two must stay in step case by case or the builds would grow different strands.
ProcessMapChannel ProcessChannelOf(int32_t choice) {
  switch (choice) {
    case kHairRed: return kMapChannelRed;
    case kHairGreen: return kMapChannelGreen;
    case kHairBlue: return kMapChannelBlue;
    case kHairAlpha: return kMapChannelAlpha;
    case kHairLuminance: return kMapChannelLuminanceByAlpha;
    case kHairLightness: return kMapChannelAverageByAlpha;
    case kHairHue: return kMapChannelHue;
    case kHairSaturation: return kMapChannelSaturation;
    default: return kMapChannelLuminance;
  }
}

Float32MapChannel MapChannelOf(int32_t choice) {
  switch (choice) {
    case kHairRed: return kFloatMapRed;
    case kHairGreen: return kFloatMapGreen;
    case kHairBlue: return kFloatMapBlue;
    case kHairAlpha: return kFloatMapAlpha;
    case kHairLuminance: return kFloatMapLuminanceByAlpha;
    case kHairLightness: return kFloatMapAverageByAlpha;
    case kHairHue: return kFloatMapHue;
    case kHairSaturation: return kFloatMapSaturation;
    default: return kFloatMapLuminance;
  }
}

// The source and destination are held by reference and the map sources by pointer, so they must
// outlive the renderer.
HairRenderer::HairRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
                           const PixWorld* hairfallMapSource, const PixWorld* weightMapSource, float unitScaleX,
                           float unitScaleY, float aspectScaleX, float aspectScaleY, KRVLightParams* lightParams,
                           bool legacyParams, float downsampleX, float downsampleY)
    : BaseRenderer(host, keyFrame),
      mAEHost(host),
      mSource(source),
      mDestination(destination),
      mUnitScaleX(unitScaleX),
      mUnitScaleY(unitScaleY),
      mAspectScaleX(aspectScaleX),
      mAspectScaleY(aspectScaleY) {
  HairSettings& s = mSettings;
  const bool legacy = legacyParams;
  auto value = [&](uint32_t id) { return keyFrame.GetParamValue(id); };
  // Reads the identifier of the set in use. Settings read through value() directly use one
  // identifier whichever set is active.
  auto pick = [&](uint32_t current, uint32_t old) { return value(legacy ? old : current); };
  s.mHighQuality = host != nullptr && host->GetQuality() == 2;

  s.mDensity = pick(kDensityID, legacyids::kDensity).Float();
  s.mLength = Within(pick(kLengthID, legacyids::kLength).Float(), 0.0f, 500.0f);
  if (!legacy) s.mLength *= 3.0f;
  s.mThickness = Within(pick(kThicknessID, legacyids::kThickness).Float(), 0.0f, 4.0f);
  s.mHairfallSource = hairfallMapSource;
  s.mHairfallChannel = pick(kHairfallChannelID, legacyids::kHairfallChannel).Int();
  // The factor comes before the cap: 100 becomes 57.5, and the cap takes hold from about 1739 up.
  // Negative values pass through here and are zeroed as blur radii in PrepFloat32Map.
  s.mHairfallSmoothness =
      std::min(pick(kMapSmoothnessID, legacyids::kMapSmoothness).Float() * kSmoothnessFactor, kMostSmoothness);
  s.mRotation = value(kRotationID).Float() * float(kPi / 180.0);
  s.mSpreading = std::fabs(pick(kSpreadingID, legacyids::kSpreading).Float());
  s.mWeight = pick(kWeightID, legacyids::kWeight).Float();
  s.mGrowthStyle = legacy ? kLightDroopy : value(kGrowthStyleID).Int();
  s.mGravityAngle = float(kPi - double(value(kGravityDirectionID).Float() * float(kPi / 180.0)));
  s.mUseWeightMap = value(kUseWeightMapID).Int() != 0;
  s.mWeightSource = weightMapSource;
  s.mWeightChannel = value(kWeightChannelID).Int();
  s.mWeightSmoothness = value(kWeightSmoothnessID).Float();
  s.mCurlStrength = Within(value(kCurlStrengthID).Float(), 0.0f, 100.0f);
  s.mLoopAngle = -Within(value(kLoopsID).Float(), -35999.0f, 35999.0f) * float(kPi / 180.0);
  // The offset keeps the exponent just above zero at a tightening of -1, which gives 0.0001; a
  // tightening of 0 gives 1.0201.
  const float tightening = value(kLoopTighteningID).Float() + 1.01f;
  s.mLoopExponent = tightening * tightening;
  const Pix32 colour = pick(kHairColorID, legacyids::kHairColor).Colour();
  s.mHairColorBytes = colour;
  s.mHairColor = PixFloat{{float(colour.alpha) / 255.0f, float(colour.red) / 255.0f, float(colour.green) / 255.0f,
                           float(colour.blue) / 255.0f}};
  s.mOpacity = pick(kOpacityID, legacyids::kOpacity).Float();
  // The current set counts in percent and the older one in fractions, so 50 here and 0.5 there
  // mean the same.
  if (!legacy) s.mOpacity *= 0.01f;
  s.mColorInheritance = pick(kColorInheritanceID, legacyids::kColorInheritance).Float();
  if (!legacy) s.mColorInheritance *= 0.01f;
  s.mLengthRandomness = Within(value(kLengthRandomnessID).Float(), 0.0f, 100.0f) * 0.01f;
  s.mPositionRandomness = value(kPositionRandomnessID).Float() * 0.01f;
  s.mHairfallRandomness = pick(kHairfallRandomnessID, legacyids::kHairfallRandomness).Float();
  if (!legacy) s.mHairfallRandomness *= 0.01f;
  // Must follow the percent scaling, since the floor is a fraction, and precede the legacy copy
  // below, which then gets the floor too.
  if (s.mHairfallRandomness <= 0.0f) s.mHairfallRandomness = kLeastHairfallRandomness;
  // The older set has one randomness for both uses, so this replaces the length randomness read
  // above.
  if (legacy) s.mLengthRandomness = s.mHairfallRandomness;
  // Adding a half before truncating rounds a non-negative seed to the nearest integer: 3.7 becomes
  // 4.
  s.mSeed = TruncateToInt32(double(value(kRandomSeedID).Float() + 0.5f));
  s.mLegacyAmbient = value(legacyids::kAmbient).Float();
  s.mLegacyDiffuse = value(legacyids::kDiffuse).Float();
  s.mLegacySpecular = value(legacyids::kSpecular).Float();
  s.mLegacyShininess = 1.0f / value(legacyids::kRoughness).Float();
  s.mLightParams = lightParams;
  s.mUnitScaleX = unitScaleX;
  s.mUnitScaleY = unitScaleY;
  s.mAspectScaleX = aspectScaleX;
  s.mAspectScaleY = aspectScaleY;
  s.mLegacy = legacy;
  s.mLegacyLightDir = LegacyLightDirection(value(legacyids::kLightAngle).Float(), value(legacyids::kLightHeight).Float());
  s.mDownsampleX = downsampleX;
  s.mDownsampleY = downsampleY;

  // A destination without pixels passes a size of 0, for which LayGrid leaves the grid empty.
  const bool image = destination.GetBaseAddress() != nullptr;
  const float sx = legacy ? unitScaleX / aspectScaleX : unitScaleX;
  const float sy = legacy ? unitScaleY / aspectScaleY : unitScaleY;
  LayGrid(s.mDensity, image ? int32_t(destination.GetWidth()) : 0, image ? int32_t(destination.GetHeight()) : 0, sx,
          sy, s);
}

// Defined here because the header only declares AELights, and destroying its unique_ptr needs the
// complete type.
HairRenderer::~HairRenderer() = default;

void HairRenderer::UseHostLights(std::unique_ptr<AELights> lights) { mOwnedHostLights = std::move(lights); }

std::unique_ptr<Float32Map> HairRenderer::PrepFloat32Map(const PixWorld* image, int32_t channel,
                                                         float smoothness) const {
  if (image == nullptr || image->GetBaseAddress() == nullptr || image->GetWidth() <= 0 || image->GetHeight() <= 0)
    return nullptr;
  std::unique_ptr<Float32Map> map;
  if constexpr (BuildTraits::kIsInteger) {
    // The integer builds' channel maps would hold truncated levels; where the slope is small a
    // level's step turns the strands. The same formulas on the pixels' fractions grow the float
    // build's strands.
    const int rows = int(image->GetHeight()), columns = int(image->GetWidth());
    map = std::make_unique<Float32Map>(rows, columns, 0, 0u, false, false);
    const ProcessMapChannel of = ProcessChannelOf(channel);
    for (int y = 0; y < rows; ++y) {
      const Pix* in = image->Line(y).pixels;
      float* out = map->Row(y);
      for (int x = 0; x < columns; ++x)
        out[x] = ChannelValue::Of(of, HairFraction(in[x].alpha), HairFraction(in[x].red), HairFraction(in[x].green),
                                  HairFraction(in[x].blue));
    }
  } else {
    map = std::make_unique<Float32Map>(*image, MapChannelOf(channel), false, Float32MapThreshold{}, 0, false);
  }
  Host* host = mAEHost;
  const float aspect = host != nullptr ? host->GetPixelAspect() : 1.0f;
  // The pixel aspect enters across only. A "Map Smoothness" parameter of 100 arrives as 57.5 and,
  // at scale 1 with square pixels, gives a radius of about 40.5.
  float bx = smoothness * mUnitScaleX * aspect * kBlurFactor;
  float by = smoothness * mUnitScaleY * kBlurFactor;
  // A damaged smoothness blurs nothing rather than everything forever.
  if (!std::isfinite(bx) || bx < 0.0f) bx = 0.0f;
  if (!std::isfinite(by) || by < 0.0f) by = 0.0f;
  map->BlurMapToMap(bx, by, host, map.get(), 1.0f, false);
  map->BlurMapToMap(bx, by, host, map.get(), 1.0f, false);
  return map;
}

void HairRenderer::PrepareMaps() {
  HairSettings& s = mSettings;
  mHairfallMap = PrepFloat32Map(s.mHairfallSource, s.mHairfallChannel, s.mHairfallSmoothness);
  s.mHairfallMap = mHairfallMap.get();
  // Drops the map of an earlier call, so switching the weight map off leaves a null pointer in the
  // settings rather than stale data.
  mWeightMap.reset();
  if (s.mUseWeightMap) mWeightMap = PrepFloat32Map(s.mWeightSource, s.mWeightChannel, s.mWeightSmoothness);
  s.mWeightMap = mWeightMap.get();
}

bool HairRenderer::Render() {
  HairSettings& s = mSettings;
  PrepareMaps();
  // The cast to AEHost holds only after IsAEHost has said yes. When no shell can be reached,
  // lights handed in through UseHostLights stay in place; otherwise the composition's replace
  // them.
  if (mKeyFrame.GetParamValue(lightgroup::kUseHostLightsID).Int() != 0 && mAEHost != nullptr && mAEHost->IsAEHost()) {
    if (FilterShell* shell = static_cast<AEHost*>(mAEHost)->GetShell())
      mOwnedHostLights = MakeCompositionLights(*shell, mKeyFrame, 1.0f / mUnitScaleX, 1.0f / mUnitScaleY);
  }
  s.mHostLights = mKeyFrame.GetParamValue(lightgroup::kUseHostLightsID).Int() != 0 ? mOwnedHostLights.get() : nullptr;
  // Returns false because missing pixels are not a request to stop; the caller cannot tell this
  // from a finished render.
  if (mDestination.GetBaseAddress() == nullptr || mSource.GetBaseAddress() == nullptr) return false;
  GenericXYProcess process(mAEHost, &mSource, &mDestination, true, 0);
  HairPass pass(mAEHost, mSource, mDestination, s);
  const bool stopped = process.Process(pass, kModeColumnBlocks);
  // A stop may be noticed by the process or by the pass itself, and either one makes the result
  // incomplete.
  return stopped || pass.Stopped();
}

}  // namespace HairFilterNS

/*
 * Turns popup items and frame timing into the numbers that WalkBatch runs on. The walk ORs the
 * kind's and the system's flags into one mask and drops the batch when either is kNoSuchItem or
 * the opacity map is unknown. MakeEngineFrame has to succeed first, because the walk divides by
 * its k and life.
 */
#include "filters/particle/divadevodorezidoz/DivadevoDorezidOZEngine.h"

namespace KRVDivadevoDorezidOZFilterNS {

uint32_t KindFlags(int32_t kind) {
  switch (kind) {
    case kPixel:
    case kAntialiasedPixel:
      return kFlagPixelCount;
    case kStar:
    case kDrop:
    case kShadedSphere:
    case kFadedSphere:
    case kShadedFadedSphere:
    case kBubble:
    case kMotionPolygon:
    case kAdvancedSphere:
      return kFlagSparse;
    case k3DPolygon:
    case k3DSquares:
    case kCuby:
    case kTetraHedrons:
    case kKR:
    case kTexturedPoly:
    case kTexturedSquare:
      return kFlagSparse | kFlag3D;
    case kLensConvex:
    case kLensConcave:
    case kLensFade:
    case kLensDarkenFade:
    case kLensBubble:
    case kAdvancedLens:
      return kFlagSparse | kFlagBatchColour;
    default:
      return kNoSuchItem;
  }
}

uint32_t SystemFlags(int32_t system) {
  switch (system) {
    case kExplosive:
    case kTwirl:
    case kTwirly:
    case kVortex:
    case kFire:
      return 0;
    case kFractalExplosive:
      return kFlagNoise;
    case kDirectional:
    case kDirectionalNormalized:
    case kBiDirectional:
    case kBiDirectionalNormalized:
      return kFlagTurns;
    case kJet:
    case kJetSideways:
      return kFlagJet;
    default:
      return kNoSuchItem;
  }
}

void BuildNoiseTable(float direction, int32_t (&table)[256]) {
  int32_t q = TruncateToInt32(double(direction * 7.0f + 1.0f)) & 0xFFFF;
  // The direction becomes a 16-bit seed: 90 gives 631, and -1 wraps to 65530. A seed of 0, as from
  // -0.1, is replaced by 666.
  if (q == 0) q = 666;
  uint32_t s = uint32_t(q);
  for (int32_t& entry : table) {
    s = StepState(s);
    entry = int32_t(DrawOf(s)) + 8192;
  }
  // Smooths in place: entry 255 averages with entry 0 as already changed in the same pass, so a
  // separate output buffer would give a different table.
  for (int pass = 0; pass < 4; ++pass)
    for (int j = 0; j < 256; ++j)
      table[j] = int32_t(std::trunc((double(table[j]) + double(table[(j + 1) & 255])) * 0.5));
}

bool OpacityMapValue(int32_t map, float u, float& value) {
  switch (map) {
    case kFadeOut:
      value = 1.0f - u;
      return true;
    case kFadeIn:
      value = u;
      return true;
    case kFadeInOut:
      value = 2.0f * u > 1.0f ? 2.0f - 2.0f * u : 2.0f * u;
      return true;
    case kFadeOutIn:
      value = std::fabs(1.0f - 2.0f * u);
      return true;
    case kOscillate:
    case kConstant:
      // Oscillate is constant here; WalkBatch applies its sine to each particle's alpha.
      value = 1.0f;
      return true;
    case kFadeOutFast:
      // Holds 1 until u = 2/3, then falls to 0 at the end of life: 0.9 gives 0.3.
      value = std::min(1.0f, 3.0f - 3.0f * u);
      return true;
    default:
      return false;
  }
}

bool MakeEngineFrame(const DivadevoDorezidOZParams& p, int32_t destWidth, int32_t destHeight, int32_t sourceWidth,
                     int32_t sourceHeight, EngineFrame& f) {
  const double sw = double(std::max(sourceWidth, 0)), sh = double(std::max(sourceHeight, 0));
  const double dsx = p.mDownsampleX, dsy = p.mDownsampleY;
  const double full = std::sqrt(sw * sw + sh * sh);
  const double scaled = std::sqrt(sw * sw / (dsx * dsx) + sh * sh / (dsy * dsy));
  // Downsampling by 2 on both axes gives 0.5. An empty source or a zero downsampling factor falls
  // back to 1.
  f.resolutionScale = full > 0.0 && std::isfinite(scaled / full) ? float(scaled / full) : 1.0f;
  if (p.mStep == 0) return false;
  // Steps per second: a time scale of 30 with step 1 gives 30, and so k = 1.
  const double F = double(p.mTimeScale) / double(p.mStep);
  if (F == 0.0 || !std::isfinite(F)) return false;
  f.width = std::max(destWidth, 0);
  f.height = std::max(destHeight, 0);
  f.diagonal = std::sqrt(double(f.width) * f.width + double(f.height) * f.height);
  // One size unit in pixels: about 73.4 for 1920 by 1080.
  f.unit = float(f.diagonal / 30.0);
  f.k = float(30.0 / F);
  f.life = p.mLife;
  f.dsx = p.mDownsampleX;
  return f.life > 1.0f;
}

}  // namespace KRVDivadevoDorezidOZFilterNS

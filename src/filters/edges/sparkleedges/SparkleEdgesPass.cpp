/*
 * Runs one step of the sparkle render on a band of destination rows, the step being fixed by the
 * mode given at construction. The steps hand results on through the shared parameter record:
 * strength rewrites the map in place, placement samples that map into the sparkle records, and
 * compositing draws the records over the pixels PrepDestLayer copied from the source. Strength
 * must therefore come before placement or the map view, and placement must be done for the whole
 * frame before any band composites, because a star can reach rows far from its centre. Rows clips
 * each band first.
 */
#include "filters/edges/sparkleedges/SparkleEdgesPass.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "filters/common/ChooserWeight.h"
#include "filters/edges/sparkleedges/SparkleColor.h"
#include "filters/edges/sparkleedges/SparkleDraws.h"
#include "filters/edges/sparkleedges/SparkleMapLevels.h"
#include "filters/edges/sparkleedges/SparklePixel.h"
#include "host/Host.h"
#include "image/ImageView.h"

namespace SparkleEdgesFilterNS {

namespace {

constexpr int32_t kRowsPerPoll = 32;
constexpr int32_t kClearedRowsPerPoll = 64;
// Below this the strength pass clears the map instead of dividing by the sensitivity.
constexpr float kLeastSensitivity = 0.01f;
// The orbit slots' spacing along the rose curve, in half turns, and the curve's petal factor.
constexpr double kSlotSpacing = 0.29;
constexpr float kPetals = 1.6f;
// A row's walk spends its budget in steps of this share per pixel of hSize.
constexpr float kBudgetStep = 0.05f;

bool HoldsBuildPixels(const PixWorld* image) {
  return image != nullptr && ViewOf(image->GetImage()).Holds(kBuildBitsPerPixel);
}

// A map level as a fraction: the integer builds' maps hold the build's levels.
inline float MapFraction(float level) {
  if constexpr (BuildTraits::kIsInteger) {
    return level / kSparkleWhite;
  } else {
    return level;
  }
}

// Rounds a colour to levels a pixel of the build can hold. The alpha is a plain 1, since
// compositing reads just the three colour channels.
PixFloat ColourAtBuildWidth(const PixFloat& c) {
  return PixFloat{{1.0f, AtBuildWidth(c.red), AtBuildWidth(c.green), AtBuildWidth(c.blue)}};
}

}  // namespace

SparkleEdgesPass::SparkleEdgesPass(Host* host, const PixWorld* source, const PixWorld* dest,
                                   SparkleEdgesParams& params, int32_t mode)
    : BaseGenericXYPass(source, dest, host), mParams(params), mMode(mode) {}

SparkleEdgesPass::~SparkleEdgesPass() = default;

// In polar terms a slot sits at angle 1.6 theta and radius sin(theta) x orbitSize, so no offset
// exceeds the orbit size. At time 0 slot 0 is at the centre, and slot 1 has theta 0.911, sine
// 0.790 and so an offset of about (0.089, 0.785) orbit sizes before the division by sx and sy.
void SparkleEdgesPass::SetupOrbitTable(float* xTable, float* yTable, float time, float orbitSpeed, float orbitSize,
                                       float sx, float sy) {
  const double phi = double(orbitSpeed) * double(time);
  for (int i = 0; i < kOrbitSlots; ++i) {
    const float theta = float(double(i) * kSlotSpacing * std::numbers::pi + phi);
    const float s = std::sin(theta);
    xTable[i] = std::cos(kPetals * theta) * s * orbitSize / sx;
    yTable[i] = std::sin(kPetals * theta) * s * orbitSize / sy;
  }
}

// The row is counted from the top of the frame, not of the band, so a band that holds no multiple
// of the interval runs through without asking. Without a host nothing stops.
bool SparkleEdgesPass::StopAt(int32_t row, int32_t every) const {
  return mHost != nullptr && row % every == 0 && mHost->ProgressReport(0, 0, true);
}

// Images that are missing or of another depth leave all three results 0, which the callers' loops
// take as an empty band. The bottom can also end up above the top, so callers must compare the two
// and not subtract. A missing map sets no limit, because PrepDestLayer works without one.
void SparkleEdgesPass::Rows(const ShortRect& block, int32_t& top, int32_t& bottom, int32_t& width) const {
  top = bottom = width = 0;
  if (!HoldsBuildPixels(mDestination) || !HoldsBuildPixels(mSource)) return;
  long height = std::min(mDestination->GetHeight(), mSource->GetHeight());
  long columns = std::min(mDestination->GetWidth(), mSource->GetWidth());
  if (const Float32Map* map = mParams.mSparkleMap.get(); map != nullptr) {
    height = std::min<long>(height, map->Rows());
    columns = std::min<long>(columns, map->Columns());
  }
  top = std::max<int32_t>(block.top, 0);
  bottom = int32_t(std::min<long>(block.bottom, height));
  width = int32_t(std::max<long>(columns, 0));
}

void SparkleEdgesPass::RenderBlock(ShortRect& block, int32_t) {
  switch (mMode) {
    case kStrengthPass: ConvertToSparkleStrength(block); break;
    case kShowMapPass: ShowMap(block); break;
    case kPlacementPass: InitParticleList(block); break;
    case kPrepDestPass: PrepDestLayer(block); break;
    default: CompositeSparkles(block); break;
  }
}

// Reads levels and writes strengths into the same cells, so it must run once per map: a second run
// would take strengths for levels.
void SparkleEdgesPass::ConvertToSparkleStrength(const ShortRect& block) {
  Float32Map* map = mParams.mSparkleMap.get();
  if (map == nullptr) return;
  int32_t top, bottom, width;
  Rows(block, top, bottom, width);
  if (mParams.mSensitivity < kLeastSensitivity) {
    for (int32_t y = top; y < bottom; ++y) {
      if (StopAt(y, kClearedRowsPerPoll)) return;
      std::fill_n(map->Row(y), width, 0.0f);
    }
    return;
  }
  const float level = mParams.mEdgeLevel, sensitivity = mParams.mSensitivity, strength = mParams.mStrength;
  for (int32_t y = top; y < bottom; ++y) {
    if (StopAt(y, kRowsPerPoll)) return;
    float* row = map->Row(y);
    const familychooser::ChooserWeightRow weights(mParams.mChooserMap, y);
    for (int32_t x = 0; x < width; ++x) {
      // A triangle around the edge level. With level 0.5 and sensitivity 0.2, a map value of 0.5
      // gives 1, 0.6 gives 0.5, and 0.7 or more gives 0 or less, which the next step holds to 0.
      const float s = 1.0f - std::fabs(MapFraction(row[x]) - level) / sensitivity;
      // Not a number (a damaged source alpha) gives no strength.
      const float band = s > 0.0f ? std::min(s, 1.0f) : 0.0f;
      row[x] = (mParams.mChooserMap != nullptr ? band * weights.At(x) : band) * strength;
    }
  }
}

void SparkleEdgesPass::ShowMap(const ShortRect& block) {
  const Float32Map* map = mParams.mSparkleMap.get();
  if (map == nullptr) return;
  int32_t top, bottom, width;
  Rows(block, top, bottom, width);
  const int32_t option = mParams.mCompositeOption;
#if defined(KRV_BUILD_FLOAT)
  // Half of each colour with a default jitter, worked out once per band, so the view shows one
  // even tint and not the sparkles' varied colours.
  const PixFloat tint =
      ColourAtBuildWidth(SparkleColorMix(mParams.mColorA, mParams.mColorB, mParams.mColorRandomness).Mix(0.5, {}));
#else
  const Pix tint = MapTintLevels(mParams.mColorA, mParams.mColorB, mParams.mColorRandomness);
#endif
  for (int32_t y = top; y < bottom; ++y) {
    if (StopAt(y, kRowsPerPoll)) return;
    const float* levels = map->Row(y);
    const Pix* in = mSource->Line(y).pixels;
    Pix* out = mDestination->Line(y).pixels;
    for (int32_t x = 0; x < width; ++x) {
#if defined(KRV_BUILD_FLOAT)
      const float v = levels[x];
      // The comparison is false for a value that is not a number, so that too becomes 0.0001.
      const float n = v >= 0.0001f ? std::min(v, 1.0f) : 0.0001f;
      out[x] = FromFraction(ShowMapPixel(option, ToFraction(in[x]), tint, n));
#else
      out[x] = ShowMapLevels(option, in[x], tint, levels[x]);
#endif
    }
  }
}

// Neighbouring bands may test the same grid cell, and they agree on its position because it comes
// from the cell's indices, the seed and the shared parameters. The band holding the centre row
// then fills the record.
void SparkleEdgesPass::InitParticleList(const ShortRect& block) {
  const Float32Map* map = mParams.mSparkleMap.get();
  SparkleParticle* records = mParams.mParticles.data();
  if (map == nullptr || records == nullptr) return;
  int32_t top, bottom, width;
  Rows(block, top, bottom, width);
  if (top >= bottom || width <= 0) return;
  const int32_t w = int32_t(mDestination->GetWidth()), h = int32_t(mDestination->GetHeight());
  const int32_t a = mParams.mHalfColumns, b = mParams.mHalfRows;
  // The records form 2b + 1 rows of 2a + 1, and the indexing below relies on it. With a = 2 and b
  // = 1 there must be 15.
  if (size_t(2 * a + 1) * size_t(2 * b + 1) != mParams.mParticles.size()) return;

  float xTable[kOrbitSlots], yTable[kOrbitSlots];
  SetupOrbitTable(xTable, yTable, mParams.mTime, mParams.mOrbitSpeed, mParams.mOrbitSize, mParams.mInverseScaleX,
                  mParams.mInverseScaleY);
  const float lowestOrbit = *std::min_element(yTable, yTable + kOrbitSlots);
  const float highestOrbit = *std::max_element(yTable, yTable + kOrbitSlots);
  // Cell (0, 0) sits at the frame's centre. With w = 648 and mGridX = 10 the step is 64.8, so j =
  // -5 starts at x = 0 and j = 5 at 648, just outside unless its orbit brings it back.
  const float stepX = float(w) / mParams.mGridX, stepY = float(h) / mParams.mGridY;
  const float centreX = float(w) * 0.5f, centreY = float(h) * 0.5f;
  const SparkleColorMix mix(mParams.mColorA, mParams.mColorB, mParams.mColorRandomness);
  SparkleDraws draws(mParams.mSeed);

  for (int32_t i = -b; i <= b; ++i) {
    const float rowY = float(i) * stepY + centreY;
    // Float addition keeps the order of the orbit offsets: no slot of this grid row lands in
    // the band when neither extreme does.
    if (std::floor(rowY + highestOrbit) < float(top) || std::floor(rowY + lowestOrbit) >= float(bottom)) continue;
    // Points at the middle record of the row so that j can run from -a to a. With a = 2, b = 1 and
    // i = 0 that is record 7 of 0 .. 14.
    SparkleParticle* recordRow = records + size_t(i + b) * size_t(2 * a + 1) + size_t(a);
    for (int32_t j = -a; j <= a; ++j) {
      draws.At(i, j);
      // A draw of 0 gives 0.0001 and slot 0, and a draw of 1 gives 19.9999 and slot 19. The clamp
      // guards the table ends.
      const int slot = std::clamp(int(draws.Unit(1) * 19.9998f + 0.0001f), 0, kOrbitSlots - 1);
      const float x = float(j) * stepX + centreX + xTable[slot];
      const float y = rowY + yTable[slot];
      const float column = std::floor(x), row = std::floor(y);
      // Tested as floats, before the casts to int below, and negated so that a position that is
      // not a number is skipped as well.
      if (!(column >= 0.0f && column < float(w) && row >= 0.0f && row < float(h))) continue;
      // The width can be less than the destination's when the source or map is narrower, and
      // reading the map beyond it would run off the row. A skipped record keeps the cleared
      // visible flag.
      if (row < float(top) || row >= float(bottom) || column >= float(width)) continue;
      SparkleParticle& p = recordRow[j];
      p.visible = 1;
      p.x = x;
      p.y = y;
      // Each draw number has one fixed use: 1 the slot, 2 the phase, 3 the colour mix, 4 to 9 the
      // jitter. Renumbering them would change the picture for a given seed.
      p.phase = draws.Unit(2);
      ColorJitter jitter;
      jitter.hueA = draws.Unit(4);
      jitter.hueB = draws.Unit(5);
      jitter.lightA = draws.Unit(6);
      jitter.lightB = draws.Unit(7);
      jitter.satA = draws.Unit(8);
      jitter.satB = draws.Unit(9);
      p.color = ColourAtBuildWidth(mix.Mix(draws.Unit(3), jitter));
      // The whole star takes the strength of its centre pixel, even where its arms lie over other
      // map values.
      p.strength = map->At(int32_t(row), int32_t(column));
    }
  }
}

void SparkleEdgesPass::PrepDestLayer(const ShortRect& block) {
  int32_t top, bottom, width;
  Rows(block, top, bottom, width);
  const bool keyInverse = mParams.mCompositeOption == kKeyInverse;
  const float opacity = mParams.mSourceOpacity;
  for (int32_t y = top; y < bottom; ++y) {
    if (StopAt(y, kRowsPerPoll)) return;
    const Pix* in = mSource->Line(y).pixels;
    Pix* out = mDestination->Line(y).pixels;
    for (int32_t x = 0; x < width; ++x) {
      out[x] = in[x];
      // "Key inverse" starts from zero alpha because CompositeSparkle adds the source's alpha back
      // where stars fall. Otherwise the alpha is scaled: in the 8-bit build 200 at opacity 0.5
      // becomes 100.
      out[x].alpha = keyInverse ? PixelTraits<Pix>::Channel(0) : FractionChannel(ChannelFraction(in[x].alpha) * opacity);
    }
  }
}

// Coverage falls with distance on both axes, so the walk can end at the first uncovered pixel of a
// row and the quadrant at the first row that draws nothing. Blending reads the destination back,
// so overlapping stars build up in record order.
void SparkleEdgesPass::Walk(const SparkleParticle& s, float a, int32_t row, int32_t column, int32_t rowStep,
                            int32_t columnStep, int32_t top, int32_t bottom, int32_t width) const {
  const float hSize = mParams.mHSize, vSize = mParams.mVSize;
  const int32_t option = mParams.mCompositeOption;
  const float opacity = mParams.mSourceOpacity;
  for (; row >= top && row < bottom; row += rowStep) {
    if (column < 0 || column >= width) return;
    const float dy = std::fabs(s.y - float(row));
    const float first = StarCoverage(a, std::fabs(s.x - float(column)), dy, hSize, vSize);
    float budget = std::clamp(first, 0.0f, 1.0f);
    // The budget lasts about 20 x hSize pixels whatever its start: with hSize 10 a step is 1/200
    // of it. The star's own edge, 2a x hSize out, comes first while a is below 10.
    const float step = budget * kBudgetStep / hSize;
    const Pix* in = mSource->Line(row).pixels;
    Pix* out = mDestination->Line(row).pixels;
    bool walked = false;
    for (int32_t x = column; x >= 0 && x < width; x += columnStep) {
      const float q = StarCoverage(a, std::fabs(s.x - float(x)), dy, hSize, vSize);
      // A pixel the star does not cover is left as it is, whichever band reaches it.
      if (q > 0.0f) {
        const float coverage = std::min(q, 1.0f);
        out[x] = FromFraction(
            CompositeSparkle(option, ToFraction(out[x]), s.color, coverage, ChannelFraction(in[x].alpha), opacity));
      }
      if (!(q > 0.0f && budget > 0.0f)) break;
      walked = true;
      budget -= step;
    }
    if (!walked) return;
  }
}

// Goes through all records in each band, since a star centred in another band may reach into this
// one.
void SparkleEdgesPass::CompositeSparkles(const ShortRect& block) {
  int32_t top, bottom, width;
  Rows(block, top, bottom, width);
  if (top >= bottom || width <= 0) return;
  const FlashEnvelope envelope(mParams.mViewable, mParams.mFadeFlash);
  const float flashes = mParams.mTime * mParams.mFlashFrequency;
  const float vSize = mParams.mVSize;
  for (const SparkleParticle& s : mParams.mParticles) {
    if (s.visible == 0) continue;
    // The whole part is dropped to find the place in the flash cycle. Time 2 at frequency 1.3 with
    // phase 0.7 gives 3.3, so 0.3 of the cycle.
    const float t = flashes + s.phase;
    // The amplitude sets brightness and size together, so a fading star also shrinks.
    const float a = envelope.At(t - std::floor(t)) * s.strength;
    if (!(a > 0.0f)) continue;
    // The star covers no row 2a x vSize or more from its centre.
    const float reach = 2.0f * a * vSize + 1.0f;
    if (s.y + reach < float(top) || s.y - reach > float(bottom)) continue;
    // The quadrants start on neighbouring pixels and share none, so a star blends a pixel once: y
    // = 10.3 gives up 9 and down 10. For a centre outside the band, the limits start the walk at
    // the nearest band row, while the walk in the other direction starts outside and does nothing.
    const int32_t up = std::min(int32_t(std::floor(s.y - 0.5f)), bottom - 1);
    const int32_t down = std::max(int32_t(std::floor(s.y + 0.5f)), top);
    const int32_t left = std::min(int32_t(std::floor(s.x - 0.5f)), width - 1);
    const int32_t right = std::max(int32_t(std::floor(s.x + 0.5f)), 0);
    Walk(s, a, up, left, -1, -1, top, bottom, width);
    Walk(s, a, up, right, -1, 1, top, bottom, width);
    Walk(s, a, down, left, 1, -1, top, bottom, width);
    Walk(s, a, down, right, 1, 1, top, bottom, width);
  }
}

}  // namespace SparkleEdgesFilterNS

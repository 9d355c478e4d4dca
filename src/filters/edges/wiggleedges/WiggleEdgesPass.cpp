/*
 * Runs one of five row-block passes, chosen by mode, that share their state through
 * WiggleEdgesParams. The impulses first disturb the edge map; the map is then cut into four mattes
 * stored in the destination's channels, or shown as grey. The line pass reads those mattes and
 * overwrites them with the line's colour, so the final key works from a copy saved beforehand. The
 * passes do not check this order; the renderer keeps it.
 */
#include "filters/edges/wiggleedges/WiggleEdgesPass.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "filters/common/ChooserWeight.h"
#include "filters/edges/wiggleedges/WiggleEdgesParamIds.h"
#include "filters/edges/wiggleedges/WigglePixel.h"
#include "filters/image/common/TileSeededRandom.h"
#include "filters/edges/common/EdgePassRows.h"
#include "host/Host.h"
#include "image/ImageView.h"
#include "platform/math/random/KRVRandomAdvanced.h"

namespace WiggleEdgesFilterNS {

using EdgeMap::HoldsBuildPixels;
using EdgeMap::PassRows;
using EdgeMap::PassRowsOf;

namespace {

constexpr int32_t kRowsPerPoll = 16;
// Bounds the impulse loops and keeps the conversion to int32_t in range when the spacing is tiny
// or zero.
constexpr int32_t kMostGridReach = 4096;

// The line's form and whether it is laid into the destination, by fill and line key.
struct LineOption {
  // Forms 1, 2 and 4 blend both colours by their mattes, 3 uses the centre colour alone and 5 the
  // outer colour alone; 0 goes with no line at all.
  int32_t form = 1;
  bool composite = true;
};

// A fill lays the line whether keyed or not. A key without a fill draws no line: the source is
// passed on and the final key cuts it.
LineOption LineOptionOf(int32_t fill, int32_t lineKey) {
  const bool keyed = lineKey != kNoLineKey;
  if (fill == kAreaInside) return {keyed ? 3 : 2, true};
  if (fill == kAreaOutside) return {keyed ? 5 : 4, true};
  return keyed ? LineOption{0, false} : LineOption{1, true};
}

}  // namespace

// The result depends on the arguments alone, so two blocks that both meet an impulse on their
// shared boundary compute the same wiggle and their halves join. The number and order of draws are
// part of the result; changing either changes the look for every seed.
ImpulseDraws DrawImpulse(int32_t ix, int32_t iy, int32_t seed, double spread) {
  // Folds signed indices into unsigned ones: iy -3 gives 3 and iy 3 gives 6, while ix -2 gives 50.
  // Unsigned arithmetic wraps, so large indices and products are well defined.
  const uint32_t sy = iy <= 0 ? 0u - uint32_t(iy) : 2u * uint32_t(iy);
  const uint32_t sx = ix >= 0 ? uint32_t(ix) : 25u * (0u - uint32_t(ix));
  const uint32_t seed0 = sy * 9571u + uint32_t(seed) + sx * 5569u + 123338479u;
  KRVRandomAdvanced random;
  random.RandInitFastSync(seed0);
  const uint32_t s1 = random.DrawFast();
  // The value is dropped, but the draw still moves the generator on, so s3 is the third number.
  random.DrawFast();
  const uint32_t s3 = random.DrawFast();
  random.RandInitFastSync(s1 + s3);
  const uint32_t t1 = random.DrawFast();
  const uint32_t t2 = random.DrawFast();
  random.RandInitFastSync(s1 * t1 * 957531u + s3 * t2 * 55769u + 1832815863u);
  const uint32_t q1 = random.DrawFast();
  const uint32_t q2 = random.DrawFast();
  random.RandInitFastSync(s1 * t1 * q1 + s3 * t2 * q2);
  for (int i = 0; i < 5; ++i) random.DrawFast();
  ImpulseDraws draws;
  // With spread 0.4, a draw of 0 gives 0.6, 0.5 gives 0.8 and 1 gives 1. With no spread this draw
  // is not taken, so the phase comes from the sixth draw instead of the seventh.
  if (spread > 0.0) draws.speedFactor = 1.0 + spread * (double(TileSeededRandom::UnitOf(random.DrawFast())) - 1.0);
  draws.phase = TileSeededRandom::UnitOf(random.DrawFast());
  return draws;
}

// The negated test also sends NaN to 0, and an infinite quotient ends at the cap. A centre of 960
// with spacing 40 gives 24, so indices -24 to 24, or 49 points.
int32_t GridReach(float centre, float spacing) {
  const double reach = double(centre) / double(spacing);
  if (!(reach > 0.0)) return 0;
  return reach >= double(kMostGridReach) ? kMostGridReach : int32_t(reach);
}

WiggleEdgesPass::WiggleEdgesPass(Host* host, const PixWorld* source, const PixWorld* dest,
                                 WiggleEdgesParams& params, int32_t mode)
    : BaseGenericXYPass(source, dest, host), mParams(params), mMode(mode) {}

WiggleEdgesPass::~WiggleEdgesPass() = default;

// Without a host the pass never stops early.
bool WiggleEdgesPass::StopAt(int32_t row) const {
  return mHost != nullptr && row % kRowsPerPoll == 0 && mHost->ProgressReport(0, 0, true);
}

void WiggleEdgesPass::RenderBlock(ShortRect& block, int32_t) {
  switch (mMode) {
    case eWiggleAddImpulse: AddImpulse(block); break;
    case eWiggleCreateAlphaInfo: CreateAlphaInfo(block); break;
    case eWiggleApplyLine: ApplyLine(block); break;
    case eWiggleApplyFinalKeying: ApplyFinalKeying(block); break;
    default: ShowMap(block); break;
  }
}

// Adds one bilinear splat per grid point to the map. The grid is centred on the image and laid out
// in full-resolution pixels, so a reduced-resolution render keeps the same impulses in the same
// relative places.
void WiggleEdgesPass::AddImpulse(const ShortRect& block) {
  Float32Map* map = mParams.mEdgeMap.get();
  const PassRows s = PassRowsOf(block, mDestination, map);
  if (map == nullptr || s.top >= s.bottom || s.width <= 0) return;
  const double xS = mParams.mScaleX, yS = mParams.mScaleY;
  const double wd = double(mDestination->GetWidth()), hd = double(mDestination->GetHeight());
  // Dividing by the scale returns to full resolution: a 960-pixel width at scale 0.5 gives a
  // centre of 960.
  const float cxf = float(0.5 * wd / xS), cyf = float(0.5 * hd / yS);
  const double cx = cxf, cy = cyf, spacing = mParams.mGridSpacing;
  const int32_t nx = GridReach(cxf, mParams.mGridSpacing), ny = GridReach(cyf, mParams.mGridSpacing);
  // Impulses fade in over six full-resolution pixels from the image's borders; the tiny substitute
  // avoids dividing by zero.
  double fade = 6.0 * xS;
  if (fade == 0.0) fade = 0.0001;
  const double freeze = mParams.mFreeze, seconds = mParams.mTimeSeconds;
  // Holds time in steps of the freeze length: at 1.3 seconds with a freeze of 0.5 it stays at 1.0.
  // A non-finite time becomes 0.
  double tq = freeze > 0.0 ? freeze * std::trunc(seconds / freeze) : seconds;
  if (!std::isfinite(tq)) tq = 0.0;
  const double omega = 2.0 * std::numbers::pi * double(mParams.mSpeed);
  const double level = mParams.mImpulseLevel, halfOverBand = 0.5 / double(mParams.mImpulseBand);
  const double amplitude = mParams.mAmplitude;
  const ChannelProcessMap* chooser = mParams.mChooserMap;
  const double top = s.top, bottom = s.bottom;
  int32_t rowsSeen = 0;

  for (int32_t iy = -ny; iy <= ny; ++iy) {
    const double y = (double(iy) * spacing + cy) * yS;
    // A splat covers rows j and j + 1, so a point in the row above the block still reaches its
    // first row. The block above handles the same point and writes the other half.
    if (y < top - 1.0 || y > bottom) continue;
    if (StopAt(rowsSeen++)) return;
    const int32_t j = int32_t(std::floor(y));
    const double fy = y - double(j);
    double rowFade = 1.0;
    if (y < fade) rowFade = y / fade;
    for (int32_t ix = -nx; ix <= nx; ++ix) {
      const double x = (double(ix) * spacing + cx) * xS;
      if (x < -1.0 || x > double(s.width)) continue;
      const ImpulseDraws draws = DrawImpulse(ix, iy, mParams.mSeed, mParams.mCycleSpread);
      const double frequency = omega * draws.speedFactor;
      double a = amplitude * std::cos(2.0 * std::numbers::pi * draws.phase + frequency * tq);
      const int32_t i = int32_t(std::floor(x));
      if (chooser != nullptr) {
        // Points outside the image have no chooser weight to read and count as 0.
        const bool inside = i >= 0 && j >= 0 && double(i) < wd && double(j) < hd;
        a *= inside ? double(familychooser::ChooserWeightRow(chooser, j).At(i)) : 0.0;
      }
      double g = x < fade ? x / fade : 1.0;
      if (y < fade) g *= rowFade;
      if (wd - x + 1.0 < fade) g *= (wd - x) / fade;
      if (hd - y + 1.0 < fade) g *= (hd - y) / fade;
      // A point just past one border has a negative ramp, such as x = -0.6 giving -0.1 at full
      // scale; clamping stops it from pushing the map the wrong way.
      g = std::max(0.0, g);
      const double strength = g * a;
      const double fx = x - double(i);
      // The four shares sum to 1: fx 0.25 and fy 0.5 give 0.375, 0.125, 0.375 and 0.125.
      const double weights[4] = {(1.0 - fx) * (1.0 - fy), fx * (1.0 - fy), (1.0 - fx) * fy, fx * fy};
      const int32_t columns[4] = {i, i + 1, i, i + 1};
      const int32_t rows[4] = {j, j, j + 1, j + 1};
      for (int k = 0; k < 4; ++k) {
        if (rows[k] < s.top || rows[k] >= s.bottom || columns[k] < 0 || columns[k] >= s.width) continue;
        float& cell = map->At(rows[k], columns[k]);
        const double m = cell;
        // Only cells near the impulse level move. In fractions, with level 0.55 and band 0.2, a
        // cell at 0.35 takes half the push and one 0.4 away takes none. The cell's current value
        // is used, so earlier impulses affect later ones and grid order matters.
        const double b = 1.0 - std::fabs(level - m) * halfOverBand;
        if (b > 0.0) cell = float(m + b * weights[k] * strength);
      }
    }
  }
}

// Cuts the map into mattes around the threshold t: red for the centre colour, alpha for the outer
// colour, green for the whole line and blue for the area key.
void WiggleEdgesPass::CreateAlphaInfo(const ShortRect& block) {
  const Float32Map* map = mParams.mEdgeMap.get();
  const PassRows s = PassRowsOf(block, mDestination, map);
  if (map == nullptr) return;
  const float t = mParams.mThreshold;
  // The line narrows as t leaves the middle: the factor is 1 at 0.5 and 0.75 at 0.25.
  float hw = (1.0f - 4.0f * (0.5f - t) * (0.5f - t)) * mParams.mLineWidth;
  // The outer bands end 4 * hw from t and must stay within 0 to 1. With t 0.5 and hw 0.2 the lower
  // end would be -0.3, so hw becomes 0.125.
  if (t - 4.0f * hw < 0.0f) {
    hw = t / 4.0f;
  } else if (t + 4.0f * hw > 1.0f) {
    hw = (1.0f - t) / 4.0f;
  }
  // A tent therefore reaches zero 2 * hw from its peak; the small term avoids a division by zero
  // at line width 0.
  const float scale = 0.5f / (hw + 0.00000001f);
  const float centreOpacity = mParams.mCenterOpacity, outerOpacity = mParams.mOuterOpacity;
  const int32_t areaKey = mParams.iAreaKey, lineKey = mParams.iLineKey, fill = mParams.iFill;
  // Green is written only on this path. Any line key takes it, so the final key always finds its
  // matte.
  const bool linePath = lineKey != kNoLineKey || fill == kAreaNone;
  const float inner = t - 2.0f * hw, outerLevel = t + 2.0f * hw;
  for (int32_t y = s.top; y < s.bottom; ++y) {
    if (StopAt(y)) return;
    const float* values = map->Row(y);
    Pix* out = mDestination->Line(y).pixels;
    for (int32_t x = 0; x < s.width; ++x) {
      const float m = values[x] * kInverseWhite;
      auto tent = [m, scale](float level) { return std::max(0.0f, 1.0f - std::fabs(level - m) * scale); };
      float blue = 0.0f, red, alpha, green = 0.0f;
      // Inside rises from 0 at the threshold to 1 at 2 * hw below it, Outside likewise above;
      // values beyond are clamped when stored.
      if (areaKey == kAreaInside) blue = (t - m) * scale;
      else if (areaKey == kAreaOutside) blue = (m - t) * scale;
      if (linePath) {
        red = Clamp01(tent(t) * centreOpacity);
        alpha = Clamp01(Clamp01(tent(inner) * outerOpacity) + Clamp01(tent(outerLevel) * outerOpacity));
        green = red + alpha;
      } else if (fill == kAreaInside) {
        // Solid above the threshold, falling to 0 at 2 * hw below it, where the outer band peaks.
        const float inside = t - m < 0.0f ? 1.0f : 1.0f - std::min(1.0f, (t - m) * scale);
        red = inside * centreOpacity;
        alpha = tent(inner) * outerOpacity;
      } else {
        // Solid below t - 2 * hw and gone at t; the second outer band, on the far side of t, is
        // added to it.
        const float d = m - t + 2.0f * hw;
        const float outside = d < 0.0f ? 1.0f : 1.0f - std::min(1.0f, d * scale);
        alpha = Clamp01(tent(outerLevel) * outerOpacity) + Clamp01(outside * outerOpacity);
        red = tent(t) * centreOpacity;
      }
      out[x].alpha = StoreFraction(Clamp01(alpha));
      out[x].red = StoreFraction(Clamp01(red));
      out[x].green = StoreFraction(Clamp01(green));
      out[x].blue = StoreFraction(Clamp01(blue));
    }
  }
}

void WiggleEdgesPass::ShowMap(const ShortRect& block) {
  const Float32Map* map = mParams.mEdgeMap.get();
  const PassRows s = PassRowsOf(block, mDestination, map);
  if (map == nullptr) return;
  for (int32_t y = s.top; y < s.bottom; ++y) {
    if (StopAt(y)) return;
    const float* values = map->Row(y);
    Pix* out = mDestination->Line(y).pixels;
    for (int32_t x = 0; x < s.width; ++x) {
      const BuildTraits::Channel grey = StoreLevel(values[x]);
      // Full alpha keeps the map visible where the layer is transparent.
      out[x].alpha = BuildTraits::Channel(BuildTraits::kWhite);
      out[x].red = out[x].green = out[x].blue = grey;
    }
  }
}

// The destination is both input and output, and the source's alpha is changed in place, so running
// this twice on the same images would give a different result.
void WiggleEdgesPass::ApplyLine(const ShortRect& block) {
  if (!HoldsBuildPixels(mSource)) return;
  PassRows s = PassRowsOf(block, mDestination, nullptr);
  s.width = std::min<int32_t>(s.width, int32_t(mSource->GetWidth()));
  s.bottom = std::min<int32_t>(s.bottom, int32_t(mSource->GetHeight()));
  const LineOption option = LineOptionOf(mParams.iFill, mParams.iLineKey);
  const bool areaKey = mParams.iAreaKey != kAreaNone;
  const float opacity = mParams.mSourceOpacity;
  // The line's colours on the build's channel scale.
  const PixFloat& cc = BuildTraits::kIsInteger ? mParams.mCenterLevels : mParams.mCenterColor;
  const PixFloat& oc = BuildTraits::kIsInteger ? mParams.mOuterLevels : mParams.mOuterColor;
  for (int32_t y = s.top; y < s.bottom; ++y) {
    if (StopAt(y)) return;
    Pix* working = mSource->Line(y).pixels;
    Pix* out = mDestination->Line(y).pixels;
    for (int32_t x = 0; x < s.width; ++x) {
      // The mattes must be read first, since the stores below replace these same channels.
      const float ao = Fraction(out[x].alpha), ac = Fraction(out[x].red), key = Fraction(out[x].blue);
      float alpha = float(working[x].alpha) * opacity;
      if (areaKey) alpha *= key;
      // Written back because the compositing that follows reads the working source with its
      // opacity and area key already applied.
      working[x].alpha = StoreLevel(alpha);
      if (!option.composite) {
        out[x] = working[x];
        continue;
      }
      float a, red, green, blue;
      if (option.form == 3) {
        a = ac, red = cc.red, green = cc.green, blue = cc.blue;
      } else if (option.form == 5) {
        a = ao, red = oc.red, green = oc.green, blue = oc.blue;
      } else {
        a = option.form == 4 ? std::min(1.0f, ao + ac) : ao + ac;
        // Makes the colour an average weighted by the mattes: ac 0.5 and ao 0.25 give two thirds
        // centre and one third outer. The small term covers pixels where both are 0.
        const float k = 1.0f / (a + 0.000001f);
        red = (cc.red * ac + oc.red * ao) * k;
        green = (cc.green * ac + oc.green * ao) * k;
        blue = (cc.blue * ac + oc.blue * ao) * k;
      }
      // Alpha is a fraction while the colours are already on the channel scale, hence the two
      // different stores.
      out[x].alpha = StoreFraction(Clamp01(a));
      out[x].red = StoreLevel(red);
      out[x].green = StoreLevel(green);
      out[x].blue = StoreLevel(blue);
    }
  }
}

// Keys the finished image by the saved green matte, as the destination's own mattes are gone by
// now.
void WiggleEdgesPass::ApplyFinalKeying(const ShortRect& block) {
  const PixWorld* info = mParams.mAlphaInfo.get();
  if (!HoldsBuildPixels(info) || mParams.iLineKey == kNoLineKey) return;
  PassRows s = PassRowsOf(block, mDestination, nullptr);
  s.width = std::min<int32_t>(s.width, int32_t(info->GetWidth()));
  s.bottom = std::min<int32_t>(s.bottom, int32_t(info->GetHeight()));
  const bool inverse = mParams.iLineKey == kKeyOnInverseLine;
  for (int32_t y = s.top; y < s.bottom; ++y) {
    if (StopAt(y)) return;
    const Pix* line = info->Line(y).pixels;
    Pix* out = mDestination->Line(y).pixels;
    for (int32_t x = 0; x < s.width; ++x) {
      const float k = Fraction(line[x].green);
      // Key on Line cuts the line out and the inverse keeps only the line: a matte of 0.25 leaves
      // 0.75 or 0.25 of the alpha.
      out[x].alpha = StoreLevel(float(out[x].alpha) * (inverse ? k : 1.0f - k));
    }
  }
}

}  // namespace WiggleEdgesFilterNS

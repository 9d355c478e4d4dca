/*
 * Blends a layer with a background into a scratch image, then lays that blend in front of the
 * background by the layer's alpha and fades the result back as the block asks. Render runs the
 * full sequence on whole images: matte, blend and compositing, per-pixel mix back, choosers,
 * uniform mix back. RenderRows and CompositeRow are the short route for settings that PrepareRows
 * accepts, and need neither scratch nor second pass. Line work goes through RunLines, which sets
 * the shared size and passes a pass number that picks the row function. The block is normalised
 * once in CommonInits, and the later steps rely on those ranges.
 */
#include "pixelops/rgbmix/RGBMix.h"

#include <algorithm>
#include <cmath>

#include <smmintrin.h>

#include "image/queue/Job.h"
#include "pixelops/blend/PixMapApply.h"
#include "pixelops/composite/CompositePixMaps.h"
#include "pixelops/maputil/PixMapAlpha.h"
#include "pixelops/maputil/PixMapMix.h"
#include "pixelops/maputil/RowJobs.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "pixelops/rgbmix/FloatPixel.h"
#include "pixelops/rgbmix/InFrontPixel.h"

namespace {

constexpr uint32_t kInFrontPass = 0;
constexpr uint32_t kMixBackPass = 1;
constexpr int kMixBackEntries = 1026;

// A missing image or one without pixels counts as size 0, which makes the shared size 0 and lets
// RunLines return without work.
long RowsOf(const PixWorld* w) { return w && w->GetBaseAddress() ? w->GetHeight() : 0; }
long WidthOf(const PixWorld* w) { return w && w->GetBaseAddress() ? w->GetWidth() : 0; }

// A fraction of full in the build's amount units, never negative.
ApplyAmount ToAmount(float fraction) {
  // NaN needs its own test because std::max(NaN, 0) returns the NaN.
  fraction = std::isnan(fraction) ? 0.0f : std::max(fraction, 0.0f);
#if defined(KRV_BUILD_FLOAT)
  return fraction;
#else
  return ApplyAmount(std::lround(double(fraction) * kApplyAmountFull));
#endif
}

#if !defined(KRV_BUILD_FLOAT)
// An opacity on 0..256 as a whole number.
int WholeOpacity(float v) { return int(std::clamp(std::lround(std::isnan(v) ? 0.0f : v), 0L, 256L)); }
#endif

void MakeCopy(PixWorld& copy, const PixWorld& of) {
  copy.Size(of, true);
  of.CopyTo(copy);
}

}  // namespace

// The images are held by address and must outlive the mixer; only the block is copied.
RGBMix::RGBMix(const PixWorld& first, const PixWorld& background, const PixWorld& layer,
               const PixWorld& destination, const CompositeDataBlock& block, int chooserCount,
               MixChooser* const* choosers)
    : SimpleMPRenderer(&first, &destination, nullptr, false),
      mFirst(&first),
      mBackground(&background),
      mPassedBackground(&background),
      mLayer(&layer),
      mBlock(block) {
  // Null entries are dropped here, so later loops call the choosers without testing them, and an
  // empty list means there is no chooser work at all.
  for (int i = 0; choosers && i < chooserCount; ++i)
    if (choosers[i]) mChoosers.push_back(choosers[i]);
  CommonInits();
  // With noScratch set, the scratch image is made by the first Apply instead; the row route never
  // needs it.
  if (mBlock.noScratch == 0) EnsureScratch();
}

// Defined here because the header only forward-declares the map and blend types that its
// unique_ptr members must be able to destroy.
RGBMix::~RGBMix() = default;

void RGBMix::CommonInits() {
  CompositeDataBlock& b = mBlock;
  // std::clamp passes NaN through, so it is replaced first.
  if (std::isnan(b.modeMix)) b.modeMix = 0.0f;
  b.modeMix = std::clamp(b.modeMix, 0.0f, 256.0f);
  mPipeline = ColourPipeline(b);
  // The first mode counts only if it has a share: with a modeMix of 0 and a Normal second mode
  // nothing is blended, and the layer serves as its own blend.
  mBlendNeeded = (b.firstMode != kApplyNormal && b.modeMix != 0.0f) || b.secondMode != kApplyNormal;
  // Size and sign are kept apart: a mixBack of -64 becomes opacity 64 with the negative flag set,
  // and NaN becomes 0, which means no mix back.
  mMixBackOpacity = std::isnan(b.mixBack) ? 0.0f : std::min(std::fabs(b.mixBack), 256.0f);
  mNegativeMixBack = b.mixBack < 0.0f;
  // Mixing with Normal is mixing with the layer itself, so one blend at a reduced amount does the
  // job; at 256 the second mode has no share.
  mSingleMode = b.secondMode == kApplyNormal || b.modeMix == 256.0f;
  mFullModeMix = b.modeMix == 256.0f;
  // Alpha is filled in on a copy so that the caller's background stays unchanged.
  // mPassedBackground still points at the original, whose alpha gives RenderMixBackRow its level.
  if (b.mixBackMode == kMixBackBackground) {
    MakeCopy(mOpaqueBackground, *mPassedBackground);
    mOpaqueBackground.SetAlpha(BuildTraits::kWhite);
    mBackground = &mOpaqueBackground;
  }
  // These two modes take a weight per pixel, so the uniform mix back at the end of Render is
  // switched off.
  if (b.mixBackMode == kMixBackChoosers || b.mixBackMode == kMixBackBackground) mMixBackOpacity = 0.0f;

  // Low and high are in 1/256 units and may be negative. With low -128 and high 256 the table runs
  // from -0.5 to 1, and entry 512 is about 0.249. The last entry is set outright, so rounding
  // cannot miss high.
  const float low = b.mixBackLow / 256.0f, high = b.mixBackHigh / 256.0f;
  mMixBackTable.resize(kMixBackEntries);
  for (int i = 0; i < kMixBackEntries - 1; ++i) mMixBackTable[size_t(i)] = low + (high - low) * float(i) / 1025.0f;
  mMixBackTable[kMixBackEntries - 1] = high;

  // SingleApplyPixel indexes this array by the mode's distance from kApplyBoostExpo1, so the order
  // here must follow the mode values.
  mBoostCurves[0] = std::make_unique<BoostExponential>(kApplyBoostExpo1);
  mBoostCurves[1] = std::make_unique<BoostExponential>(kApplyBoostExpo2);
  mBoostCurves[2] = std::make_unique<Boost>(kApplyBoostEqPowerPlus, 256.0f);
  mBoostCurves[3] = std::make_unique<Boost>(kApplyBoostEqPowerMinus, 256.0f);
  mBoostCurves[4] = std::make_unique<Boost>(kApplyBoostBias, 256.0f);
}

// The output counts only while Apply has one set. The scratch image needs no check, being sized
// from the destination.
int RGBMix::SharedRows() const {
  long rows = std::min({RowsOf(mBackground), RowsOf(mLayer), RowsOf(mDestination)});
  if (mOutput) rows = std::min(rows, RowsOf(mOutput));
  return int(rows);
}

int RGBMix::SharedWidth() const {
  long width = std::min({WidthOf(mBackground), WidthOf(mLayer), WidthOf(mDestination)});
  if (mOutput) width = std::min(width, WidthOf(mOutput));
  return int(width);
}

// A mixer built without a scratch image still needs one for its blend.
void RGBMix::EnsureScratch() {
  if (!mScratch.GetBaseAddress()) mScratch.Size(*mDestination, true);
}

// The level is cut down to a table index: 0.5 gives 512, and 2.0 is held at 1025, the high end.
// Capping before the conversion keeps huge or infinite levels from overflowing the int.
float RGBMix::MixBackWeight(float level) const {
  const float p = level * 1024.0f;
  const int i = p > 0.0f ? int(std::min(p, float(kMixBackEntries - 1))) : 0;  // NaN fails p > 0
  return mMixBackTable[size_t(i)];
}

void RGBMix::Render(const PixWorld* matte) {
  if (matte && matte->GetBaseAddress()) {
    // The caller's layer is read-only: the matte goes onto a copy unless the layer is ours.
    if (!mLayerIsOwnCopy) {
      // mLayer stays on the copy from here on, so the blend, the in-front pass and the mix back
      // all see the matted alpha.
      MakeCopy(mMattedLayer, *mLayer);
      mLayer = &mMattedLayer;
      mLayerIsOwnCopy = true;
    }
    MultiplyAlpha(*matte, *mLayer, nullptr);
  }
  if (mSingleMode) {
    Apply(*mDestination, mBlock.firstMode, mBlock.modeMix);
  } else {
    // Both modes run at full, then the destination, holding the first, is mixed toward the second.
    // A modeMix of 64 gives the second 192/256, leaving the first a quarter. The second Apply
    // reads background and layer after the destination has been written, so neither may share its
    // pixels in this branch.
    PixWorld second;
    second.Size(*mDestination, true);
    Apply(*mDestination, mBlock.firstMode, 256.0f);
    Apply(second, mBlock.secondMode, 256.0f);
    MixPixMapsNoComposite(second, *mDestination, unsigned(256 - int(mBlock.modeMix)));
  }
  if (mBlock.mixBackMode != kMixBackNone) DoPixelByPixelMixBack();
  // In chooser mode the weight maps have already gone into the per-pixel mix back; running the
  // choosers again would apply them twice.
  if (mBlock.mixBackMode != kMixBackChoosers)
    for (MixChooser* chooser : mChoosers) chooser->MixPixMaps(*mBackground, *mDestination, 0.0f);
  if (mMixBackOpacity == 0.0f) return;
  // A positive opacity mixes the result toward the layer laid normally over the background: 64
  // moves it a quarter of the way.
  if (!mNegativeMixBack) {
    PixWorld normal;
    MakeCopy(normal, *mBackground);
    CompositePixMaps(*mLayer, normal, nullptr, mBlock.compositeOpacity, false);
    MixPixMapsNoComposite(normal, *mDestination, mMixBackOpacity);
  } else {
    // A negative opacity fades the result over the bare background, so the result is set aside
    // before the destination is overwritten. For -64 it goes back on at 192; for -256 it goes on
    // at 0.
    PixWorld aside;
    MakeCopy(aside, *mDestination);
    mBackground->CopyTo(*mDestination);
    CompositePixMaps(aside, *mDestination, nullptr, 256.0f - mMixBackOpacity, false);
  }
}

void RGBMix::Apply(const PixWorld& output, PixelApplyMode mode, float amount) {
  EnsureScratch();
  if (BlendsNothing(mode)) {
    mLayer->CopyTo(mScratch);
  } else if (ApplyModeGroups::IsBoost(mode)) {
    // Boost takes the amount on 0..256, whereas BlendOf turns it into a fraction first.
    Boost boost(mode, amount);
    boost.Render(*mBackground, *mLayer, mScratch);
  } else {
    BlendOf(mScratch, mode, amount)->Apply(false);
  }
  // Dissolve has no in-front pass: the scratch image is already the result, and BlendOf has put
  // the red opacity into the blend.
  if (mBlock.alphaMode == kLayeredAlphaDissolve) {
    mScratch.CopyTo(output);
    return;
  }
  // SharedRows, SharedWidth and RenderLine read mOutput, so it is set only for this pass. It is
  // cleared on a throw too, because it may point at Render's local second image.
  mOutput = &output;
  try {
    RunLines(kInFrontPass);
  } catch (...) {
    mOutput = nullptr;
    throw;
  }
  mOutput = nullptr;
}

void RGBMix::DoPixelByPixelMixBack() {
  if (mBlock.mixBackMode == kMixBackChoosers) {
    // The map starts full and each chooser multiplies it, so two choosers at one half leave a
    // quarter. If all have opted out, every cell stays full.
    mMixBackMap = std::make_unique<ChannelProcessMap>(int(RowsOf(mDestination)), int(WidthOf(mDestination)), false,
                                                      true);
    mMixBackMap->Fill(kMapCellFull);
    for (MixChooser* chooser : mChoosers)
      if (!chooser->OptedOut()) chooser->ScaleProcessMap(mMixBackMap.get());
  }
  RunLines(kMixBackPass);
}

// The size must be stored before the process starts, because the line functions check against it.
// An empty shared area is no error, but a nonzero answer from the process is thrown as an int.
void RGBMix::RunLines(uint32_t pass) {
  mHeight = SharedRows();
  mWidth = SharedWidth();
  if (mHeight <= 0 || mWidth <= 0) return;
  SimpleRenderProcess process(mHost, this);
  if (process.Process(pass, kStyleLines)) throw int(kJobInterruptedErr);
}

void RGBMix::RenderLine(uint32_t line) {
  const int y = int(line);
  if (y < 0 || y >= mHeight || !mOutput) return;
  InFrontRow(mBackground->Line(y).pixels, mLayer->Line(y).pixels, mScratch.Line(y).pixels, mOutput->Line(y).pixels,
             mWidth);
}

void RGBMix::RenderLine(uint32_t line, uint32_t pass) {
  if (pass == kMixBackPass) RenderMixBackRow(int(line));
  else if (pass == kInFrontPass) RenderLine(line);
}

// The in-front line renderers: per-channel opacities or the alternative compositing by the
// red opacity, plain or through the colour adjustment.
void RGBMix::InFrontRow(const Pix* background, const Pix* layer, const Pix* blend, Pix* out, int count) const {
  // A null pipe means no colour adjustment, which is what allows the four-lane branches below.
  const ColourPipeline* pipe = mPipeline.Active() ? &mPipeline : nullptr;
  if (mBlock.alternativeCompositing) TVQRow(background, layer, blend, out, count, pipe);
  else PerChannelRow(background, layer, blend, out, count, pipe);
}

// Each pixel's inputs are read before its output is written: the output may be the layer.
void RGBMix::PerChannelRow(const Pix* background, const Pix* layer, const Pix* blend, Pix* out, int count,
                           const ColourPipeline* pipe) const {
#if defined(KRV_BUILD_FLOAT)
  const float opacity[3] = {mBlock.redOpacity, mBlock.greenOpacity, mBlock.blueOpacity};
  const float alphaOpacity = mBlock.alphaOpacity;
#else
  // Opacities are rounded and limited once per row, outside the pixel loop; the float build uses
  // them as given.
  const int opacity[3] = {WholeOpacity(mBlock.redOpacity), WholeOpacity(mBlock.greenOpacity),
                          WholeOpacity(mBlock.blueOpacity)};
  const int alphaOpacity = WholeOpacity(mBlock.alphaOpacity);
#endif
#if defined(KRV_BUILD_FLOAT)
  // In front of an opaque background without a colour adjustment, a layer pixel that is not
  // transparent mixes the background's colours toward the blend by the channels' weights
  // (the blend itself at weight 1), on the four lanes at once with the one-pixel form's
  // operations; the alpha lane keeps that form's scalar value.
  const __m128 lanesOpacity = _mm_setr_ps(0.0f, opacity[0], opacity[1], opacity[2]);
  const __m128 one = _mm_set1_ps(1.0f), per256 = _mm_set1_ps(1.0f / 256.0f);
  for (int x = 0; x < count; ++x) {
    const float at = layer[x].alpha;
    if (!pipe && background[x].alpha == 1.0f && at != 0.0f) {
      // Four floats are loaded starting at alpha, so this relies on Pix holding alpha, red, green
      // and blue in that order.
      const __m128 b = _mm_loadu_ps(&background[x].alpha), blended = _mm_loadu_ps(&blend[x].alpha);
      // With layer alpha 0.5 and red opacity 128 the red weight is 0.25, so a background red of
      // 0.2 and a blend red of 0.6 give 0.3.
      const __m128 w = _mm_mul_ps(_mm_mul_ps(_mm_set1_ps(at), lanesOpacity), per256);
      const __m128 mixed = _mm_add_ps(b, _mm_mul_ps(_mm_sub_ps(blended, b), w));
      // At weight 1 the sum b + (blended - b) can round away from the blend, so the blend's own
      // value is taken.
      const __m128 colours = _mm_blendv_ps(mixed, blended, _mm_cmpeq_ps(w, one));
      // The background alpha of 1 is written into the formula, so for finite inputs this comes to
      // exactly 1.
      const float alpha = 1.0f + (1.0f - (1.0f - 1.0f) * (1.0f - at) - 1.0f) * alphaOpacity / 256.0f;
      _mm_storeu_ps(&out[x].alpha, _mm_blend_ps(colours, _mm_set_ss(alpha), 1));
      continue;
    }
    const Pix b = background[x], t = layer[x], blended = blend[x];
    Pix o;
    InFrontPixel::PerChannel(o, blended, t, b, opacity, alphaOpacity, pipe);
    out[x] = o;
  }
#else
  for (int x = 0; x < count; ++x) {
    const Pix b = background[x], t = layer[x], blended = blend[x];
    Pix o;
    InFrontPixel::PerChannel(o, blended, t, b, opacity, alphaOpacity, pipe);
    out[x] = o;
  }
#endif
}

// The layer's weight is its alpha times the red opacity.
void RGBMix::TVQRow(const Pix* background, const Pix* layer, const Pix* blend, Pix* out, int count,
                    const ColourPipeline* pipe) const {
#if defined(KRV_BUILD_FLOAT)
  const float red = mBlock.redOpacity;
  const __m128 one = _mm_set1_ps(1.0f);
  for (int x = 0; x < count; ++x) {
    const float at = layer[x].alpha * red / 256.0f;
    if (!pipe && background[x].alpha >= 1.0f && at > 0.0f) {
      // In front of an opaque background: the background's colours mixed toward the blend by
      // the top's alpha (the blend itself at full), on the four lanes at once.
      const __m128 back = _mm_loadu_ps(&background[x].alpha), front = _mm_loadu_ps(&blend[x].alpha);
      const __m128 w = _mm_set1_ps(at);
      const __m128 mixed = _mm_blend_ps(_mm_add_ps(back, _mm_mul_ps(_mm_sub_ps(front, back), w)), one, 1);
      // At weight 1 or more the whole blend pixel is taken, alpha included, so the colours never
      // run past the blend. Below that, alpha is 1.
      _mm_storeu_ps(&out[x].alpha, _mm_blendv_ps(mixed, front, _mm_cmpge_ps(w, one)));
      continue;
    }
    const Pix b = background[x], blended = blend[x];
    Pix top = layer[x], o;
    top.alpha = at;
    InFrontPixel::Composite(o, blended, top, b, pipe);
    out[x] = o;
  }
#else
  const int64_t red = WholeOpacity(mBlock.redOpacity);
  for (int x = 0; x < count; ++x) {
    const Pix b = background[x], blended = blend[x];
    Pix top = layer[x], o;
    // The shift divides by 256: an alpha of 200 at opacity 128 becomes 100, and opacity 256 leaves
    // it as it was.
    top.alpha = InFrontPixel::Store((int64_t(top.alpha) * red) >> 8);
    InFrontPixel::Composite(o, blended, top, b, pipe);
    out[x] = o;
  }
#endif
}

// The blend Apply makes for the mode at the amount: the layer itself where no blend is due.
bool RGBMix::BlendsNothing(PixelApplyMode mode) const {
  return !mBlendNeeded || mode == kApplyNormal || !ApplyModeGroups::IsKnown(mode);
}

std::unique_ptr<PixMapApply> RGBMix::BlendOf(const PixWorld& output, PixelApplyMode mode, float amount) const {
  // Elsewhere the opacity is applied by the in-front pass, so the factor stays 1; applying it here
  // too would count it twice.
  const float factor = mBlock.alphaMode == kLayeredAlphaDissolve ? mBlock.redOpacity / 256.0f : 1.0f;
  // The seed is read when the blend is built, so SetSeed has to come before Render or PrepareRows.
  return std::make_unique<PixMapApply>(*mBackground, output, *mLayer, mode, ToAmount(amount / 256.0f),
                                       ToAmount(factor), mSeed);
}

bool RGBMix::PrepareRows() {
  // Dropping the old blend first means CompositeRow cannot pick up one from an earlier call. True
  // with no blend set means that the layer is its own blend.
  mRowBlend.reset();
  if (!mSingleMode || mBlock.mixBackMode != kMixBackNone || mMixBackOpacity != 0.0f || !mChoosers.empty() ||
      mBlock.alphaMode == kLayeredAlphaDissolve)
    return false;
  const PixelApplyMode mode = mBlock.firstMode;
  if (BlendsNothing(mode)) return true;
  if (ApplyModeGroups::IsBoost(mode)) return false;
  mRowBlend = BlendOf(*mDestination, mode, mBlock.modeMix);
  if (mRowBlend->AppliesByRows()) return true;
  mRowBlend.reset();
  return false;
}

// The in-front rows read each pixel's inputs before they write its output: out may be an input.
void RGBMix::CompositeRow(const Pix* background, const Pix* layer, Pix* out, int count) const {
  // The blend buffer is on the stack, so each call has its own and rows can run in parallel. A row
  // of 600 pixels goes in pieces of 256, 256 and 88.
  constexpr int kChunk = 256;
  Pix blend[kChunk];
  for (int x0 = 0; x0 < count; x0 += kChunk) {
    const int n = std::min(kChunk, count - x0);
    const Pix* blended = layer + x0;
    if (mRowBlend) {
      mRowBlend->ApplyRow(background + x0, layer + x0, blend, n);
      blended = blend;
    }
    InFrontRow(background + x0, layer + x0, blended, out + x0, n);
  }
}

bool RGBMix::RenderRows(Host* host) {
  const PixWorld& background = *mBackground;
  const PixWorld& layer = *mLayer;
  const PixWorld& destination = *mDestination;
  const long width = WidthOf(&destination), rows = RowsOf(&destination);
  // Sizes must be equal here, not merely overlapping as in Render. PrepareRows comes last and runs
  // once, before the jobs share its blend.
  if (width <= 0 || rows <= 0 || WidthOf(&background) != width || RowsOf(&background) != rows ||
      WidthOf(&layer) != width || RowsOf(&layer) != rows || !PrepareRows())
    return false;
  RowJobs::RunRows(host, rows, [&](long first, long end) {
    for (long y = first; y < end; ++y)
      CompositeRow(background.Line(int(y)).pixels, layer.Line(int(y)).pixels, destination.Line(int(y)).pixels,
                   int(width));
  });
  return true;
}

void RGBMix::RenderMixBackRow(int y) const {
  if (y < 0 || y >= mHeight) return;
  const Pix* background = mBackground->Line(y).pixels;
  const Pix* passed = mPassedBackground->Line(y).pixels;
  const Pix* layer = mLayer->Line(y).pixels;
  Pix* out = mDestination->Line(y).pixels;
  const bool byMap = mBlock.mixBackMode == kMixBackChoosers && mMixBackMap;
  // Rows and columns beyond the map get level 0, and so the low weight.
  const MapCell* cells = byMap && y < mMixBackMap->Rows() ? mMixBackMap->Row(y) : nullptr;
  const int mapWidth = byMap ? mMixBackMap->Columns() : 0;
  const float compositeOpacity = mBlock.compositeOpacity;
  for (int x = 0; x < mWidth; ++x) {
    float level;
    if (byMap) level = cells && x < mapWidth ? float(cells[x]) / float(kMapCellFull) : 0.0f;
    else level = FloatPixel::From(passed[x]).alpha;
    const float m = MixBackWeight(level);
    const PixFloat b = FloatPixel::From(background[x]), t = FloatPixel::From(layer[x]);
    PixFloat o = FloatPixel::From(out[x]);
    if (m >= 0.0f) {
      // Toward the layer laid over the background normally.
      const float g = compositeOpacity >= 256.0f ? t.alpha : t.alpha * compositeOpacity / 256.0f;
      PixFloat c = b;
      PixFloat top = t;
      top.alpha = g;
      CompositeOver::Pixel(top, c, g);
      // With m 0.25, a result red of 0.8 and a normal red of 0.4 give 0.7; at m 0 the result stays
      // as it is.
      o.alpha += (c.alpha - o.alpha) * m;
      o.red += (c.red - o.red) * m;
      o.green += (c.green - o.green) * m;
      o.blue += (c.blue - o.blue) * m;
    } else {
      // Fading the result over the background.
      const float a = (1.0f + m) * o.alpha;
      // The negative weight cuts the result's alpha: m -0.25 on alpha 1 leaves 0.75. The negated
      // test also sends NaN to the background. Over a fully transparent background only alpha
      // changes; over a partly transparent one normal compositing is needed.
      if (!(a > 0.0f)) {
        o = b;
      } else if (a >= 1.0f || b.alpha == 0.0f) {
        o.alpha = a;
      } else if (b.alpha < 1.0f) {
        PixFloat r = b, top = o;
        top.alpha = a;
        CompositeOver::Pixel(top, r, a);
        o = r;
      } else {
        // Over an opaque background a plain mix is enough: background 0.2 and result 0.6 at a 0.75
        // give 0.5.
        o.red = b.red + (o.red - b.red) * a;
        o.green = b.green + (o.green - b.green) * a;
        o.blue = b.blue + (o.blue - b.blue) * a;
        o.alpha = 1.0f;
      }
    }
    out[x] = FloatPixel::To(o);
  }
}

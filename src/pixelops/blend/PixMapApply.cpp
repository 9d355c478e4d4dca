/*
 * Blends a top image over a bottom one into a destination, or sharpens the destination against the
 * bottom, over the area the images share. The constructors fix the settings and InitCommon the
 * shared size; Apply then picks a route with ChooseRoute, and RunStrips hands out row ranges that
 * come back through RenderRows with a style number. In the in-place forms the destination's old
 * contents serve as the top, so a second run would work on the first one's result. ApplyRow offers
 * the same routes for a single row in the caller's memory, without strips or streaming.
 */
#include "pixelops/blend/PixMapApply.h"

#include <algorithm>
#include <cstring>

#include "image/PixWorldServices.h"
#include "image/queue/Job.h"
#include "pixelops/blend/RowStreaming.h"
#include "pixelops/blend/ThresholdMix.h"

namespace {

using Math = BlendMath<Pix>;
constexpr uint32_t kBaseSeed = 12345;

// A null image or one without pixels counts as 0 rows, which makes the shared area empty and turns
// the apply into a successful no-op.
long RowsOf(const PixWorld* w) { return w && w->GetBaseAddress() ? w->GetHeight() : 0; }
long WidthOf(const PixWorld* w) { return w && w->GetBaseAddress() ? w->GetWidth() : 0; }

// The build's amount times a chooser weight.
ApplyAmount WeightedAmount(ApplyAmount amount, ChooserWeight w) {
#if defined(KRV_BUILD_FLOAT)
  return amount * w;
#else
  // The shift by 10 matches the full weight of 1024: amount 256 at weight 512 gives 128. The
  // product is taken in 64 bits so that a large amount cannot overflow.
  return ApplyAmount((int64_t(amount) * w) >> 10);
#endif
}

// The soft threshold of a chooser-weighted pixel: (1 - w)^3 + the base threshold.
ApplyAmount WeightedThreshold(ChooserWeight w, ApplyAmount threshold) {
#if defined(KRV_BUILD_FLOAT)
  const float open = 1.0f - w;
  return open * open * open + threshold;
#else
  const float open = 1.0f - float(w) / float(kChooserWeightFull);
  // With a full amount of 256, weight 512 gives 0.5 cubed, 0.125, so 32 is added to the threshold;
  // weight 1024 adds nothing, and weight 0 adds the whole 256.
  return BlendRounding::RoundToNearest(open * open * open * float(kApplyAmountFull)) + threshold;
#endif
}

}  // namespace

// The images are kept as pointers, so they must outlive this object. The destination is written
// although it is passed as const.
PixMapApply::PixMapApply(const PixWorld& bottom, const PixWorld& destination, const PixWorld& top,
                         PixelApplyMode mode, ApplyAmount modeAmount, ApplyAmount opacity, int seed)
    : SimpleMPRenderer(int(bottom.GetWidth()), int(bottom.GetHeight()), nullptr, false, nullptr, nullptr),
      mBottom(&bottom), mDestination(&destination), mTop(&top), mMode(mode),
      mModeAmount(modeAmount), mOpacity(opacity), mInPlace(false) {
  InitCommon(seed);
}

// The in-place form: the destination must already hold the top's pixels, which the result
// replaces.
PixMapApply::PixMapApply(const PixWorld& bottom, const PixWorld& destination, PixelApplyMode mode,
                         ApplyAmount modeAmount, ApplyAmount opacity, int seed)
    : SimpleMPRenderer(int(bottom.GetWidth()), int(bottom.GetHeight()), nullptr, false, nullptr, nullptr),
      mBottom(&bottom), mDestination(&destination), mMode(mode), mModeAmount(modeAmount),
      mOpacity(opacity), mInPlace(true) {
  InitCommon(seed);
}

// Inside, the threshold's complement is the mode amount and the sharpening amount the
// opacity, as the strips of the other forms use them.
PixMapApply::PixMapApply(const PixWorld& bottom, const PixWorld& destination, UnsharpSettings settings,
                         UnSharpPixelChooserOption option, ChooserWeightSource* const* choosers, int chooserCount,
                         const ShortRect* rect)
    : SimpleMPRenderer(int(bottom.GetWidth()), int(bottom.GetHeight()), nullptr, false, nullptr, nullptr),
      mBottom(&bottom), mDestination(&destination), mMode(kApplyUnsharp),
      mModeAmount(kApplyAmountFull - settings.threshold), mOpacity(settings.amount), mChooserOption(option),
      mInPlace(true) {
  InitCommon(0);
  if (rect) {
    mHasRect = true;
    mRect = *rect;
  }
  mChoosersScaleAmount = option == kUnsharpChooserScalesAmount || option == kUnsharpChooserScalesBoth;
  mChoosersScaleThreshold = option == kUnsharpChooserScalesThreshold || option == kUnsharpChooserScalesBoth;
  for (int i = 0; choosers && i < chooserCount; ++i) {
    ChooserWeightSource* c = choosers[i];
    mChoosers.push_back(c);
    // Null choosers and those that select everything stay in the list, so that the indices
    // remembered below remain valid, but they do not count as active.
    if (!c || c->SelectsEveryPixel()) continue;
    ++mActiveChoosers;
    mPreviousActiveChooser = mLastActiveChooser;
    mLastActiveChooser = i;
    // The map is built here, before any strip runs, because the strips later read its rows from
    // several threads at once.
    c->MakePixelChooserMap();
  }
}

void PixMapApply::InitCommon(int seed) {
  // Modes that do not dance start from the fixed seed, so a repeated render gives the same
  // pattern. For dancing ones the caller's seed shifts it, wrapping as unsigned: seed -1 gives
  // 12344.
  mRand = StdRand(ApplyModeGroups::IsDancing(mMode) ? kBaseSeed + uint32_t(seed) : kBaseSeed);
  long rows = std::min(RowsOf(mBottom), RowsOf(mDestination));
  long width = std::min(WidthOf(mBottom), WidthOf(mDestination));
  if (mTop) {
    rows = std::min(rows, RowsOf(mTop));
    width = std::min(width, WidthOf(mTop));
  }
  mSharedRows = rows;
  mSharedWidth = int(width);
  // The strips divide the rows the images share.
  mHeight = int32_t(rows);
  mWidth = int32_t(width);
  // A negative row stride is taken as 0 before the cast; as size_t it would become huge and switch
  // streaming on.
  mStream = size_t(rows) * size_t(std::max(mDestination->GetRowBytes(), 0L)) >= RowStreaming::kStreamingBytes;
}

void PixMapApply::CopyRow(Pix* to, const Pix* from) const {
  if (to != from) RowStreaming::Store(to, from, size_t(mSharedWidth) * sizeof(Pix), mStream);
}

StdRand PixMapApply::RandAtRow(long y) const {
  StdRand r = mRand;
  // The random position depends on the row alone: at width 100, row 3 starts after 300 numbers.
  // Strips can therefore run in any order and split anywhere and still give the same pattern, as
  // long as a dissolve draws one number per pixel.
  if (ApplyModeGroups::IsDissolve(mMode)) r.Skip(uint64_t(y) * uint64_t(mSharedWidth));
  return r;
}

// Strips are taken in turn, a few per worker, so that a worker that starts late or is held
// up by another program leaves its later rows to the others. A stopped render ends with the
// queue's interruption error rather than a half-written destination reported as done.
void PixMapApply::RunStrips(unsigned style) {
  // A runner, when set, replaces the render queue, and errors thrown in its ranges reach the
  // caller through it.
  if (mRunner) {
    mRunner->Run(mSharedRows, [this, style](long top, long bottom) { RenderRows(top, bottom, style); });
    return;
  }
  SimpleRenderProcess process(mHost, this, false, false, kStripsPerWorker);
  if (process.Process(style, kStyleStrip)) throw int(kJobInterruptedErr);
}

void PixMapApply::CopyBottomToDestination() { RunStrips(kCopyBottomStyle); }

void PixMapApply::CopyTopToDestination() {
  if (!mInPlace) RunStrips(kCopyTopStyle);
}

// The route Apply takes through the rows, from the mode and the two shares.
PixMapApply::Route PixMapApply::ChooseRoute() const {
  // Tested first, since at zero opacity the bottom shows unchanged whatever the mode amount is.
  // Modes that change alpha still need their pass.
  if (mOpacity == 0 && !ApplyModeGroups::ChangesAlpha(mMode)) return Route::kCopyBottom;
  if (mModeAmount != 0 && mMode != kApplyNormal) {
    // Boost comes before the partial-amount test because the mixer takes the mode amount as its
    // own opacity, so a partial amount must not be mixed here as well.
    if (ApplyModeGroups::IsBoost(mMode)) return Route::kBoost;
    // Unsharp is left out because its mode amount holds the threshold's complement, not a share to
    // mix by.
    if (mModeAmount < kApplyAmountFull && mMode != kApplyUnsharp) return Route::kMixAndApply;
  }
  if (RowMode() == kApplyNormal && mOpacity == kApplyAmountFull && !mAlphaScreen) return Route::kCopyTop;
  return Route::kNoMix;
}

bool PixMapApply::Apply(bool alphaScreen) {
  // Must be set before ChooseRoute, which reads it; the value stays in force for later ApplyRow
  // calls.
  mAlphaScreen = alphaScreen;
  if (mSharedRows <= 0 || mSharedWidth <= 0) return true;
  switch (ChooseRoute()) {
    case Route::kCopyBottom: CopyBottomToDestination(); return true;
    case Route::kBoost: {
      BoostBlendRenderer boost = GetBoostBlendRenderer();
      // Checked before the top is copied, so a missing mixer leaves the destination untouched.
      if (!boost) throw kImageServiceMissingErr;
      CopyTopToDestination();  // the mixer reads its layer from the destination
      // The mode amount is rescaled to 0..256: half of the full amount is sent as 128.
      boost(BoostBlendRequest{mBottom, mDestination, mMode, float(mModeAmount) * 256.0f / float(kApplyAmountFull)});
      return true;
    }
    case Route::kMixAndApply: RunStrips(0); return true;
    // The result is the top: already there in place, copied otherwise.
    case Route::kCopyTop: CopyTopToDestination(); return true;
    case Route::kNoMix: RunStrips(1); return true;
  }
  return true;
}

// ApplyRow is not told which row it works on, so modes that depend on the random position are
// refused, and boost needs whole images.
bool PixMapApply::AppliesByRows() const {
  return !ApplyModeGroups::IsDissolve(mMode) && !ApplyModeGroups::IsDancing(mMode) && mMode != kApplyUnsharp &&
         ChooseRoute() != Route::kBoost;
}

bool PixMapApply::ApplyRow(const Pix* bottom, const Pix* top, Pix* out, int count) const {
  // False means that nothing was written and the row has to be rendered another way.
  if (!AppliesByRows()) return false;
  if (count <= 0) return true;
  StdRand rand = mRand;  // not drawn from by these modes
  switch (ChooseRoute()) {
    // memmove, because out may be the very row it is copied from.
    case Route::kCopyBottom: std::memmove(out, bottom, size_t(count) * sizeof(Pix)); return true;
    case Route::kBoost: return false;
    case Route::kMixAndApply: MixAndApplyRow(bottom, top, out, count, rand, false); return true;
    case Route::kCopyTop: std::memmove(out, top, size_t(count) * sizeof(Pix)); return true;
    case Route::kNoMix: NoMixRow(bottom, top, out, count, rand, false); return true;
  }
  return true;
}

void PixMapApply::RenderStrip(LongRect& strip, uint32_t style, SimpleRenderLineSequence*) {
  RenderRows(strip.top, strip.bottom, style);
}

void PixMapApply::RenderRows(long top, long bottom, unsigned style) {
  // Ranges are clipped to the shared rows, so a runner or queue that hands out too much cannot
  // reach past the images.
  top = std::max(top, 0L);
  bottom = std::min(bottom, mSharedRows);
  if (top >= bottom) return;
  // Positioned once for the strip's first row; the rows below go on drawing from the same
  // generator and so must run in ascending order.
  StdRand rand = RandAtRow(top);
  switch (style) {
    case 0:
      for (long y = top; y < bottom; ++y) RenderLineMixAndApply(y, rand);
      break;
    case 1:
      for (long y = top; y < bottom; ++y) RenderLineNoMix(y, rand);
      break;
    case 2:
      for (long y = top; y < bottom; ++y) RenderLineUnsharpMask(y, 0, mSharedWidth);
      break;
    case kCopyBottomStyle:
      for (long y = top; y < bottom; ++y) CopyRow(DestinationRow(y), BottomRow(y));
      break;
    case kCopyTopStyle:
      for (long y = top; y < bottom; ++y) CopyRow(DestinationRow(y), TopRow(y));
      break;
    default:
      break;
  }
  // Streamed stores are weakly ordered, so the thread that made them fences before its strip
  // counts as done and others read the rows.
  RowStreaming::Fence();
}

// Rows are worked in chunks that stay in the first-level cache: the top is copied into a
// chunk buffer, blended there and stored into the destination once.
void PixMapApply::RenderLineMixAndApply(long y, StdRand& rand) {
  Pix* d = DestinationRow(y);
  MixAndApplyRow(BottomRow(y), mInPlace ? d : TopRow(y), d, mSharedWidth, rand, mStream);
}

void PixMapApply::MixAndApplyRow(const Pix* b, const Pix* source, Pix* d, int width, StdRand& rand,
                                 bool stream) const {
  // Math::Mix goes from its first value to its second, here from the blend back to the top, hence
  // the complement. In 8 bits, top 100, blend 200 and mode amount 64 give keepTop 192 and 200 - 75
  // = 125, a quarter of the way from top to blend.
  const ApplyAmount keepTop = kApplyAmountFull - mModeAmount;
  Pix work[kChunkPixels], out[kChunkPixels];
  for (int x0 = 0; x0 < width; x0 += kChunkPixels) {
    const int n = std::min(kChunkPixels, width - x0);
    std::memcpy(work, source + x0, size_t(n) * sizeof(Pix));
    std::memcpy(out, work, size_t(n) * sizeof(Pix));
    ApplyPixelLine(b + x0, work, n, mMode, rand);
    // top + (blend - top) x modeAmount; the result keeps the top's alpha.
    for (int x = 0; x < n; ++x) {
      out[x].red = Math::Mix(work[x].red, out[x].red, keepTop);
      out[x].green = Math::Mix(work[x].green, out[x].green, keepTop);
      out[x].blue = Math::Mix(work[x].blue, out[x].blue, keepTop);
    }
    // The second mix runs from the bottom's colour to the result so far. Alpha is not touched, so
    // it remains the top's.
    if (mOpacity < kApplyAmountFull) {
      const Pix* bc = b + x0;
      for (int x = 0; x < n; ++x) {
        out[x].red = Math::Mix(bc[x].red, out[x].red, mOpacity);
        out[x].green = Math::Mix(bc[x].green, out[x].green, mOpacity);
        out[x].blue = Math::Mix(bc[x].blue, out[x].blue, mOpacity);
      }
    }
    // Stored after the chunk's last read of bottom and top, which lets d be either of those rows.
    RowStreaming::Store(d + x0, out, size_t(n) * sizeof(Pix), stream);
  }
}

void PixMapApply::RenderLineNoMix(long y, StdRand& rand) {
  Pix* d = DestinationRow(y);
  NoMixRow(BottomRow(y), mInPlace ? d : TopRow(y), d, mSharedWidth, rand, mStream);
}

void PixMapApply::NoMixRow(const Pix* b, const Pix* source, Pix* d, int width, StdRand& rand, bool stream) const {
  const PixelApplyMode mode = RowMode();
  // Unsharp still needs its threshold step and alpha screening its own pass over the pixels, so
  // both go through the chunk buffer even at full opacity.
  if (mOpacity == kApplyAmountFull && mode != kApplyUnsharp && !mAlphaScreen) {
    // The mode alone: read straight from the top's row into the destination's.
    if (stream) ApplyPixelLineStreamed(b, source, d, width, mode, rand);
    else ApplyPixelLineTo(b, source, d, width, mode, rand);
    return;
  }
  Pix out[kChunkPixels];
  for (int x0 = 0; x0 < width; x0 += kChunkPixels) {
    const int n = std::min(kChunkPixels, width - x0);
    const Pix* bc = b + x0;
    std::memcpy(out, source + x0, size_t(n) * sizeof(Pix));
    if (mode == kApplyUnsharp) {
      ApplyPixelLine(bc, out, n, mOpacity, kApplyUnsharp, rand);
      // Taking the complement again recovers the threshold the constructor was given.
      MixLineThreshold(bc, out, n, kApplyAmountFull - mModeAmount, kApplyAmountFull);
    } else {
      ApplyPixelLine(bc, out, n, mOpacity, mode, rand);
      if (mAlphaScreen) {
        for (int x = 0; x < n; ++x) {
          // Screens the bottom's alpha with the one the blend left: two alphas at half of full
          // leave about a quarter clear, so the result is about three quarters opaque.
          const auto clear =
              Math::Product(Math::kFull - Math::Value(bc[x].alpha), Math::kFull - Math::Value(out[x].alpha));
          out[x].alpha = Math::Store(Math::kFull - clear);
        }
      }
    }
    RowStreaming::Store(d + x0, out, size_t(n) * sizeof(Pix), stream);
  }
}

ChooserWeight PixMapApply::ChooserWeightAt(long y, long x) const {
  auto weight = [&](int index) -> ChooserWeight {
    const ChooserWeight* row = mChoosers[size_t(index)]->WeightRow(y);
    return row ? row[x] : kChooserWeightFull;
  };
  // Needs at least one active chooser, since the index is used unchecked. A row outside the map
  // counts as full weight.
  ChooserWeight w = weight(mLastActiveChooser);
  if (mActiveChoosers >= 2 && mPreviousActiveChooser >= 0) {
#if defined(KRV_BUILD_FLOAT)
    w *= weight(mPreviousActiveChooser);
#else
    // Two weights multiply on the 1024 scale: 512 and 512 give 256.
    w = ChooserWeight((int64_t(w) * weight(mPreviousActiveChooser)) >> 10);
#endif
  }
  return w;
}

// One row of unsharp masking over columns [left, right). With choosers that scale the
// amount each pixel is sharpened by amount x its weight; with choosers that scale the
// threshold, each pixel's threshold grows by (1 - weight)^3.
void PixMapApply::RenderLineUnsharpMask(long y, long left, long right) {
  // On entry the destination row holds the image that is subtracted from the bottom, and it is
  // sharpened in place. The threshold step must come second, as it works on the sharpened pixels
  // together with the bottom's.
  Pix* d = DestinationRow(y) + left;
  const Pix* b = BottomRow(y) + left;
  const int count = int(right - left);
  const bool choosers = mActiveChoosers > 0;
  const ApplyAmount threshold = kApplyAmountFull - mModeAmount;
  StdRand unused;
  if (choosers && mChoosersScaleAmount) {
    for (int x = 0; x < count; ++x) Math::Unsharp(b[x], d[x], WeightedAmount(mOpacity, ChooserWeightAt(y, left + x)));
  } else {
    ApplyPixelLine(b, d, count, mOpacity, kApplyUnsharp, unused);
  }
  if (choosers && mChoosersScaleThreshold) {
    for (int x = 0; x < count; ++x) {
      const ApplyAmount t = WeightedThreshold(ChooserWeightAt(y, left + x), threshold);
      // One pixel per call, because the threshold differs from pixel to pixel.
      MixLineThreshold(b + x, d + x, 1, t, kApplyAmountFull);
    }
  } else {
    MixLineThreshold(b, d, count, threshold, kApplyAmountFull);
  }
}

bool PixMapApply::ApplyUnSharpMask() {
  if (mSharedRows <= 0 || mSharedWidth <= 0) return true;
  // A mode amount of 0 means the threshold is at its full value; as with a zero amount, the bottom
  // is copied unsharpened.
  if (mOpacity == 0 || mModeAmount == 0) {
    CopyBottomToDestination();
    return true;
  }
  if (mHasRect && !(mRect == mDestination->Box())) {
    // A region: its rows and columns, clipped to the images, on the calling thread. Inside a
    // region, choosers replace the threshold step.
    const long top = std::max<long>(mRect.top, 0), bottom = std::min<long>(mRect.bottom, mSharedRows);
    const long left = std::max<long>(mRect.left, 0), right = std::min<long>(mRect.right, mSharedWidth);
    // Needed for columns, where count would turn negative; an empty range of rows simply skips the
    // loop.
    if (left >= right) return true;
    const ApplyAmount threshold = kApplyAmountFull - mModeAmount;
    StdRand unused;
    for (long y = top; y < bottom; ++y) {
      Pix* d = DestinationRow(y) + left;
      const Pix* b = BottomRow(y) + left;
      const int count = int(right - left);
      if (mActiveChoosers == 0) {
        ApplyPixelLine(b, d, count, mOpacity, kApplyUnsharp, unused);
        MixLineThreshold(b, d, count, threshold, kApplyAmountFull);
      } else if (mChoosersScaleAmount) {
        for (int x = 0; x < count; ++x)
          Math::Unsharp(b[x], d[x], WeightedAmount(mOpacity, ChooserWeightAt(y, left + x)));
      } else {
        // Choosers that scale the threshold alone end up here: the region is sharpened by the
        // plain amount, and their weights are not read.
        ApplyPixelLine(b, d, count, mOpacity, kApplyUnsharp, unused);
      }
    }
    return true;
  }
  // Style 2 leads RenderRows to RenderLineUnsharpMask over the full shared width.
  RunStrips(2);
  return true;
}

/*
 * Blurs a one-channel map in two passes, horizontal then vertical, each run by a stepped engine
 * built at construction. The constructors turn the quality into a divisor and a scale, Setup makes
 * both kernels from them, and the engines are then built on those kernels. Rendering puts a
 * scratch map between the passes, which lets the in-place form hand over one map as both input and
 * output. Interruption travels back as true, while a missing service or a failed allocation is
 * thrown.
 */
#include "pixelops/blur/SpreadBlur.h"

#include <algorithm>

#include "image/PixWorldServices.h"
#include "host/Host.h"

namespace {
// Out-of-range qualities take the nearest end of the table: 2 gives 14, while 9 is clamped to 5
// and gives 1.
int DivisorFor(int quality) { return SpreadBlur::kQualityDivisors[std::clamp(quality, 0, 5)]; }
}  // namespace

SpreadBlur::SpreadBlur(Host* host, const PixWorld& source, const PixWorld& destination, SpreadBlurDataBlock& block,
                       ProcessMap* first, ProcessMap* second, PixelChooser* chooser, ProcessMap* limit,
                       int alphaQuality)
    : ConvolutionLab(host, source, destination, kConvolveHorizontalThenVertical, 0, 0.0f, 1.0f),
      mShape(block.shape),
      mMixThreshold(block.mixThreshold),
      mPixelChooserOption(block.pixelChooserOption),
      mFirstMap(first),
      mSecondMap(second),
      mChooser(chooser),
      mWeightedSumMode(block.weightedSumMode) {
  mQualityDivisor = DivisorFor(block.quality);
  mScale = SpreadScaleForDivisor(mQualityDivisor);
  // Set only when there is a first map and the option is neither 0 nor 1; without a first map the
  // option has no effect here.
  mVerticalPassOff = first && mPixelChooserOption != 0 && mPixelChooserOption != 1;
  long height = source.GetHeight(), width = source.GetWidth();
  const auto limits = GetProcessMapServices().limits;
  if (limit && limits) limits(*limit, height, width);
  // The divisor and the scale must be set by now, because Setup builds the kernels from them at
  // once.
  Setup(block.horizontalRadius, block.verticalRadius, block.skew, block.area, width, height, alphaQuality,
        block.engineAmount, block.engineCount);
}

SpreadBlur::SpreadBlur(Host* host, const PixWorld& source, const PixWorld& destination, float radiusH, float radiusV,
                       ShortRect area, int quality, float mixThreshold, int weightedSumMode, int pixelChooserOption,
                       ProcessMap* first, ProcessMap* second, PixelChooser* chooser, int alphaQuality)
    : ConvolutionLab(host, source, destination, kConvolveHorizontalThenVertical, 0, 0.0f, 256.0f),
      mMixThreshold(mixThreshold),
      mPixelChooserOption(pixelChooserOption),
      mFirstMap(first),
      mSecondMap(second),
      mChooser(chooser),
      mWeightedSumMode(weightedSumMode) {
  mQualityDivisor = DivisorFor(quality);
  mScale = SpreadScaleForDivisor(mQualityDivisor);
  mVerticalPassOff = first && mPixelChooserOption != 0 && mPixelChooserOption != 1;
  // This form has no shape or skew of its own: mShape keeps its default of 0, and skew, engine
  // amount and engine count are passed as 0.
  Setup(radiusH, radiusV, 0.0f, area, source.GetWidth(), source.GetHeight(), alphaQuality, 0.0f, 0);
}

void SpreadBlur::Setup(float radiusH, float radiusV, float skew, const ShortRect& area, long width, long height,
                       int alphaQuality, float engineAmount, int engineCount) {
  // The limits must be filled before the MakeKernel calls below, which hand them on to the kernel
  // builder.
  mLimits.hasImage = mSource.GetBaseAddress() != nullptr && width > 0 && height > 0;
  mLimits.width = width;
  mLimits.height = height;
  // A field has half the lines of a frame, so a vertical radius of 10 becomes 5. This comes before
  // the kernel and the zero test below, so both see the halved value.
  if (mHost && mHost->GetFieldRendering()) radiusV *= 0.5f;
  MakeKernel(mFirstKernel, radiusH, skew);
  MakeKernel(mSecondKernel, radiusV, skew);
  const auto makeStepped = GetConvolutionServices().makeStepped;
  if (!makeStepped) return;  // RenderProcessMap then fails with the missing service
  // Each call takes both kernel lengths, so neither engine can be built until both kernels exist.
  const EngineAreas areas = StepAreas(area, mFirstKernel.length, mSecondKernel.length, width, height);
  auto build = [&](std::unique_ptr<ConvolutionEngine>& engine, const ConvolutionKernel& kernel, bool vertical,
                   ShortRect rect) {
    SteppedEngineSetup setup;
    // The setup carries the address of a member kernel, not a copy of it.
    setup.kernel = &kernel;
    setup.vertical = vertical;
    setup.area = rect;
    setup.alphaQuality = alphaQuality;
    setup.weightedSumMode = mWeightedSumMode;
    setup.amount = engineAmount;
    setup.count = engineCount;
    engine = makeStepped(mHost, mSource, setup);
  };
  // A zero radius gets no engine. Rendering decides by kernel length instead, and throws if a
  // kernel with a length has no engine for a pass that is to run.
  if (radiusH != 0.0f) build(mHorizontalEngine, mFirstKernel, false, areas.horizontal);
  if (radiusV != 0.0f) build(mVerticalEngine, mSecondKernel, true, areas.vertical);
}

void SpreadBlur::MakeKernel(ConvolutionKernel& kernel, float radius, float skew) const {
  MakeSpreadKernel(kernel, radius, skew, mShape, mScale, mThreshold, mQualityDivisor, mLimits);
}

bool SpreadBlur::RenderProcessMap(ProcessMap* in, ProcessMap* out, int) {
  const ProcessMapServices& maps = GetProcessMapServices();
  if (!in || !out || !maps.makeLike || !maps.destroy || !maps.copy) throw kImageServiceMissingErr;
  const bool horizontal = mFirstKernel.length > 0, vertical = mSecondKernel.length > 0;
  // With two empty kernels the blur is a plain copy, and this is settled before the engines are
  // checked, so it works without them.
  if (!horizontal && !vertical) {
    maps.copy(*in, *out);
    return false;
  }
  if ((horizontal && !mHorizontalEngine) || (vertical && !mVerticalPassOff && !mVerticalEngine))
    throw kImageServiceMissingErr;
  // The deleter is the service's own destroy, so the scratch map is released on each return and
  // also when something throws.
  std::unique_ptr<ProcessMap, void (*)(ProcessMap*)> scratch(maps.makeLike(mHost, *in), maps.destroy);
  if (!scratch) throw kImageMemFullErr;
  if (horizontal) {
    // An interruption here leaves before anything has been written to out.
    if (mHorizontalEngine->RunMap(in, scratch.get(), mFirstMap)) return true;
  } else {
    // The copy gives the vertical pass the same scratch input whether or not a horizontal pass
    // ran, so it does not read the map it writes.
    maps.copy(*in, *scratch);
  }
  if (!vertical) {
    maps.copy(*scratch, *out);
    return false;
  }
  if (mVerticalPassOff) return false;
  return mVerticalEngine->RunMap(scratch.get(), out, mFirstMap);
}

bool SpreadBlur::RenderProcessMap(ProcessMap* map, int progressStep) {
  // A threshold of exactly 0 means no mixing, so the map serves as both input and output and no
  // second map is allocated.
  if (mMixThreshold == 0.0f) return RenderProcessMap(map, map, progressStep);
  const ProcessMapServices& maps = GetProcessMapServices();
  if (!map || !maps.makeLike || !maps.destroy || !maps.mixWithThreshold) throw kImageServiceMissingErr;
  std::unique_ptr<ProcessMap, void (*)(ProcessMap*)> blurred(maps.makeLike(mHost, *map), maps.destroy);
  if (!blurred) throw kImageMemFullErr;
  // The blur goes to its own map because the mix needs the unblurred values too. When interrupted,
  // the mix is skipped.
  if (RenderProcessMap(map, blurred.get(), progressStep)) return true;
  maps.mixWithThreshold(*blurred, *map, mMixThreshold);
  // The host is asked after the mix, so a true result from here comes with the mix already in the
  // map. Without a host the answer is false.
  return mHost ? mHost->ProgressReport(0, 0, false) : false;
}

/*
 * Renders separable blurs and an unsharp mask from a source world into a destination world. The
 * base render makes one-dimensional engines from the two kernels, feeds them from a work world and
 * combines the result as mApplyPolicy says. The Gaussian blur fills those kernels in its
 * constructor and runs stepped engines built there, or the base render when it cannot use them.
 * The unsharp mask lets an inner Gaussian blur write the destination, then applies the sharpening
 * to it. Engines and apply steps come from one shared table of services.
 */
#include "pixelops/blur/ConvolutionLab.h"

#include <algorithm>

#include "image/PixWorldServices.h"
#include "pixelops/convolve/SteppedEngines.h"
#include "host/Host.h"

// The table is built on the first call and handed out by reference, so a change made through it is
// seen by later callers, including objects built earlier that look it up when they render.
ConvolutionServices& GetConvolutionServices() {
  static ConvolutionServices services = WithConvolutionEngines({});
  return services;
}

// The horizontal area takes in extra rows because vertical taps reach above and below the
// requested ones. For rows 10 to 20 of an image 24 high and a vertical length of 7, the horizontal
// area covers rows 3 to 24 and the vertical area stays at 10 to 20.
EngineAreas StepAreas(const ShortRect& area, int horizontalLength, int verticalLength, long width, long height) {
  auto s16 = [](long v) { return int16_t(std::clamp<long>(v, INT16_MIN, INT16_MAX)); };
  EngineAreas a;
  a.horizontal = ShortRect{s16(std::max<long>(area.top - verticalLength, 0)),
                           s16(std::max<long>(area.left - horizontalLength, 0)),
                           s16(std::min<long>(area.bottom + verticalLength, height)),
                           s16(std::min<long>(area.right + horizontalLength, width))};
  a.vertical = ShortRect{s16(std::max<long>(area.top, 0)), area.left, s16(std::min<long>(area.bottom, height)),
                         area.right};
  return a;
}

ProcessMapServices& GetProcessMapServices() {
  static ProcessMapServices services;
  return services;
}

namespace {

KernelLimits LimitsOf(const PixWorld& source) {
  KernelLimits limits;
  // Without pixels the kernels are not limited by the world's size.
  limits.hasImage = source.GetBaseAddress() != nullptr;
  limits.width = source.GetWidth();
  limits.height = source.GetHeight();
  return limits;
}

// A world with the source's bounds, or none when it gets no pixels.
bool MakeScratch(PixWorld& world, const PixWorld& like) { return world.Size(like, false) && world.GetBaseAddress(); }

}  // namespace

ConvolutionLab::ConvolutionLab(Host* host, const PixWorld& source, const PixWorld& destination, ConvolutionMode mode,
                               int applyMode, float amountA, float amountB)
    : HostDependent(host),
      mMode(mode),
      mSource(source),
      mDestination(destination),
      mApplyMode(applyMode),
      mAmountA(amountA),
      mAmountB(amountB) {}

ConvolutionLab::~ConvolutionLab() = default;

void ConvolutionLab::FallBackToCopy() {
  if (mHost) mHost->PostMemoryAlert();
  mSource.CopyTo(mDestination);
}

void ConvolutionLab::Render() {
  const ConvolutionServices& services = GetConvolutionServices();
  if (!services.makeOneD || !services.pixMapApply) throw kImageServiceMissingErr;
  auto horizontal = services.makeOneD(mHost, mSource, mFirstKernel, false);
  auto vertical = services.makeOneD(mHost, mSource, mSecondKernel, true);
  PixWorld work, saved;
  if (!MakeScratch(work, mSource) || !MakeScratch(saved, mSource)) {
    FallBackToCopy();
    return;
  }
  mSource.CopyTo(work);
  // Here work is the input of the current direction and mDestination its output. Policy 0 combines
  // after each direction, policy 1 after each pass with the copy in saved, policy 2 once at the
  // end with the source. The default branch below does not go through this lambda, so policy 0
  // combines nothing there.
  auto pass = [&](ConvolutionEngine* engine) {
    if (engine) engine->Run(work, mDestination);
    if (mApplyPolicy == 0) services.pixMapApply(mHost, work, mDestination, mApplyMode, mAmountA, mAmountB);
  };
  for (int p = 0; p < mPasses; ++p) {
    if (mApplyPolicy == 1) work.CopyTo(saved);
    switch (mMode) {
      case kConvolveHorizontal: pass(horizontal.get()); break;
      case kConvolveVertical: pass(vertical.get()); break;
      case kConvolveHorizontalThenVertical:
      case kConvolveVerticalThenHorizontal: {
        const bool horizontalFirst = mMode == kConvolveHorizontalThenVertical;
        pass(horizontalFirst ? horizontal.get() : vertical.get());
        // The second direction has to read the result of the first; without this copy it would
        // start again from the input of the pass.
        mDestination.CopyTo(work);
        pass(horizontalFirst ? vertical.get() : horizontal.get());
        break;
      }
      default:
        if (mTwoDEngine) mTwoDEngine->Run(work, mDestination);
        break;
    }
    if (mApplyPolicy == 1) services.pixMapApply(mHost, saved, mDestination, mApplyMode, mAmountA, mAmountB);
    if (p + 1 < mPasses) mDestination.CopyTo(work);
  }
  if (mApplyPolicy == 2) services.pixMapApply(mHost, mSource, mDestination, mApplyMode, mAmountA, mAmountB);
}

// --- Gaussian blur -----------------------------------------------------------------------

GaussianBlur::GaussianBlur(Host* host, const PixWorld& source, const PixWorld& destination, float sigmaH,
                           float sigmaV, int quantisationStep, bool halveVertical, ShortRect area, bool useEngines)
    : ConvolutionLab(host, source, destination, kConvolveHorizontalThenVertical, 0, 0.0f, 256.0f),
      mUseEngines(useEngines),
      mQuantisationStep(quantisationStep) {
  // Halved before anything else, so the vertical kernel and the tests against 0 below see the
  // final sigma.
  if (halveVertical) sigmaV *= 0.5f;
  MakeKernel(mFirstKernel, sigmaH, 0.0f);
  MakeKernel(mSecondKernel, sigmaV, 0.0f);
  const auto makeStepped = GetConvolutionServices().makeStepped;
  if (mUseEngines && !makeStepped) mUseEngines = false;
  if (mUseEngines) {
    // The kernels must exist by now, since their lengths decide how far the areas grow.
    const EngineAreas areas =
        StepAreas(area, mFirstKernel.length, mSecondKernel.length, source.GetWidth(), source.GetHeight());
    auto build = [&](std::unique_ptr<ConvolutionEngine>& engine, const ConvolutionKernel& kernel, bool vertical,
                     ShortRect rect) {
      SteppedEngineSetup setup;
      // The pointer refers to a kernel held by the base class, which is destroyed after the
      // engines held by this class.
      setup.kernel = &kernel;
      setup.vertical = vertical;
      setup.area = rect;
      engine = makeStepped(host, source, setup);
      // One failed engine sends the whole blur to the base render. A horizontal engine built
      // before the failure stays, but Render then ignores it.
      if (!engine || !engine->IsUsable()) mUseEngines = false;
    };
    // A direction with sigma 0 gets no engine, and Render copies the pixels through in its place.
    if (sigmaH != 0.0f) build(mHorizontalEngine, mFirstKernel, false, areas.horizontal);
    if (mUseEngines && sigmaV != 0.0f) build(mVerticalEngine, mSecondKernel, true, areas.vertical);
  }
  if (!mUseEngines) {
    // With both sigmas 0 the second test wins, and the single tap of the horizontal kernel runs.
    if (sigmaH == 0.0f) mMode = kConvolveVertical;
    if (sigmaV == 0.0f) mMode = kConvolveHorizontal;
  }
}

void GaussianBlur::MakeKernel(ConvolutionKernel& kernel, float sigma, float skew) const {
  MakeGaussianKernel(kernel, sigma, skew, mScale, mThreshold, mQuantisationStep, LimitsOf(mSource));
}

void GaussianBlur::Render() {
  if (!mUseEngines) {
    ConvolutionLab::Render();
    return;
  }
  // Whatever value RunPair returns ends the render; an empty result goes on to the two separate
  // steps by way of a scratch world.
  if (mHorizontalEngine && mVerticalEngine)
    if (mHorizontalEngine->RunPair(*mVerticalEngine, mSource, mDestination).has_value()) return;
  PixWorld scratch;
  if (!MakeScratch(scratch, mSource)) {
    FallBackToCopy();
    return;
  }
  if (mHorizontalEngine) {
    if (mHorizontalEngine->Run(mSource, scratch)) return;  // interrupted: destination as it was
  } else {
    mSource.CopyTo(scratch);
  }
  if (mVerticalEngine) mVerticalEngine->Run(scratch, mDestination);
  else scratch.CopyTo(mDestination);
}

void GaussianBlur::GetBoundingRectExpansion(int& x, int& y) const {
  // For a length of 2 × half - 1 this is half: 7 taps give 4, and a single tap gives 1.
  x = (mFirstKernel.length + 1) / 2;
  y = (mSecondKernel.length + 1) / 2;
}

// --- Unsharp mask --------------------------------------------------------------------------

UnSharpMask::UnSharpMask(Host* host, const PixWorld& source, const PixWorld& destination, float sigmaH,
                         float sigmaV, bool halveVertical, ShortRect area, int amount, int threshold,
                         int chooserOption, ChooserWeightSource* const* choosers, int chooserValue)
    : ConvolutionLab(host, source, destination, kConvolveHorizontalThenVertical, 0, 0.0f, 256.0f),
      mBlur(std::make_unique<GaussianBlur>(host, source, destination, sigmaH, sigmaV, 100, halveVertical, area, true)),
      mAmount(amount),
      mThreshold(float(threshold)),
      mChooserOption(chooserOption),
      mChoosers(choosers),
      mChooserValue(chooserValue),
      mArea(area) {}

void UnSharpMask::Render() {
  const auto apply = GetConvolutionServices().unsharpApply;
  // Tested before the blur, so that the throw leaves the destination unwritten.
  if (!apply) throw kImageServiceMissingErr;
  // The blur comes first because the apply step takes the blurred destination together with the
  // source. Amount and threshold are counted in 256ths: an amount of 128 is passed as 0.5.
  mBlur->Render();
  apply(mHost, mSource, mDestination, float(mAmount) / 256.0f, mThreshold / 256.0f, mChooserOption, mChoosers,
        mChooserValue, mArea);
}

void UnSharpMask::GetBoundingRectExpansion(int& x, int& y) const {
  if (!mBlur) {
    x = y = 0;
    return;
  }
  mBlur->GetBoundingRectExpansion(x, y);
}

/*
 * Wraps one stepped pass, along rows or along columns, as a ConvolutionEngine and puts the two
 * makers into the services table. Direction and kernel are fixed at construction, where a kernel
 * the convolution declines is swapped for a quantised one. After that Run, RunPair and RunMap only
 * pass their images or maps on to the held convolution, and a pair has to start from the
 * horizontal engine.
 */
#include "pixelops/convolve/SteppedEngines.h"

#include <algorithm>

#include "pixelops/convolve/ConvolutionApply.h"
#include "pixelops/convolve/SteppedConvolution.h"

namespace {

// The precision of a map's values: 10 bits in the integer builds (1024 is full).
constexpr int kMapBits = 10;

class SteppedEngine : public ConvolutionEngine {
 public:
  SteppedEngine(Host* host, const ConvolutionKernel& kernel, ShortRect area, int alphaQuality, bool vertical,
                bool plain, SteppedMapOptions options = SteppedMapOptions())
      : mVertical(vertical),
        mConvolution(std::make_unique<SteppedConvolution>(host, kernel, area, alphaQuality, plain, options)) {
    if (mConvolution->Declines()) {
      // Plain is false this time, so Declines stays false even if the quantised kernel still cuts
      // into more than 50 boxes.
      QuantiseKernelLevels(kernel, SteppedConvolution::kMaxPlainSteps, mQuantised);
      mConvolution = std::make_unique<SteppedConvolution>(host, mQuantised, area, alphaQuality, false, options);
    }
  }
  bool IsUsable() const override { return true; }
  bool Run(const PixWorld& source, const PixWorld& destination) override {
    return mVertical ? mConvolution->RenderVertical(source, destination)
                     : mConvolution->RenderHorizontal(source, destination);
  }
  std::optional<bool> RunPair(ConvolutionEngine& second, const PixWorld& source,
                              const PixWorld& destination) override {
    const auto* vertical = dynamic_cast<const SteppedEngine*>(&second);
    // Rows come first in a pair: a vertical engine, or a partner of another class, gives the empty
    // result before any pixel is written.
    if (mVertical || !vertical || !vertical->mVertical) return std::nullopt;
    return mConvolution->RenderPair(*vertical->mConvolution, source, destination);
  }
  // first: the chooser map of a chooser-limited pass.
  bool RunMap(ProcessMap* in, ProcessMap* out, ProcessMap* first) override {
    return mVertical ? mConvolution->RenderVerticalProcessMap(in, out, first, kMapBits)
                     : mConvolution->RenderHorizontalProcessMap(in, out, first, kMapBits);
  }

 private:
  bool mVertical;
  ConvolutionKernel mQuantised;
  std::unique_ptr<SteppedConvolution> mConvolution;
};

}  // namespace

std::unique_ptr<ConvolutionEngine> MakeSteppedEngine(Host* host, const PixWorld&, const SteppedEngineSetup& setup) {
  if (!setup.kernel) return nullptr;
  // Only a plain kernel has the level limit. A symmetric one of 60 levels is quantised to 50,
  // while a set-up with a process map or a weighted-sum mode keeps all 60.
  const bool plain = !setup.processMap && setup.weightedSumMode == 0;
  const SteppedMapOptions options{setup.processMap != nullptr, setup.pixelChooserOption,
                                               setup.weightedSumMode};
  return std::make_unique<SteppedEngine>(host, *setup.kernel, setup.area, setup.alphaQuality, setup.vertical, plain,
                                         options);
}

std::unique_ptr<ConvolutionEngine> MakeOneDEngine(Host* host, const PixWorld& source, const ConvolutionKernel& kernel,
                                                  bool vertical) {
  // ShortRect sides are 16 bits wide: a width of 40000 becomes 32767 here, where a bare cast would
  // wrap to -25536 and leave the area empty.
  const auto limit = [](long v) { return int16_t(std::clamp<long>(v, 0, INT16_MAX)); };
  const ShortRect whole{0, 0, limit(source.GetHeight()), limit(source.GetWidth())};
  return std::make_unique<SteppedEngine>(host, kernel, whole, 1, vertical, false);
}

ConvolutionServices WithConvolutionEngines(ConvolutionServices services) {
  services.makeStepped = &MakeSteppedEngine;
  services.makeOneD = &MakeOneDEngine;
  return WithConvolutionApply(services);
}

void InstallConvolutionEngines() { GetConvolutionServices() = WithConvolutionEngines(GetConvolutionServices()); }

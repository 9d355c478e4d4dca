#pragma once

#include <memory>
#include <optional>

#include "image/PixWorld.h"
#include "pixelops/blur/ConvolutionKernel.h"

class Host;
class ChooserWeightSource;
class ProcessMap;

// What the convolution blurs render through: the one-dimensional and stepped convolution
// engines and the image apply step of the pixel operations, and the process maps of the
// pixel chooser. Their subsystems install them at start-up; a blur that needs a missing one
// fails with kImageServiceMissingErr.

// One engine pass over an image (or a process map).
class ConvolutionEngine {
 public:
  virtual ~ConvolutionEngine() = default;
  virtual bool IsUsable() const = 0;
  // Returns true when the render was interrupted.
  virtual bool Run(const PixWorld& source, const PixWorld& destination) = 0;
  virtual bool RunMap(ProcessMap* in, ProcessMap* out, ProcessMap* first) = 0;
  // This engine's pass and then `second`'s from source into destination, without an
  // intermediate image of the source's size. Empty when the two cannot run together (the
  // caller then runs them one after the other through an image of its own); otherwise true
  // when the render was interrupted.
  virtual std::optional<bool> RunPair(ConvolutionEngine& second, const PixWorld& source,
                                      const PixWorld& destination) {
    (void)second, (void)source, (void)destination;
    return std::nullopt;
  }
};

// The set-up of a stepped engine along one direction over an area of the source.
struct SteppedEngineSetup {
  const ConvolutionKernel* kernel = nullptr;
  bool vertical = false;
  ShortRect area;
  int alphaQuality = 1;
  int pixelChooserOption = 0;
  ProcessMap* processMap = nullptr;
  int weightedSumMode = 0;
  float amount = 0.0f;
  int count = 0;
};

// The areas of the two stepped passes over a render area: the horizontal pass widened by the
// kernels' lengths (so the vertical pass has its inputs), the vertical one as it is, both
// within the source's width and height.
struct EngineAreas {
  ShortRect horizontal, vertical;
};
EngineAreas StepAreas(const ShortRect& area, int horizontalLength, int verticalLength, long width, long height);

struct ConvolutionServices {
  std::unique_ptr<ConvolutionEngine> (*makeStepped)(Host* host, const PixWorld& source,
                                                    const SteppedEngineSetup& setup) = nullptr;
  std::unique_ptr<ConvolutionEngine> (*makeOneD)(Host* host, const PixWorld& source, const ConvolutionKernel& kernel,
                                                 bool vertical) = nullptr;
  // Combines source and destination into destination in an apply mode with two amounts.
  void (*pixMapApply)(Host* host, const PixWorld& source, const PixWorld& destination, int applyMode, float a,
                      float b) = nullptr;
  // The unsharp-mask combination of the source and its blur (in destination).
  void (*unsharpApply)(Host* host, const PixWorld& source, const PixWorld& destination, float amount,
                       float threshold, int chooserOption, ChooserWeightSource* const* choosers, int chooserValue,
                       const ShortRect& area) = nullptr;
};

struct ProcessMapServices {
  // A new map of the same width and height (field rendering as the host reports it).
  ProcessMap* (*makeLike)(Host* host, const ProcessMap& like) = nullptr;
  void (*destroy)(ProcessMap* map) = nullptr;
  void (*copy)(const ProcessMap& from, ProcessMap& to) = nullptr;
  void (*mixWithThreshold)(const ProcessMap& blurred, ProcessMap& map, float threshold) = nullptr;
  // The bottom and right limits of a map that limits a spread blur.
  void (*limits)(const ProcessMap& map, long& bottom, long& right) = nullptr;
};

ConvolutionServices& GetConvolutionServices();
ProcessMapServices& GetProcessMapServices();

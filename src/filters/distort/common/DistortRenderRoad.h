// The steps of a distort filter's render in their order, apart from how each step is done:
// the filters with the pixel chooser fill them from their bases (DistortFilter), a filter
// without a chooser leaves that step out.
#pragma once

#include <functional>

#include "aesdk/aesdk.h"

namespace distortroad {

// How a filter's road differs from the plain one.
struct Options {
  // Answers 517 when the host asks to stop, before the chooser and again after it; a filter
  // without the chooser asks once.
  bool abortChecks = false;
  // The Beat Reactor writes its outputs before the chooser's step instead of after it.
  bool reactorBeforeChooser = false;
  // False: this render leaves the chooser's step out and passes the renderer no weight map.
  bool chooser = true;
};

struct Steps {
  std::function<bool()> stopRequested;
  // True when the chooser has drawn one of its views into the output: nothing is rendered
  // then, only the graph. Empty: the filter has no chooser.
  std::function<bool()> chooserDrewView;
  // True when the reactor drew its file warning instead: the render ends with 0. Empty:
  // the filter has no reactor.
  std::function<bool()> reactorDone;
  std::function<void()> render;
  // After the renderer, for a filter that mixes its result with the source; may be empty.
  std::function<void()> mixAfterwards;
  // Draws the reactor's graph over the output; may be empty.
  std::function<void()> graph;
  // The result the render ends with when no step gave one of its own.
  std::function<PF_Err()> result;
};

PF_Err Run(const Options& options, const Steps& steps);

}  // namespace distortroad

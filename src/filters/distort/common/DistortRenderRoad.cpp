/*
 * Runs one render through its steps in a fixed order, skipping empty ones and leaving early on a
 * stop, a reactor warning or a drawn chooser view.
 */
#include "filters/distort/common/DistortRenderRoad.h"

namespace distortroad {

namespace {
bool Call(const std::function<bool()>& step) { return step && step(); }
void Call(const std::function<void()>& step) {
  if (step) step();
}
}  // namespace

PF_Err Run(const Options& options, const Steps& steps) {
  auto stopped = [&] { return options.abortChecks && Call(steps.stopRequested); };
  auto finish = [&] {
    Call(steps.graph);
    return steps.result ? steps.result() : PF_Err(PF_Err_NONE);
  };
  if (stopped()) return PF_Interrupt_CANCEL;
  if (options.reactorBeforeChooser && Call(steps.reactorDone)) return PF_Err_NONE;
  if (steps.chooserDrewView) {
    if (steps.chooserDrewView()) return finish();
    if (stopped()) return PF_Interrupt_CANCEL;
  }
  // In this order a render that ended with a chooser view never reaches the reactor, so its
  // outputs are not written.
  if (!options.reactorBeforeChooser && Call(steps.reactorDone)) return PF_Err_NONE;
  Call(steps.render);
  Call(steps.mixAfterwards);
  return finish();
}

}  // namespace distortroad

/*
 * Runs a filter inside an in-process test host and measures just the stretch of a render between
 * two observer callbacks. The constructor fixes the worker count, installs the services, builds
 * the session, binds the source as layer 0 and runs setup before the settings go in by name.
 * RenderOnce then hands the session's stopwatch to the render observer, has the dispatcher render
 * one frame and reads the time back.
 */
#include "support/FilterRenderTimer.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <thread>
#include <vector>

#include "compat/Multiprocessing.h"
#include "resample/ResamplingServices.h"
#include "shell/host/JobQueueHooks.h"
#include "shell/entry/Dispatch.h"
#include "shell/render/RenderEntry.h"
#include "testhost/Dispatcher.h"
#include "testhost/Host.h"
#include "testhost/LayerSource.h"
#include "testhost/ModuleLoader.h"
#include "testhost/OwnedWorld.h"

namespace krvbench {

namespace {

using Clock = std::chrono::steady_clock;

struct Stopwatch {
  Clock::time_point start;
  // Stop adds to this, so several Start/Stop pairs in one render sum up: 3 ms and 4 ms give 7.
  double milliseconds = 0.0;
};

void Start(void* context) { static_cast<Stopwatch*>(context)->start = Clock::now(); }
void Stop(void* context) {
  auto* watch = static_cast<Stopwatch*>(context);
  watch->milliseconds += std::chrono::duration<double, std::milli>(Clock::now() - watch->start).count();
}

// The source's rows as the host hands the layer over, in the module's float pixels.
testhost::LayerSource SourceLayer(const PixWorld& source) {
  testhost::LayerSource layer;
  layer.mWidth = int32_t(source.GetWidth());
  layer.mHeight = int32_t(source.GetHeight());
  // In bands on threads of its own, as a host hands a large layer over.
  layer.mFill = [source](int32_t, const PF_LRect& rect, PF_LayerDef& world) {
    // `rect` is half-open in layer pixels, while `world` begins at its top left corner: with
    // rect.top 100, layer row 102 lands two rowbytes into the world.
    const size_t bytes = size_t(rect.right - rect.left) * sizeof(PF_PixelFloat);
    const auto copyRows = [&](int32_t first, int32_t end) {
      for (int32_t y = first; y < end; ++y) {
        const auto* from = reinterpret_cast<const char*>(source.Line(y).pixels + rect.left);
        std::memcpy(static_cast<char*>(world.data) + ptrdiff_t(y - rect.top) * world.rowbytes, from, bytes);
      }
    };
    const int32_t rows = rect.bottom - rect.top;
    // One band per 64 full rows, from 1 to 16: 200 rows give 3 bands, split at 66 and 133, so the
    // integer division leaves no gap or overlap.
    const int32_t bands = std::clamp(rows / 64, 1, 16);
    std::vector<std::thread> copiers;
    for (int32_t b = 1; b < bands; ++b)
      copiers.emplace_back(copyRows, rect.top + rows * b / bands, rect.top + rows * (b + 1) / bands);
    // The calling thread copies band 0 itself; the joins must follow before returning, since the
    // copiers use this call's locals by reference.
    copyRows(rect.top, rect.top + rows / bands);
    for (std::thread& copier : copiers) copier.join();
  };
  return layer;
}

// Sets the first parameter whose declared name matches, skipping index 0, the source layer. An
// unknown name or an unhandled type throws, so a misspelt setting cannot go unnoticed.
void Apply(testhost::ParamStore& params, const FilterSetting& setting) {
  for (int i = 1; i < params.Count(); ++i) {
    PF_ParamDef def = params.Declared(i);
    if (setting.name != def.name) continue;
    switch (def.param_type) {
      case PF_Param_FIX_SLIDER:
      case PF_Param_ANGLE: params.SetFixed(i, setting.value, setting.keyTime); return;
      // Settings count popup items from 0, the host from 1: value 2 is stored as 3.
      case PF_Param_POPUP: params.SetPopup(i, int(setting.value) + 1); return;
      case PF_Param_CHECKBOX: params.SetCheckbox(i, setting.value != 0.0); return;
      case PF_Param_POINT: params.SetPoint(i, setting.value, setting.y); return;
      default: throw std::runtime_error("the timer cannot set " + setting.name);
    }
  }
  throw std::runtime_error("no parameter " + setting.name);
}

}  // namespace

struct FilterRenderTimer::Session {
  explicit Session(int32_t filterId)
      : module(&KrvMultifilterEntry, &KrvMain),
        host(testhost::HostProfile::AfterEffects()),
        effect((host.UseModule(module), host.AddEffect(uint32_t(filterId)))),
        dispatcher(effect) {}
  testhost::LoadedModule module;
  testhost::Host host;
  testhost::Effect& effect;
  testhost::Dispatcher dispatcher;
  Stopwatch watch;
};

FilterRenderTimer::FilterRenderTimer(int32_t filterId, const PixWorld& source,
                                     const std::vector<FilterSetting>& settings) {
  MPSetProcessorsForTesting(16);
  // What loading the module installs: the job queue, and the area resampler without which
  // best quality would fall back to the pixel under the point.
  InstallJobQueue();
  InstallResamplingServices();
  mSession = std::make_unique<Session>(filterId);
  // A host keeps a layer's rendered frame: a second layer checked out inside the timed Render
  // is the frame of the previous render, not one this stand-in renders again.
  mSession->host.LayerRenders().SetEnabled(true);
  mSession->effect.Params().BindLayer(0, std::make_shared<testhost::LayerSource>(SourceLayer(source)));
  if (mSession->dispatcher.Setup() != 0) throw std::runtime_error("the filter's setup failed");
  for (const FilterSetting& setting : settings) Apply(mSession->effect.Params(), setting);
}

void FilterRenderTimer::BindLayer(const std::string& name, const PixWorld& world) {
  testhost::ParamStore& params = mSession->effect.Params();
  for (int i = 1; i < params.Count(); ++i) {
    const PF_ParamDef def = params.Declared(i);
    // Both type and name must match, so another kind of parameter with the same name is passed
    // over.
    if (def.param_type != PF_Param_LAYER || name != def.name) continue;
    params.BindLayer(i, std::make_shared<testhost::LayerSource>(SourceLayer(world)));
    return;
  }
  throw std::runtime_error("no layer parameter " + name);
}

FilterRenderTimer::~FilterRenderTimer() {
  // Teardown needs the live session, and the session goes before the worker count is reset.
  mSession->dispatcher.Teardown();
  mSession.reset();
  MPSetProcessorsForTesting(0);
}

double FilterRenderTimer::RenderOnce() {
  mSession->watch = Stopwatch{};
  SetFilterRenderObserver({&Start, &Stop, &mSession->watch});
  testhost::OwnedWorld out;
  const PF_Err err = mSession->dispatcher.Render(mRenderTime, &out);
  // Detached before the error check, so that the throw does not leave the observer pointing at
  // this session's watch.
  SetFilterRenderObserver({});
  if (err != 0) throw std::runtime_error("the render failed with " + std::to_string(err));
  return mSession->watch.milliseconds;
}

double FilterRenderTimer::BestMilliseconds(int rounds) {
  double best = std::numeric_limits<double>::infinity();
  // A count below 1 still renders once, so the result is never the initial infinity.
  for (int i = 0; i < std::max(rounds, 1); ++i) best = std::min(best, RenderOnce());
  return best;
}

}  // namespace krvbench

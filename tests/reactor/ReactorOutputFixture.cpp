/*
 * Builds synthetic layers, binds them to a hosted mixed-target filter and runs the key-frame step
 * from inside a legacy render. Run installs that step as the OnRender callback, so the Hosted
 * setters have to be called before it. Inside the callback the results are copied into an
 * OutputRun while the filter and its buffers are still at hand. The run is returned once the
 * render has ended and the callback is cleared.
 */
#include "ReactorOutputFixture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "params/KeyFrame.h"
#include "params/ParamDescriptionOwner.h"
#include "reactor/ReactorKeyFrameOutput.h"
#include "testhost/LayerSource.h"
#include "testhost/OwnedWorld.h"
#include "testhost/TestPicture.h"

namespace reactortest {

using namespace GEN2;

testhost::LayerSource SoundLayer(int channels) {
  testhost::LayerSource layer = testhost::SolidLayer(8, 8, {1, 1, 1, 1});
  layer.mAudioChannels = channels;
  layer.mAudio = [](double t, int channel) {
    const double hz = channel == 0 ? 440.0 : 3000.0;
    return float(0.5 * std::sin(2.0 * std::numbers::pi * hz * t));
  };
  return layer;
}

testhost::LayerSource SilentLayer() { return testhost::SolidLayer(8, 8, {1, 1, 1, 1}); }

ReactorOutputTest::Hosted::Hosted(testhost::LayerSource layer)
    : reactor(testhost::HostProfile::AfterEffects(13, 2), kMixedTargetsFilterId) {
  EXPECT_EQ(reactor.dispatcher.Setup(), 0);
  reactor.effect.Params().BindLayer(reactor.IndexOf(kBRHostSoundLayer),
                                    std::make_shared<testhost::LayerSource>(std::move(layer)));
  Checkbox(kBREnable, true);
  Popup(kBRApplyParameter, 1);
}

void ReactorOutputTest::Hosted::Popup(uint32_t id, int item) {
  // The host's popup values start at 1, so the 0-based item 1 is stored as 2.
  reactor.effect.Params().SetPopup(reactor.IndexOf(id), item + 1);
}

void ReactorOutputTest::Hosted::Slider(uint32_t id, double value) {
  reactor.effect.Params().SetFixed(reactor.IndexOf(id), value);
}

void ReactorOutputTest::Hosted::Checkbox(uint32_t id, bool on) {
  reactor.effect.Params().SetCheckbox(reactor.IndexOf(id), on);
}

void ReactorOutputTest::Hosted::Point(uint32_t id, double x, double y) {
  // Scaled by the size known now: 0.5 on the default width gives 4. UsePicture therefore belongs
  // before Point, since points already set are not rescaled.
  reactor.effect.Params().SetPoint(reactor.IndexOf(id), x * width, y * height);
}

void ReactorOutputTest::Hosted::UsePicture(int32_t w, int32_t h) {
  width = w;
  height = h;
  reactor.effect.Params().BindLayer(0, std::make_shared<testhost::LayerSource>(testhost::TestPictureLayer(w, h)));
}

std::vector<testhost::LayerAudioRequest> ReactorOutputTest::Hosted::Requests() const {
  return reactor.effect.Audio().Requests();
}

OutputRun ReactorOutputTest::Run(Hosted& hosted, int32_t time, const std::function<void(ReactorTestFilter&)>& before,
                                 const std::function<void(ReactorTestFilter&)>& after) {
  OutputRun run;
  bool ran = false;
  OnRender() = [&](ReactorTestFilter& f) {
    ran = true;
    if (before) before(f);
    KeyFrame* keyFrame = f.GetKeyFrame();
    // Entry 0 is not read and keeps its zero in both arrays.
    for (int k = 1; k < 4; ++k) run.before[k] = keyFrame->GetParamValue(kMixedTargets[k]).Float();
    ParamDescriptionOwner owner;
    InternalReactorParams params(&f, &owner, &f);
    AudioReactor* reactor = nullptr;
    Internal_OutputAudioToKeyFrame(keyFrame, kMixedTargets, 4, params, *f.mDestination, &run.skip, 0.0f, &reactor);
    for (int k = 1; k < 4; ++k) run.after[k] = keyFrame->GetParamValue(kMixedTargets[k]).Float();
    run.built = reactor != nullptr;
    run.cached = f.mReactorCached;
    if (reactor != nullptr) run.format = reactor->Format();
    // Without caching the reactor belongs to this callback; a cached one stays with the filter.
    // The format has to be copied out before this delete.
    if (!f.mReactorCached) delete reactor;
    if (f.mGraphValues != nullptr) run.graph.assign(f.mGraphValues, f.mGraphValues + f.mGraphSize);
    std::copy(std::begin(f.mSlotLevels), std::end(f.mSlotLevels), std::begin(run.levels));
    std::copy(std::begin(f.mSamplerBoxes), std::end(f.mSamplerBoxes), std::begin(run.samplers));
    if (after) after(f);
  };
  testhost::OwnedWorld out;
  EXPECT_EQ(hosted.reactor.dispatcher.RenderLegacy(time, &out), 0);
  // The callback captures locals of this function by reference, so it must not stay installed
  // after the return.
  OnRender() = nullptr;
  EXPECT_TRUE(ran);
  return run;
}

}  // namespace reactortest

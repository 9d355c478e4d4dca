// Renders of the mixed-target test filter through the Beat Reactor's key-frame road, with a
// sound layer on "Host Sound Layer", capturing what the road left behind.
#pragma once

#include <functional>
#include <vector>

#include "ReactorGroupFixture.h"
#include "reactor/AudioReactor.h"
#include "reactor/ReactorParamIds.h"
#include "testhost/LayerAudio.h"
#include "testhost/LayerSource.h"

namespace reactortest {

// What one render's reactor step did.
struct OutputRun {
  float before[4] = {};  // key-frame values of kMixedTargets[k] before the step
  float after[4] = {};
  bool skip = false;
  bool built = false;  // a reactor came back
  GEN2::AudioReactor::AudioDataFormat format;  // the reactor's, when built (samples not valid)
  std::vector<float> graph;
  float levels[3] = {};
  GEN2::ReactorSampler samplers[3] = {};
  bool cached = false;
};

// A 440 Hz sine of amplitude 0.5 on the left, a 3 kHz one on the right.
testhost::LayerSource SoundLayer(int channels = 2);
// A layer with pictures and no sound: every checkout comes back without samples.
testhost::LayerSource SilentLayer();

class ReactorOutputTest : public ReactorHostTest {
 protected:
  // A mixed-target filter on After Effects 13.2, set up, its sound layer bound and the
  // reactor on with slot A on the slider.
  struct Hosted {
    explicit Hosted(testhost::LayerSource layer = SoundLayer());
    HostedReactor reactor;
    void Popup(uint32_t id, int item);  // 0-based item
    void Slider(uint32_t id, double value);
    void Checkbox(uint32_t id, bool on);
    void Point(uint32_t id, double x, double y);  // fractions of the layer
    std::vector<testhost::LayerAudioRequest> Requests() const;
    // Makes the effect's own layer the built-in test picture of this size.
    void UsePicture(int32_t width, int32_t height);
    int32_t width = 8, height = 8;
  };

  // One legacy render at time (host units, scale 2400) running the key-frame road; `before`
  // runs on the filter first (it may write key-frame values), `after` once the road is done.
  static OutputRun Run(Hosted& hosted, int32_t time = 2400,
                       const std::function<void(ReactorTestFilter&)>& before = {},
                       const std::function<void(ReactorTestFilter&)>& after = {});
};

}  // namespace reactortest

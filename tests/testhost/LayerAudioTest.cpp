// Layer sound as the host hands it out: the scripted signal of a bound layer in float samples
// at the asked rate, one or two interleaved channels, silence before the layer's start, and
// checkouts counted with the parameter checkouts.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "HostFixture.h"
#include "testhost/LayerSource.h"
#include "testhost/ParamStore.h"

namespace testhost_test {
namespace {

using testhost::Problem;

// Checks layer sound by having a scripted module call the host's audio callbacks during an ABOUT
// command. FetchOnce does one full round of checkout, data read and checkin, and copies the
// samples out for the test to compare. Ramp makes each sample equal its own time, so a wrong
// offset, rate or channel order shows up as a wrong number. The misuse test installs its own
// handler instead, because it needs calls that are refused or left unbalanced.
constexpr PF_UFixed kRate = PF_UFixed(44100u << 16);

// Left: the time in seconds; right: minus the time.
testhost::LayerSource Ramp(int channels)
{
    testhost::LayerSource layer = testhost::SolidLayer(4, 4, {1, 1, 1, 1});
    layer.mAudioChannels = channels;
    layer.mAudio = [](double t, int channel) { return float(channel == 0 ? t : -t); };
    return layer;
}

struct Fetched {
    PF_Err checkout = PF_Err_NONE;
    std::vector<float> samples;
    int32_t count = 0;
};

// Times are in ticks of 1/2400 s: start 2400 is 1 s and duration 240 is 0.1 s. The layer is always
// the one bound to parameter 1, so a test binds it before calling this.
Fetched FetchOnce(HostFixture& fixture, int32_t start, int32_t duration, int32_t channels)
{
    Fetched fetched;
    // The handler holds references to this call's locals, so it is good only until FetchOnce
    // returns; each call installs a fresh one before it sends ABOUT.
    fixture.mModule.On(PF_Cmd_ABOUT, [&](Call& c) -> PF_Err {
        PF_LayerAudio audio = nullptr;
        // The rate is 16.16 fixed point. 44100 << 16 is 2890137600, above the signed 32-bit limit,
        // which is why kRate is built from an unsigned literal.
        fetched.checkout = c.mIn->inter.checkout_layer_audio(c.mIn->effect_ref, 1, start, duration, 2400, kRate,
                                                             4, channels, PF_SIGNED_FLOAT, &audio);
        // Without a handle there is nothing to read or check in; count stays 0 and the error is
        // kept in fetched.checkout.
        if (audio == nullptr) {
            return PF_Err_NONE;
        }
        PF_SndSamplePtr data = nullptr;
        EXPECT_EQ(c.mIn->inter.get_audio_data(c.mIn->effect_ref, audio, &data, &fetched.count, nullptr, nullptr,
                                              nullptr, nullptr),
                  PF_Err_NONE);
        const float* values = static_cast<const float*>(data);
        if (values != nullptr) {
            // count is the number of floats over all channels, not of frames. The samples are
            // copied here because the handle is given back on the next step.
            fetched.samples.assign(values, values + fetched.count);
        }
        return c.mIn->inter.checkin_layer_audio(c.mIn->effect_ref, audio);
    });
    testhost::Dispatcher(*fixture.mEffect).About();
    return fetched;
}

TEST(LayerAudio, ASpanOfTheScriptedSignalInOneOrTwoChannels)
{
    HostFixture fixture;
    fixture.Declare({LayerParam("Sound")});
    fixture.mEffect->Params().BindLayer(1, std::make_shared<testhost::LayerSource>(Ramp(2)));
    const Fetched stereo = FetchOnce(fixture, 2400, 240, 2);  // 1 s, 0.1 s long
    // 240 / 2400 s at 44100 Hz is 4410 frames, and two interleaved channels double that to 8820
    // floats.
    ASSERT_EQ(stereo.count, 2 * 4410);
    EXPECT_FLOAT_EQ(stereo.samples[0], 1.0f);
    EXPECT_FLOAT_EQ(stereo.samples[1], -1.0f);
    // Index 2 * 441 is the left sample of frame 441, which lies 441 / 44100 = 0.01 s after the
    // start, so 1.01 is expected.
    EXPECT_FLOAT_EQ(stereo.samples[2 * 441], float(1.0 + 441.0 / 44100.0));
    const Fetched mono = FetchOnce(fixture, 2400, 240, 1);  // the two channels' mean
    ASSERT_EQ(mono.count, 4410);
    // The channels hold t and -t, so their mean is 0 at every frame.
    EXPECT_FLOAT_EQ(mono.samples[100], 0.0f);
    const Fetched early = FetchOnce(fixture, -2400, 4800, 1);  // silent before time 0
    // 4800 ticks are 2 s, from -1 s to 1 s, and the part before the start still counts: 2 * 44100
    // = 88200 samples.
    ASSERT_EQ(early.count, 88200);
    EXPECT_EQ(early.samples[0], 0.0f);
    EXPECT_EQ(fixture.mEffect->Audio().Requests().size(), 3u);
    EXPECT_EQ(fixture.mEffect->Audio().Outstanding(), 0u);
    EXPECT_EQ(fixture.mHost.Problems().Total(), 0u) << fixture.mHost.Problems().Describe();
    const testhost::CommandRecord about = fixture.mHost.Log().Commands().back();
    // The record covers one command, so it shows the last fetch alone, while Requests above adds
    // up all three.
    EXPECT_EQ(about.mCounts.mCheckouts, 1);
    EXPECT_EQ(about.mCounts.mCheckins, 1);
}

TEST(LayerAudio, ALayerWithoutSoundGivesAnEmptyHandleThatStillNeedsItsCheckin)
{
    HostFixture fixture;
    fixture.Declare({LayerParam("Sound")});
    fixture.mEffect->Params().BindLayer(1, std::make_shared<testhost::LayerSource>(
                                               testhost::SolidLayer(4, 4, {1, 1, 1, 1})));
    const Fetched none = FetchOnce(fixture, 0, 240, 1);
    EXPECT_EQ(none.checkout, PF_Err_NONE);
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(fixture.mHost.Problems().Total(), 0u) << fixture.mHost.Problems().Describe();
}

TEST(LayerAudio, MisuseIsRefusedAndReported)
{
    HostFixture fixture;
    fixture.Declare({LayerParam("Sound")});
    fixture.mEffect->Params().BindLayer(1, std::make_shared<testhost::LayerSource>(Ramp(1)));
    fixture.mModule.On(PF_Cmd_ABOUT, [](Call& c) -> PF_Err {
        PF_LayerAudio audio = nullptr;
        // 16-bit integer samples are not offered; a span over ten minutes is too long.
        EXPECT_NE(c.mIn->inter.checkout_layer_audio(c.mIn->effect_ref, 1, 0, 240, 2400, kRate, 2, 1, 0, &audio),
                  PF_Err_NONE);
        // 601 s is the first whole second past the limit of 600.
        EXPECT_EQ(c.mIn->inter.checkout_layer_audio(c.mIn->effect_ref, 1, 0, 2400 * 601, 2400, kRate, 4, 1,
                                                    PF_SIGNED_FLOAT, &audio),
                  PF_Err_OUT_OF_MEMORY);
        EXPECT_EQ(audio, nullptr);
        // The address of a local variable stands for a handle the host never gave out.
        PF_LayerAudio foreign = reinterpret_cast<PF_LayerAudio>(&audio);
        EXPECT_NE(c.mIn->inter.checkin_layer_audio(c.mIn->effect_ref, foreign), PF_Err_NONE);
        // Checked out and never checked in.
        c.mIn->inter.checkout_layer_audio(c.mIn->effect_ref, 1, 0, 240, 2400, kRate, 4, 1, PF_SIGNED_FLOAT, &audio);
        return PF_Err_NONE;
    });
    testhost::Dispatcher(*fixture.mEffect).About();
    // Two checkouts were refused above, but just one report of this kind is expected.
    EXPECT_EQ(fixture.mHost.Problems().Count(Problem::BadCallbackArgument), 1u);
    EXPECT_EQ(fixture.mHost.Problems().Count(Problem::BadCheckin), 1u);
    EXPECT_EQ(fixture.mHost.Problems().Count(Problem::UnbalancedCheckout), 1u);
}

}  // namespace
}  // namespace testhost_test

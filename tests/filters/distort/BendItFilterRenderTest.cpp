// "KRV Bend It" rendered through the host: "Bend" 0 keeps the strip straight and clears the
// rest, a tracker on "Start" moves the strip, the Beat Reactor drives "Bend" or leaves its
// file warning as the frame, and sixteen workers give the image of one.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "DistortHostRender.h"
#include "DistortReference.h"
#include "WorldLayer.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/bendit/BendItFilter.h"
#include "platform/files/FileDescriptor.h"
#include "reactor/ExternalFileManagerBase.h"
#include "reactor/ReactorParamIds.h"
#include "reactor/SupportsAudioReactor.h"
#include "tracker/AEMotionTrackerFilter.h"

namespace {

using namespace BendItFilterNS;
using distorttest::Largest;
using distorttest::Rendered;
using distorttest::RenderFilter;
using distorttest::Setter;

[[maybe_unused]] const size_t kLinked = sParamArray().size();

class BendItRender : public filtertest::FilterHostTest {};

constexpr int kW = 64, kH = 48;

// The strip from the centre to the right edge is 32 long and 2 x 32 / pi = 20.4 wide: rows 14
// to 34 lie inside it. Nearly straight, behind the start unwarped, each of those rows is the
// source's and every other row stays cleared.
TEST_F(BendItRender, BendZeroKeepsTheStripStraightAndClearsTheRest) {
  const PixWorld source = distorttest::Checkered(kW, kH);
  const std::vector<Pix> in = distorttest::PixelsOf(source);
  const Rendered r = RenderFilter(kFilterID, distorttest::LayerOf(source), [](filtertest::HostedFilter& h) {
    h.effect.Settings().mQuality = PF_Quality_LO;
    h.SetSlider(kBendID, 0.0);
    h.SetPopup(kRenderPrestartID, kPrestartStatic);
    h.SetPopup(kDistortID, kDistortLegal);
  });
  ASSERT_EQ(r.err, 0);
  ASSERT_EQ(r.pixels.size(), in.size());
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const size_t i = size_t(y * kW + x);
      const Pix& have = r.pixels[i];
      const Pix want = y >= 14 && y <= 34 ? in[i] : Pix::Transparent;
      ASSERT_TRUE(have.alpha == want.alpha && have.red == want.red && have.green == want.green &&
                  have.blue == want.blue)
          << "pixel (" << x << ", " << y << ")";
    }
}

// Without a track the tracker's point is its own control's: the render is the one with "Start"
// placed there.
TEST_F(BendItRender, TheTrackerAppliedToStartMovesTheStrip) {
  constexpr uint32_t kTrackerPointID = 0x400002;
  constexpr int kApplyStart = 1;  // "None|Start|End"
  auto render = [](bool tracked, double x, double y) {
    return RenderFilter(kFilterID, distorttest::Picture(kW, kH), [&](filtertest::HostedFilter& h) {
      h.SetSlider(kBendID, 60.0);
      h.effect.Params().SetPoint(h.IndexOf(kTrackerPointID), 20.0, 30.0);
      h.effect.Params().SetPoint(h.IndexOf(kStartID), x, y);
      if (tracked) {
        h.SetPopup(AEMotionTrackerFilter::kApplyID, kApplyStart);
        ASSERT_EQ(h.dispatcher.UserChangedParam(h.IndexOf(AEMotionTrackerFilter::kApplyID)), 0);
      }
    });
  };
  const Rendered tracked = render(true, 32.0, 24.0);
  ASSERT_EQ(tracked.err, 0);
  EXPECT_LE(Largest(tracked.pixels, render(false, 20.0, 30.0).pixels), BuildTraits::kIsInteger ? 0.0 : 1e-6);
  EXPECT_GT(Largest(tracked.pixels, render(false, 32.0, 24.0).pixels), 0.02);
}

// Silence for the first half second, then a loud tone.
testhost::LayerSource SoundLayer() {
  testhost::LayerSource layer = testhost::SolidLayer(8, 8, {1, 1, 1, 1});
  layer.mAudio = [](double t, int) { return t < 0.5 ? 0.0f : float(0.8 * std::sin(2.0 * std::numbers::pi * 440.0 * t)); };
  return layer;
}

// With the reactor's one slot on "Bend" the loud second curls the strip that "Bend" 0 keeps
// straight; in the silence it stays as without the reactor.
TEST_F(BendItRender, TheBeatReactorDrivesBend) {
  constexpr int32_t kSecond = 2400;
  auto render = [](bool reactor, int32_t time) {
    return RenderFilter(kFilterID, distorttest::Picture(kW, kH), [&](filtertest::HostedFilter& h) {
      h.effect.Params().BindLayer(h.IndexOf(GEN2::kBRHostSoundLayer), std::make_shared<testhost::LayerSource>(SoundLayer()));
      h.SetSlider(kBendID, 0.0);
      h.SetCheckbox(GEN2::kBREnable, reactor);
      h.SetPopup(GEN2::kBRApplyParameter, 1);  // "Bend"
      h.SetPopup(GEN2::kBRShowGraph, 1);       // no graph
      h.dispatcher.SetTime(time);
    });
  };
  const Rendered still = render(false, kSecond);
  const Rendered quiet = render(true, 0);
  const Rendered loud = render(true, kSecond);
  ASSERT_EQ(loud.err, 0);
  EXPECT_TRUE(distorttest::Same(quiet.pixels, still.pixels));
  EXPECT_GT(Largest(loud.pixels, still.pixels), 0.05);
}

// The host is asked once, before anything is drawn: a stop there leaves the cleared output.
TEST_F(BendItRender, AStopBeforeRenderingAnswers517) {
  for (bool stop : {false, true}) {
    SCOPED_TRACE(stop);
    filtertest::HostedFilter hosted(kFilterID);
    hosted.BindSource(distorttest::Picture(kW, kH));
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    if (stop) hosted.host.Abort().AtCall(1);
    testhost::OwnedWorld out;
    EXPECT_EQ(hosted.Render(out), stop ? PF_Interrupt_CANCEL : PF_Err_NONE);
    const PF_LayerDef& w = out.World();
    bool drawn = false;
    for (int y = 0; y < w.height; ++y) {
      const Pix* row = reinterpret_cast<const Pix*>(static_cast<const char*>(w.data) + ptrdiff_t(y) * w.rowbytes);
      for (int x = 0; x < w.width; ++x) drawn = drawn || row[x].alpha != 0;
    }
    EXPECT_EQ(drawn, !stop);
    hosted.host.Abort().Never();
    out.Release();
    hosted.Finish();
  }
}

// On a host without layer audio, a sound file that is missing: the warning alone, and 0.
TEST_F(BendItRender, AnAudioFileThatCannotBeLoadedLeavesItsWarningAsTheFrame) {
  const Rendered got = RenderFilter(
      kFilterID, distorttest::Picture(kW, kH),
      [](filtertest::HostedFilter& h) {
        h.SetSlider(kBendID, 50.0);
        h.SetCheckbox(GEN2::kBREnable, true);
        h.SetPopup(GEN2::kBRApplyParameter, 1);
      },
      testhost::HostProfile::Premiere(8, 0));
  EXPECT_EQ(got.err, 0);
  PixWorld warning(kW, kH);
  const FileDescriptor none("");
  ExternalFileManagerBase::DrawFileWarning(kQTWarningNoFile, &none, warning);
  EXPECT_TRUE(distorttest::Same(got.pixels, distorttest::PixelsOf(warning)));
}

TEST_F(BendItRender, SixteenWorkersGiveTheImageOfOne) {
  for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI})
    for (double bend : {50.0, -100.0})
      for (int prestart : {kPrestartNone, kPrestartStatic, kPrestartBend, kPrestartMirror}) {
        SCOPED_TRACE(testing::Message() << "Bend " << bend << " prestart " << prestart << " quality " << quality);
        distorttest::ExpectSameOnOneAndSixteenWorkers([&] {
          return RenderFilter(kFilterID, distorttest::Picture(131, 97), [&](filtertest::HostedFilter& h) {
            h.effect.Settings().mQuality = quality;
            h.SetSlider(kBendID, bend);
            h.SetPopup(kRenderPrestartID, prestart);
            h.effect.Params().SetPoint(h.IndexOf(kStartID), 40.0, 60.0);
          });
        });
      }
}

}  // namespace

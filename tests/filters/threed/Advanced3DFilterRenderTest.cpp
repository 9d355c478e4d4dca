// "KRV Advanced 3D" rendered through the test host: the face test with "Render" and the back
// face (a layer of another size checked out at the source's, or the source), "Alternate
// Rotation" as the inverse turn, when motion blur samples and how many, the workers, and bad
// values on small and empty layers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>

#include "filters/FilterHostFixture.h"
#include "filters/distort/DistortHostRender.h"
#include "filters/threed/advanced3d/Advanced3DFilter.h"

namespace {

using namespace Advanced3DFilterNS;
using distorttest::Rendered;
using distorttest::Setter;
using filtertest::HostedFilter;

class Advanced3DRender : public filtertest::FilterHostTest {};

constexpr int kW = 48, kH = 36;

Rendered RenderCard(const Setter& set, PF_Quality quality = PF_Quality_HI, int w = kW, int h = kH) {
  return distorttest::RenderFilter(uint32_t(kFilterID), distorttest::Picture(w, h), [&](HostedFilter& hosted) {
    hosted.effect.Settings().mQuality = quality;
    if (set) set(hosted);
  });
}

bool Empty(const Rendered& r) {
  for (const Pix& p : r.pixels)
    if (p.alpha != 0) return false;
  return true;
}

TEST_F(Advanced3DRender, TheFaceTestFollowsRender) {
  auto turned = [](double yRot, int render) {
    return [=](HostedFilter& hosted) {
      hosted.SetSlider(kYRotID, yRot);
      hosted.SetPopup(kRenderID, render);
    };
  };
  // The back turned toward the eye: nothing with "Front", the source's back otherwise.
  EXPECT_TRUE(Empty(RenderCard(turned(180, kFront))));
  const Rendered full = RenderCard(turned(180, kFull)), back = RenderCard(turned(180, kBack));
  ASSERT_EQ(full.err, 0);
  EXPECT_FALSE(Empty(full));
  EXPECT_TRUE(distorttest::Same(full.pixels, back.pixels));
  // The front toward the eye: nothing with "Back".
  EXPECT_TRUE(Empty(RenderCard(turned(20, kBack))));
  EXPECT_TRUE(distorttest::Same(RenderCard(turned(20, kFront)).pixels, RenderCard(turned(20, kFull)).pixels));
}

TEST_F(Advanced3DRender, TheBackFaceShowsItsLayerAtTheSourcesSize) {
  const PF_PixelFloat colour{1.0f, 0.25f, 0.5f, 0.75f};
  for (auto [w, h] : {std::pair{kW, kH}, std::pair{13, 70}}) {
    const Rendered r = RenderCard(
        [&](HostedFilter& hosted) {
          hosted.SetSlider(kYRotID, 180);
          hosted.SetSlider(kSpecularID, 0);
          hosted.effect.Params().BindLayer(hosted.IndexOf(kBackFaceID),
                                           std::make_shared<testhost::LayerSource>(testhost::SolidLayer(w, h, colour)));
        },
        PF_Quality_LO);
    ASSERT_EQ(r.err, 0);
    // The card, mirrored, covers all but the first column: the back's colour there.
    for (int y = 0; y < r.height; ++y)
      for (int x = 1; x < r.width; ++x) {
        const Pix& p = r.pixels[size_t(y * r.width + x)];
        ASSERT_EQ(p.alpha, Pix::White.alpha) << w << "x" << h << " at " << x << ", " << y;
        if constexpr (!BuildTraits::kIsInteger) ASSERT_EQ(p.green, 0.5f);
      }
  }
}

TEST_F(Advanced3DRender, AlternateRotationTurnsTheInverseWay) {
  const Rendered alternate = RenderCard([](HostedFilter& hosted) {
    hosted.SetSlider(kYRotID, 30);
    hosted.SetCheckbox(kAlternateRotationID, true);
  });
  const Rendered opposite = RenderCard([](HostedFilter& hosted) { hosted.SetSlider(kYRotID, -30); });
  ASSERT_EQ(alternate.err, 0);
  EXPECT_TRUE(distorttest::Same(alternate.pixels, opposite.pixels));
  const Rendered plain = RenderCard([](HostedFilter& hosted) { hosted.SetSlider(kYRotID, 30); });
  EXPECT_FALSE(distorttest::Same(alternate.pixels, plain.pixels));
}

// A key from 0 at time 0 to `value` one frame later.
void Animate(HostedFilter& hosted, uint32_t id, double value) {
  hosted.effect.Params().SetFixed(hosted.IndexOf(id), 0.0, 0);
  hosted.effect.Params().SetFixed(hosted.IndexOf(id), value, 100);
}

TEST_F(Advanced3DRender, MotionBlurSamplesOnlyWhenThePoseMoves) {
  auto blur = [](int mode, uint32_t animated, PF_Quality quality = PF_Quality_HI, int level = 2) {
    return RenderCard(
        [=](HostedFilter& hosted) {
          hosted.SetSlider(kDiffuseID, 0.5);
          Animate(hosted, animated, 40);
          hosted.SetPopup(kMotionBlurID, mode);
          hosted.SetPopup(kMotionBlurQualityID, level);
        },
        quality);
  };
  const Rendered off = blur(kBlurOff, kYRotID);
  const Rendered on = blur(kBlurOn, kYRotID);
  EXPECT_FALSE(distorttest::Same(off.pixels, on.pixels));
  // Only the light moves: one sample.
  EXPECT_TRUE(distorttest::Same(blur(kBlurOff, kLightDirectionID).pixels, blur(kBlurOn, kLightDirectionID).pixels));
  // The host's settings with a shutter angle of 0: one sample.
  const Rendered closed = RenderCard([](HostedFilter& hosted) {
    hosted.SetSlider(kDiffuseID, 0.5);
    Animate(hosted, kYRotID, 40);
    hosted.SetPopup(kMotionBlurID, kBlurHost);
    hosted.effect.Settings().mShutterAngle = 0;
  });
  EXPECT_TRUE(distorttest::Same(closed.pixels, off.pixels));
  // The host's half-turn shutter spreads the samples as "On" at 180 degrees does.
  const Rendered host = RenderCard([](HostedFilter& hosted) {
    hosted.SetSlider(kDiffuseID, 0.5);
    Animate(hosted, kYRotID, 40);
    hosted.SetPopup(kMotionBlurID, kBlurHost);
    hosted.SetPopup(kMotionBlurQualityID, 2);
    hosted.effect.Settings().mShutterAngle = PF_FIXED_ONE / 2;
  });
  EXPECT_TRUE(distorttest::Same(host.pixels, on.pixels));
  // Draft takes four samples whatever the quality asks.
  EXPECT_TRUE(distorttest::Same(blur(kBlurOn, kYRotID, PF_Quality_LO, 3).pixels,
                                blur(kBlurOn, kYRotID, PF_Quality_LO, 0).pixels));
  EXPECT_FALSE(distorttest::Same(blur(kBlurOn, kYRotID, PF_Quality_HI, 3).pixels,
                                 blur(kBlurOn, kYRotID, PF_Quality_HI, 0).pixels));
}

// A card turned a quarter about Y or X lies in a plane through the eye: it covers no pixel,
// on an even layer (whose centre column and row hold rays along the plane) too, with a lens
// wide enough to bring the eye's hits inside the layer, and with motion-blur samples.
TEST_F(Advanced3DRender, ACardSeenEdgeOnLeavesTheOutputTransparent) {
  struct Turn {
    uint32_t id;
    double degrees;
  };
  const Turn turns[] = {{kYRotID, 90}, {kYRotID, -90}, {kXRotID, 90}, {kXRotID, 270}};
  for (const Turn& turn : turns)
    for (double lens : {45.0, 120.0})
      for (bool blurred : {false, true})
        for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI}) {
          SCOPED_TRACE(testing::Message() << (turn.id == kYRotID ? "Y Rot " : "X Rot ") << turn.degrees << " lens "
                                          << lens << (blurred ? " blurred" : "") << " quality " << quality);
          const Rendered r = RenderCard(
              [&](HostedFilter& hosted) {
                hosted.SetSlider(turn.id, turn.degrees);
                hosted.SetSlider(kLensAngleID, lens);
                if (blurred) {
                  Animate(hosted, kPositionZID, 0.5);
                  hosted.SetPopup(kMotionBlurID, kBlurOn);
                }
              },
              quality);
          ASSERT_EQ(r.err, 0);
          int covered = 0;
          for (const Pix& p : r.pixels) covered += p.alpha != 0 || p.red != 0 || p.green != 0 || p.blue != 0;
          EXPECT_EQ(covered, 0);
        }
  // Short of the quarter turn the card still shows as a sliver.
  for (uint32_t id : {kYRotID, kXRotID})
    EXPECT_FALSE(Empty(RenderCard([&](HostedFilter& hosted) { hosted.SetSlider(id, 80); })));
}

TEST_F(Advanced3DRender, OneAndSixteenWorkersGiveTheSamePixels) {
  for (int mode : {kBlurOff, kBlurOn})
    distorttest::ExpectSameOnOneAndSixteenWorkers([&] {
      return RenderCard(
          [&](HostedFilter& hosted) {
            hosted.SetSlider(kXRotID, 25);
            hosted.SetSlider(kDiffuseID, 0.7);
            Animate(hosted, kYRotID, 30);
            hosted.SetPopup(kMotionBlurID, mode);
          },
          PF_Quality_HI, 97, 61);
    });
}

TEST_F(Advanced3DRender, BadValuesRenderDefinedPixels) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    Setter set;
  };
  const Case cases[] = {
      {"edge-on", [](HostedFilter& h) { h.SetSlider(kYRotID, 90); }},
      {"nearly edge-on", [](HostedFilter& h) { h.SetSlider(kXRotID, 89.999); }},
      {"lens 0", [](HostedFilter& h) { h.SetSlider(kLensAngleID, 0); }},
      {"lens 179", [](HostedFilter& h) {
         h.SetSlider(kLensAngleID, 179);
         h.SetSlider(kYRotID, 60);
       }},
      {"far", [](HostedFilter& h) {
         h.SetSlider(kPositionXID, 10000);
         h.SetSlider(kPositionYID, -10000);
         h.SetSlider(kPositionZID, -10000);
       }},
      {"behind", [](HostedFilter& h) { h.SetSlider(kPositionZID, -10000); }},
      {"near", [](HostedFilter& h) {
         h.SetSlider(kAnchorPointZID, 10000);
         h.SetSlider(kXRotID, 45);
       }},
      {"not numbers", [=](HostedFilter& h) {
         for (uint32_t id : {kXRotID, kPositionXID, kLensAngleID, kRoughnessID, kLightDepthID, kShutterAngleID})
           h.SetSlider(id, nan);
       }},
      {"blurred not numbers", [=](HostedFilter& h) {
         Animate(h, kYRotID, 40);
         h.SetPopup(kMotionBlurID, kBlurOn);
         h.SetSlider(kShutterAngleID, nan);
         h.SetSlider(kRoughnessID, nan);
       }},
  };
  for (const Case& c : cases)
    for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI})
      for (auto [w, h] : {std::pair{kW, kH}, std::pair{1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.name << " quality " << quality << " " << w << "x" << h);
        distorttest::ExpectDefinedPixels(RenderCard(c.set, quality, w, h));
      }
}

}  // namespace

namespace {

// The host times the controls are read at: the motion test's next frame and the samples, at
// best quality with "Good" (8 samples) and "Shutter Angle" 180 from time 0 with time step 100.
TEST_F(Advanced3DRender, SamplesReadThePoseAtTheShutterTimes) {
  std::set<int32_t> times;
  const Rendered r = RenderCard([&](HostedFilter& hosted) {
    Animate(hosted, kYRotID, 40);
    hosted.SetPopup(kMotionBlurID, kBlurOn);
    hosted.SetPopup(kMotionBlurQualityID, 1);
    hosted.host.SetCheckoutHook([&](testhost::Effect&, PF_ParamIndex, int32_t time) { times.insert(time); });
  });
  ASSERT_EQ(r.err, 0);
  EXPECT_EQ(times, (std::set<int32_t>{0, 6, 12, 18, 25, 31, 37, 43, 100}));
}

// A back-face layer the host cannot give: its error is the render's, and everything checked
// out is given back.
TEST_F(Advanced3DRender, ARefusedBackFaceReturnsItsError) {
  bool refused = false;
  for (int successes = 0; successes < 4 && !refused; ++successes) {
    const Rendered r = RenderCard([&](HostedFilter& hosted) {
      hosted.SetSlider(kYRotID, 180);
      hosted.effect.Params().BindLayer(hosted.IndexOf(kBackFaceID), std::make_shared<testhost::LayerSource>(
                                                                        testhost::SolidLayer(9, 9, {1, 1, 0, 0})));
      hosted.host.Worlds().FailAllocationAfter(successes);
    });
    if (r.err == 0) continue;
    EXPECT_EQ(r.err, PF_Err_OUT_OF_MEMORY);
    refused = true;
  }
  EXPECT_TRUE(refused);
}

}  // namespace

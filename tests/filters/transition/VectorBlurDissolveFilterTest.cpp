// "KRV Vector Blur Dissolve" through the test host: its descriptions, EZ list and supervision,
// the length and angle each blur step is handed, the vector map it reads, strength 0 and the
// mix with the original keeping the input, damaged values and the worker count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "DissolvePixels.h"
#include "DissolveRender.h"
#include "FilterStepProbe.h"
#include "compat/Multiprocessing.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/vectorblur/VectorBlurParams.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/vectorblurdissolve/VectorBlurDissolveFilter.h"
#include "params/BaseKeyFrame.h"
#include "shell/registry/AERegistry.h"

using namespace transitionparams;
using namespace VectorBlurFilterNS;
using namespace VectorBlurDissolveFilterNS;

namespace {

using filtertest::HostedFilter;
using Setting = dissolvetest::Setting;
using dissolvetest::Worst;
using dissolvetest::SetDamagedPopup;
using Picture = colortest::Picture;
using dissolvetest::A;
using dissolvetest::B;
using dissolvetest::G;
using dissolvetest::MakePix;
using dissolvetest::PctDone;
using dissolvetest::R;
using dissolvetest::StepRecords;

constexpr int32_t kDissolveID = VectorBlurDissolveFilterNS::kFilterID;
constexpr uint32_t kAccelerationID = 0x71010C, kMixOrigID = 0x74, kChooserID = 0x610021, kShapeID = 0x610004;
// Entries of the filter image popup in the zero-based numbering the tests pass to SetPopup. After
// Effects itself counts popup entries from 1, which is how the declared default of 1 below is to
// be read.
enum FilterImage { kDissolve = 0, kSourceLayer = 1, kRevealLayer = 2, kSourceAndReveal = 3, kOff = 4 };

// One record per RunBlur call, in call order. With kSourceAndReveal a render leaves two, the
// outgoing layer's first and the reveal's second.
struct BlurCall {
  float length, angle;
  bool ownMap;     // the step's input was its own vector map
  // Held by value, so a test can look at it after the render has ended, whatever has become of the
  // map's world by then.
  Pix mapCorner;   // the map's first pixel
};
// The registry builds the probed filter out of the tests' reach, so the calls go to this one list
// for the whole process. It outlives each render and has to be cleared before a count is taken.
std::vector<BlurCall>& BlurCalls() {
  static std::vector<BlurCall> calls;
  return calls;
}

// Stands in for the real filter: it notes what each blur step is handed, then lets the real blur
// run, so the rendered pixels stay those of VectorBlurDissolveFilter.
class Probed : public dissolvetest::StepProbe<VectorBlurDissolveFilter> {
 protected:
  void RunBlur(BaseKeyFrame& keyFrame, const PixWorld& input, const PixWorld& output,
               VectorBlurParams& params) override {
    // Read before the blur runs, so these are the values as handed over. The map counts as the
    // step's own by address, not by content: an equal picture in another world gives false. The
    // map must be set and hold at least one pixel, since its first one is read here.
    BlurCalls().push_back({keyFrame.GetParamValue(kBlurLengthID).Float(),
                           keyFrame.GetParamValue(kAngularOffsetID).Float(), params.mMapSource == &input,
                           params.mMapSource->Line(0).pixels[0]});
    VectorBlurDissolveFilter::RunBlur(keyFrame, input, output, params);
  }
};

class VectorBlurDissolve : public filtertest::FilterHostTest {
 protected:
  // The probe is registered under the dissolve's id after Init, so a render that asks for
  // kDissolveID builds a Probed and fills the lists cleared here.
  void SetUp() override {
    FilterHostTest::SetUp();
    sAEFilterMgr()->Init();
    AERegistry::RegisterFilter(kDissolveID, &TAEFilterRegistrar<Probed>::CreateFilter, nullptr);
    StepRecords().clear();
    BlurCalls().clear();
  }
  // Runs even when an ASSERT leaves a test early, so a worker count forced by one test does not
  // reach the next.
  void TearDown() override {
    MPSetProcessorsForTesting(0);
    FilterHostTest::TearDown();
  }
};

// An opaque picture with detail both ways, so a blur in either direction has something to change.
// Red waves along x and blue along y; green steps through 0 to 1 in elevenths of a cycle, so (1,
// 0) gives 0.3 and (2, 1) gives 0. The phase moves red and blue and leaves green alone.
Picture Detail(int w, int h, double phase = 0) {
  return colortest::MakePicture(w, h, [=](int x, int y) {
    return MakePix(1, 0.5 + 0.5 * std::sin(0.6 * x + phase), double((x * 3 + y * 5) % 11) / 10,
                   0.5 + 0.5 * std::cos(0.4 * y + phase));
  });
}
// Every pixel is alike, so resizing should leave the colour as it was; v is the red value and has
// to lie in 0 to 1.
Picture Uniform(int w, int h, double v) {
  return colortest::MakePicture(w, h, [=](int, int) { return MakePix(1, v, 1 - v, 0.5); });
}

dissolvetest::Rendered Render(const Picture& source, const Picture* reveal, const Setting& set) {
  return dissolvetest::RenderTransition(kDissolveID, source, reveal, set);
}

void BindMap(HostedFilter& h, const Picture& map) {
  h.effect.Params().BindLayer(h.IndexOf(kVectorMapLayerID), std::make_shared<testhost::LayerSource>(colortest::LayerOf(map)));
}



TEST_F(VectorBlurDissolve, DescriptionsAndTheEasyModeList) {
  HostedFilter hosted{uint32_t(kDissolveID)};
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  struct Slider {
    uint32_t id;
    double min, max, smin, smax, dephault;
  };
  // The valid range bounds what can be typed and the slider range what the slider spans: the
  // acceleration takes 1 to 10000 but slides over 25 to 400.
  const Slider sliders[] = {
      {kEaseInID, -100, 100, -100, 100, 20},  {kEaseOutID, -100, 100, -100, 100, 20},
      {kFilterDelayID, -100, 100, -100, 100, 0}, {kAccelerationID, 1, 10000, 25, 400, 100},
      {kTextureID, -100, 100, 0, 10, 1},      {kBlurLengthID, -500, 500, -100, 100, 30},
      {kMapSoftnessID, 0, 1000, 4, 50, 15},   {kMixOrigID, 0, 100, 0, 100, 0},
      {0x840028, 0, 100, 0, 100, 100},
  };
  for (const Slider& s : sliders) {
    SCOPED_TRACE(testing::Message() << std::hex << s.id);
    const PF_ParamDef d = hosted.Declared(s.id);
    // Fixed sliders hold 16.16 numbers, so a maximum of 500 is stored as 32768000. The largest
    // limit here, 10000, becomes 655360000 and still fits in an int.
    EXPECT_EQ(d.u.fd.valid_min, int(s.min * 65536));
    EXPECT_EQ(d.u.fd.valid_max, int(s.max * 65536));
    EXPECT_EQ(d.u.fd.slider_min, int(s.smin * 65536));
    EXPECT_EQ(d.u.fd.slider_max, int(s.smax * 65536));
    EXPECT_EQ(d.u.fd.dephault, int(s.dephault * 65536));
  }
  EXPECT_EQ(hosted.Declared(kMapSoftnessID).u.fd.precision, 2);
  // Declared popup defaults count from 1, so 5 is the fifth entry, which is type 4 in the
  // zero-based loop of the supervision test.
  EXPECT_EQ(hosted.Declared(kVectorTypeID).u.pd.dephault, 5);  // "Direction Fading"
  EXPECT_EQ(hosted.Declared(kBaseMapOnID).u.pd.dephault, 5);   // "Luminance"
  EXPECT_EQ(hosted.Declared(kFilterImageID).u.pd.dephault, 1);
  EXPECT_EQ(hosted.Declared(kIgnoreEdgePixelsID).u.bd.dephault, 1);
  EXPECT_EQ(hosted.Declared(kReverseBlurID).u.bd.dephault, 0);
  EXPECT_EQ(hosted.Declared(kReverseAngleID).u.bd.dephault, 0);
  // In After Effects a layer default of -1 means the effect's own layer and 0 means none, so the
  // reveal starts as the layer itself and the map starts empty.
  EXPECT_EQ(hosted.Declared(kLayerToRevealID).u.ld.dephault, -1);
  EXPECT_EQ(hosted.Declared(kVectorMapLayerID).u.ld.dephault, 0);  // no layer default for the host
  hosted.Finish();

  sAEFilterMgr()->Init();
  std::unique_ptr<FilterShell> filter(AERegistry::BuildFilter(kDissolveID, false));
  ASSERT_NE(filter, nullptr);
  // The order matters, as the list is compared index by index. The closing -1 is compared too, so
  // a control added at the end fails the test.
  const int32_t want[] = {0x710038, 0x710039, 0x7100B0, 0x7100AB, 0x7100AC, 0x7100AD, 0x7100AE, 0x7100AF, 0x7100B1,
                          0x71003F, 0x7100BA, 0x7100BB, 0x7100BF, 0x7100C0, 0x7100BC, 0x8F0010, 0x8F0011, 0x8F0015,
                          0x8F000F, 0x8F0012, 0x8F0013, 0x8F0014, 0x74,     0x7100BD, -1};
  for (size_t i = 0; i < std::size(want); ++i) EXPECT_EQ(filter->GetEZModeControls()[i], want[i]) << i;
}

TEST_F(VectorBlurDissolve, TypeAndFilterImageSupervise) {
  HostedFilter hosted{uint32_t(kDissolveID)};
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // All 35 combinations run on one hosted filter, so each state follows another and a control
  // switched off by one pair has to come back on with a later one.
  for (int mode : {kDissolve, kSourceLayer, kRevealLayer, kSourceAndReveal, kOff})
    for (int type = 0; type < 7; ++type) {
      SCOPED_TRACE(testing::Message() << mode << " " << type);
      hosted.SetPopup(kFilterImageID, mode);
      hosted.SetPopup(kVectorTypeID, type);
      // Both popups were set, but the change is reported for the vector type alone; the handler
      // has to bring the controls that depend on the filter image up to date as well.
      EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kVectorTypeID)), 0);
      const bool onReveal = mode == kRevealLayer || mode == kSourceAndReveal;
      // The first three types take no angle: type 2 leaves the control off, type 3 turns it on.
      EXPECT_EQ(hosted.Enabled(kAngularOffsetID), type > 2);
      EXPECT_STREQ(hosted.Declared(kAngularOffsetID).name, "Angular Offset");
      EXPECT_TRUE(hosted.Enabled(kTextureID));
      // One control serves both meanings, so its name has to change back when the type leaves 3
      // and 4.
      EXPECT_STREQ(hosted.Declared(kTextureID).name, type == 3 || type == 4 ? "Increase Texture" : "Decrease Texture");
      EXPECT_EQ(hosted.Enabled(kReverseBlurID), onReveal);
      // Needs a reveal that is blurred and a type that uses the angle: kRevealLayer with type 2
      // enables the reversed blur but not the reversed angle.
      EXPECT_EQ(hosted.Enabled(kReverseAngleID), onReveal && type > 2);
      EXPECT_STREQ(hosted.Declared(kReverseAngleID).name, "Reverse Angle on Reveal");
    }
  hosted.Finish();
}

// The length is the control's, negated on the reveal with "Reverse Blur on Reveal", times the
// strength; the angle turns by 180 on the reveal alone and never reaches the outgoing layer.
TEST_F(VectorBlurDissolve, TheLengthAndAngleOfEachStep) {
  struct Expect {
    float length, angle;
  };
  struct Case {
    const char* what;
    int mode;
    double percent, length;
    bool reverseBlur, reverseAngle;
    std::vector<Expect> calls;
  };
  // The outgoing layer's strength is the percent done and the reveal's is the rest: at 25 with
  // length 30 they get 30 × 0.25 = 7.5 and 30 × 0.75 = 22.5. Reversing a length of -40 gives the
  // reveal +40 × 0.75 = 30 while the source keeps -10. The dissolved picture at 30 % has strength
  // 0.6, hence 50 × 0.6 = 30.
  const std::vector<Case> cases = {
      {"both layers", kSourceAndReveal, 25, 30, false, false, {{7.5f, 30}, {22.5f, 30}}},
      {"reversed blur", kSourceAndReveal, 25, -40, true, false, {{-10, 30}, {30, 30}}},
      {"reversed angle", kSourceAndReveal, 60, 30, false, true, {{18, 30}, {12, 210}}},
      {"the reveal alone", kRevealLayer, 40, 50, true, true, {{-30, 210}}},
      {"the source alone keeps both", kSourceLayer, 40, 50, true, true, {{20, 30}}},
      {"the dissolved picture keeps both", kDissolve, 30, 50, true, true, {{30, 30}}},
  };
  const Picture source = Detail(12, 8), reveal = Detail(12, 8, 1.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one test and so one list; without this the count below would include the
    // calls of earlier cases.
    BlurCalls().clear();
    const auto r = Render(source, &reveal, [&](HostedFilter& h) {
      PctDone(h, c.percent);
      h.SetPopup(kFilterImageID, c.mode);
      h.SetSlider(kBlurLengthID, c.length);
      h.SetSlider(kAngularOffsetID, 30);
      h.SetCheckbox(kReverseBlurID, c.reverseBlur);
      h.SetCheckbox(kReverseAngleID, c.reverseAngle);
    });
    ASSERT_EQ(r.err, 0);
    // Fatal, because the loop below indexes the recorded calls by the expected ones.
    ASSERT_EQ(BlurCalls().size(), c.calls.size());
    for (size_t i = 0; i < c.calls.size(); ++i) {
      EXPECT_NEAR(BlurCalls()[i].length, c.calls[i].length, 1e-4) << i;
      EXPECT_NEAR(BlurCalls()[i].angle, c.calls[i].angle, 1e-4) << i;
    }
  }
}

// Without a map layer (the checkout then holds no valid layer) the input is its own map; a
// layer is the map, at the input's size (the host resizes one of another size).
TEST_F(VectorBlurDissolve, TheVectorMap) {
  const Picture source = Detail(16, 10), reveal = Detail(16, 10, 2.0);
  // Red 0.8 marks the map: the first pixel of the source has red 0.5 and that of the reveal about
  // 0.95, so neither can pass for it. Being uniform, the 9 × 13 map keeps its 0.8 when it is
  // brought to 16 × 10.
  const Picture map = Uniform(16, 10, 0.8), odd = Uniform(9, 13, 0.8);
  struct Case {
    const char* what;
    const testhost::LayerSource* layer;
    bool own;
  };
  const testhost::LayerSource mapLayer = colortest::LayerOf(map), oddLayer = colortest::LayerOf(odd);
  for (const Case& c : {Case{"no layer", nullptr, true}, Case{"a layer", &mapLayer, false},
                        Case{"another size", &oddLayer, false}}) {
    SCOPED_TRACE(c.what);
    BlurCalls().clear();
    const auto r = Render(source, &reveal, [&](HostedFilter& h) {
      PctDone(h, 40);
      h.SetPopup(kFilterImageID, kSourceAndReveal);
      if (c.layer != nullptr)
        h.effect.Params().BindLayer(h.IndexOf(kVectorMapLayerID), std::make_shared<testhost::LayerSource>(*c.layer));
    });
    ASSERT_EQ(r.err, 0);
    ASSERT_EQ(BlurCalls().size(), 2u);
    // Both steps have to agree. Without a layer each one is compared with its own input, so the
    // reveal step must read the reveal and not the source as its map.
    for (const BlurCall& call : BlurCalls()) {
      EXPECT_EQ(call.ownMap, c.own);
      if (!c.own) {
        EXPECT_LE(std::fabs(R(call.mapCorner) - 0.8), 1.0 / 255);
      }
    }
  }
}

// The step keeps its input whole at strength 0 (length 0, the apply mode's mix ramped to 0) and
// with "Mix with Original" 100 without the chooser, although the blur still runs.
TEST_F(VectorBlurDissolve, StrengthZeroAndMixOneHundredKeepTheInput) {
  const Picture source = Detail(24, 16), reveal = Detail(24, 16, 1.0);
  struct Case {
    const char* what;
    Setting set;
    float length;
  };
  const Case cases[] = {
      {"strength 0", [](HostedFilter& h) {
         // At 20 % the default length of 30 would give 6; the filter delay of 100 holds the
         // strength at 0, hence the expected length 0.
         PctDone(h, 20);
         h.SetPopup(kFilterImageID, kSourceLayer);
         h.SetSlider(kFilterDelayID, 100);
         // Multiplying a picture by itself darkens it even without a blur, so an unchanged output
         // shows that the apply mix went to 0 along with the length.
         h.SetPopup(0x840027, 3);  // "Multiply", at an apply mix of 0
       }, 0.0f},
      {"mix 100", [](HostedFilter& h) {
         // The expected length is 30 × 0.3 = 9, not 0, so here it is the mix that has to bring the
         // input back.
         PctDone(h, 30);
         h.SetPopup(kFilterImageID, kSourceLayer);
         h.SetSlider(kMixOrigID, 100);
       }, 9.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StepRecords().clear();
    BlurCalls().clear();
    const auto r = Render(source, &reveal, c.set);
    ASSERT_EQ(r.err, 0);
    ASSERT_EQ(StepRecords().size(), 1u);
    ASSERT_EQ(BlurCalls().size(), 1u);
    EXPECT_NEAR(BlurCalls()[0].length, c.length, 1e-4);
    // No tolerance: the step has to hand back its input exactly, not merely something close to it.
    EXPECT_EQ(Worst(StepRecords()[0].output, StepRecords()[0].input), 0.0);
  }
  // The blur itself does change the picture.
  StepRecords().clear();
  // The settings of the mix case without the mix, so the exact match above cannot come from a blur
  // that leaves this picture as it is.
  Render(source, &reveal, [](HostedFilter& h) {
    PctDone(h, 30);
    h.SetPopup(kFilterImageID, kSourceLayer);
  });
  ASSERT_EQ(StepRecords().size(), 1u);
  EXPECT_GT(Worst(StepRecords()[0].output, StepRecords()[0].input), 0.05);
}

TEST_F(VectorBlurDissolve, DamagedValuesAndOddLayersRenderDefinedImages) {
  const Picture odd = Detail(5, 9);
  // The sliders go far beyond their declared limits, such as a length of 1e6 against 500 and an
  // acceleration of -3 against a minimum of 1, and the popups are given an entry, 255, that they
  // do not have.
  const Setting damaged[] = {
      [](HostedFilter& h) {
        PctDone(h, 40);
        h.SetSlider(kBlurLengthID, 1e6);
        h.SetSlider(kMixOrigID, -1e5);
        h.SetSlider(kMapSoftnessID, 1e6);
      },
      [&](HostedFilter& h) {
        PctDone(h, 40);
        h.SetPopup(kFilterImageID, kSourceAndReveal);
        SetDamagedPopup(h, kVectorTypeID, 255);
        SetDamagedPopup(h, kBaseMapOnID, 255);
        SetDamagedPopup(h, 0x840027, 255);
        h.SetSlider(kTextureID, 1e5);
        h.SetCheckbox(kReverseBlurID, true);
        h.SetCheckbox(kReverseAngleID, true);
        // A 5 × 9 map matches neither the 1 × 1 and 7 × 7 sources nor their reveals, so odd popups
        // and a map of another size meet in one render.
        BindMap(h, odd);
      },
      [](HostedFilter& h) {
        PctDone(h, 60);
        h.SetPopup(kFilterImageID, kRevealLayer);
        h.SetSlider(kAngularOffsetID, 1e6);
        h.SetSlider(kAccelerationID, -3);
        h.SetPopup(kChooserID, 1);
        h.SetPopup(kShapeID, 3);
      },
  };
  for (int size : {1, 7}) {
    // A single pixel leaves the blur no neighbours to read. Its alpha of 0.5 also brings in
    // partial transparency, which the opaque Detail pictures lack.
    const Picture source = size == 1 ? colortest::MakePicture(1, 1, [](int, int) { return MakePix(0.5, 1, 0.2, 0.4); })
                                     : Detail(7, 7);
    // Gives 7 × 3 beside the 1 × 1 source and 13 × 9 beside the 7 × 7 one.
    const Picture reveal = Detail(size + 6, size + 2);  // another size than the source
    for (const Setting& set : damaged) {
      const auto r = Render(source, &reveal, set);
      EXPECT_EQ(r.err, 0);
      for (const Pix& p : r.pixels)
        for (double v : {A(p), R(p), G(p), B(p)}) EXPECT_TRUE(std::isfinite(v));
    }
  }
}

TEST_F(VectorBlurDissolve, OneAndSixteenWorkersAgree) {
  const Picture source = Detail(64, 40), reveal = Detail(64, 40, 1.0);
  // One mode runs a single blur on the dissolved picture, the other a blur on each layer, and the
  // two percentages lie on either side of the middle.
  for (int mode : {kDissolve, kSourceAndReveal})
    for (double percent : {25.0, 75.0}) {
      SCOPED_TRACE(testing::Message() << mode << " " << percent);
      auto render = [&](int workers) {
        MPSetProcessorsForTesting(workers);
        return Render(source, &reveal, [&](HostedFilter& h) {
          PctDone(h, percent);
          h.SetPopup(kFilterImageID, mode);
          // An apply mode and a partial mix are set so that blending with the original takes part
          // in the comparison as well as the blur.
          h.SetPopup(0x840027, 3);
          h.SetSlider(kMixOrigID, 20);
        });
      };
      // The worker count is global, so the renders must not overlap; declarators are evaluated in
      // order, and the first render is complete before the second sets 16.
      const auto one = render(1), sixteen = render(16);
      ASSERT_EQ(one.pixels.size(), sixteen.pixels.size());
      // Fatal, so a mismatch is reported once and not for each of the 2560 pixels.
      for (size_t i = 0; i < one.pixels.size(); ++i) ASSERT_TRUE(colortest::Same(one.pixels[i], sixteen.pixels[i]));
    }
}

}  // namespace

// "KRV Super Dissolve" through the test host: its table and answers, the ends of the
// transition against a direct evaluation, the middle against the layered composite run
// directly, the apply-mode resolution, the missing layer, damaged values and the worker count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "DissolvePixels.h"
#include "DissolveRender.h"
#include "DissolveTableRows.h"
#include "compat/Multiprocessing.h"
#include "filters/transition/superdissolve/SuperDissolveFilter.h"
#include "image/PixWorld.h"
#include "params/ParamDescription.h"
#include "pixelops/rgbmix/LayeredComposite.h"
#include "shell/FilterShell.h"
#include "shell/registry/AERegistry.h"

using namespace transitionparams;

namespace {

namespace sd = SuperDissolveFilterNS;
using colortest::Picture;
using dissolvetest::A;
using dissolvetest::B;
using dissolvetest::G;
using dissolvetest::MakePix;
using dissolvetest::PctDone;
using dissolvetest::R;
using dissolvetest::Rendered;
using dissolvetest::Setting;
using filtertest::HostedFilter;

constexpr bool kInteger = BuildTraits::kIsInteger;
// Integer builds may differ by three steps of 255, since the filter rounds to whole steps while
// some expected values are computed in double.
const double kTol = kInteger ? 3.0 / 255.0 : 1e-4;

// Runs the filter as registered by the program, with no probe in between, so the tests see just
// pixels, answers and descriptions.
class SuperDissolve : public filtertest::FilterHostTest {
 protected:
  void SetUp() override {
    FilterHostTest::SetUp();
    sAEFilterMgr()->Init();
  }
  void TearDown() override {
    // Clears the worker count forced by the last test, which would otherwise carry over into tests
    // that run later.
    MPSetProcessorsForTesting(0);
    FilterHostTest::TearDown();
  }
};

// Red steps through elevenths of a cycle: x = 1, y = 0, seed 1 gives 8 % 11 = 8, so 0.8. Green
// stays below 1 because its numerator is at most h + 1 against h + 2. The seed makes pictures of
// the same size differ.
Picture Opaque(int w, int h, int seed) {
  return colortest::MakePicture(w, h, [=](int x, int y) {
    return MakePix(1, double((x * 7 + y * 3 + seed) % 11) / 10, double(y + seed % 3) / (h + 2), 0.9 - 0.02 * x);
  });
}
// The alpha repeats 0, 0.5, 1 by column, so three columns cover transparent, half and opaque
// pixels. A picture one pixel wide has column 0 alone and is fully transparent.
Picture Varied(int w, int h, int seed) {
  return colortest::MakePicture(w, h, [=](int x, int y) {
    const double a = x % 3 == 0 ? 0.0 : x % 3 == 1 ? 0.5 : 1.0;
    return MakePix(a, double((x * 5 + y + seed) % 11) / 10, double((y * 3 + seed) % 7) / 6, 0.2 + 0.03 * x);
  });
}

Rendered RenderWith(const Picture& source, const Picture* reveal, const Setting& set) {
  return dissolvetest::RenderTransition(sd::kFilterID, source, reveal, set);
}

// A tolerance of 0 demands equality. The size check comes first because both vectors are indexed
// together, and it leaves this helper, not the calling test.
void ExpectNear(const std::vector<Pix>& got, const std::vector<Pix>& want, double tol) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(A(got[i]), A(want[i]), tol);
    EXPECT_NEAR(R(got[i]), R(want[i]), tol);
    EXPECT_NEAR(G(got[i]), G(want[i]), tol);
    EXPECT_NEAR(B(got[i]), B(want[i]), tol);
  }
}

// Copies pixel by pixel through Line(), so the rows of the world need not be contiguous in memory
// as those of the picture are.
PixWorld WorldOf(const Picture& p) {
  PixWorld w(p.width, p.height);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) w.Line(y).pixels[x] = p.pixels[size_t(y) * p.width + x];
  return w;
}

TEST_F(SuperDissolve, TableRowForRow) {
  const std::span<const AEParamInfo> table = sd::sParamArray();
  // Two leading entries plus 19 rows. The lists below name 2 and 10 of them, so the shared tuning
  // rows in between must supply 7.
  ASSERT_EQ(table.size(), 21u);
  for (int i : {0, 1}) {
    EXPECT_EQ(table[i].mFlags, 0x20);
    EXPECT_EQ(table[i].mNumber, 2);
  }
  EXPECT_STREQ(table[1].mName, "KRV Super Dissolve");
  // The order matters as much as the content, because a row's position is the index by which the
  // host addresses the control.
  const std::vector<dissolvetest::Row> rows = dissolvetest::Joined({
      {0x84002e, "Show Overlay Controls", 0x2, 0, ""},
      {0x710038, "Animation", 0x20, 2, "Auto|Pct. Done"},
  }, dissolvetest::kTuningRows, {
      {0x710039, "Percent Done", 0x800, 2, nullptr},
      {0x71003f, "Layer to Reveal", 0x20, 0, nullptr},
      {0x7100bf, "Apply Mode", 0x20, 27, dissolvetest::kModes},
      {0x7100c0, "Apply Mix", 0x20, 1, nullptr},
      {0x7100c2, "Mix From", 0x20, 27, dissolvetest::kModes},
      {0x7100c3, "Input Black", 0x20, 1, nullptr},
      {0x7100c4, "Input White", 0x20, 1, nullptr},
      {0x7100c5, "Gamma", 0x20, 1, nullptr},
      {0x7100c6, "Output Black", 0x20, 1, nullptr},
      {0x7100c7, "Output White", 0x20, 1, nullptr},
  });
  // The first two entries are checked above and have no counterpart in the list.
  dissolvetest::ExpectRows(table.subspan(2), rows);
}

TEST_F(SuperDissolve, IdentityAnswersAndDescriptions) {
  // The caller owns the filter it gets here; the pointer is checked before the answers are read
  // through it.
  std::unique_ptr<FilterShell> f(AERegistry::BuildFilter(sd::kFilterID, false));
  ASSERT_NE(f, nullptr);
  EXPECT_STREQ(f->GetFilterName(), "KRV Super Dissolve");
  EXPECT_STREQ(f->GetPresetMatchName(), "KRV Super Dissolve");
  EXPECT_STREQ(f->GetFilterCategory(), "KRV Transition Effect");
  EXPECT_STREQ(f->GetTransitionCategory(), "KRV Transition");
  EXPECT_EQ(f->GetFilterNameStringID(), 314);
  EXPECT_EQ(f->GetThumbnailId(), 9000);
  EXPECT_EQ(f->GetNumberOfParams(), 21);
  EXPECT_EQ(f->GetMyOutFlags(), 4);
  EXPECT_EQ(f->GetOutFlags2(), 0x1000);
  EXPECT_FALSE(f->HasMotionTracker());
  EXPECT_FALSE(f->HasSplitScreenAuto());
  EXPECT_FALSE(f->CanRenderYUV());
  EXPECT_FALSE(f->NeedsTransparentDestImage());
  EXPECT_EQ(f->GetFieldRenderDefaultValue(), 1);
  EXPECT_EQ(f->GetFieldRenderPopupContent(), 2);
  EXPECT_EQ(f->GetNumberRTLayersinAVX(), 1);
  EXPECT_EQ(f->GetCheckOutControls()[0], -1);
  EXPECT_EQ(f->GetEZModeControls()[0], -1);
  // The cast is to a reference, so a filter of the wrong class throws instead of giving null.
  EXPECT_TRUE(dynamic_cast<sd::SuperDissolveFilter&>(*f).UsesNewPCScheme());
  // Index 20 is the last of the 21 entries and gives "Output White"; one past the end answers 0
  // rather than an id.
  EXPECT_EQ(f->MapControlID(20), 0x7100c7);
  EXPECT_EQ(f->MapControlID(21), 0);

  HostedFilter hosted{uint32_t(sd::kFilterID)};
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Popup defaults count from one while SetPopup counts from zero: 27 here is the mode the other
  // tests select as 26.
  EXPECT_EQ(hosted.Declared(kAnimationID).u.pd.dephault, 2);          // "Pct. Done"
  EXPECT_EQ(hosted.Declared(sd::kApplyModeID).u.pd.dephault, 27);     // "50 50 Mix"
  EXPECT_EQ(hosted.Declared(sd::kMixFromID).u.pd.dephault, 17);       // "Hard Light"
  // Slider values are 16.16 fixed point, so 110 << 16 means 110, which the composite takes as a
  // gamma of 1.1.
  EXPECT_EQ(hosted.Declared(sd::kGammaID).u.fd.dephault, 110 << 16);
  EXPECT_EQ(hosted.Declared(sd::kGammaID).u.fd.valid_min, 1 << 16);
  EXPECT_EQ(hosted.Declared(sd::kGammaID).u.fd.valid_max, 500 << 16);
  EXPECT_EQ(hosted.Declared(sd::kInputBlackID).u.fd.dephault, 10 << 16);
  EXPECT_EQ(hosted.Declared(sd::kInputWhiteID).u.fd.dephault, 90 << 16);
  const ParamDescription& map = *GetCurrentParamInfoPtr(unsigned(sd::kFilterID));
  EXPECT_TRUE(map.exists(sd::kLevelsOnID));  // on, without a control
  hosted.Finish();
}

// 0 % is the source; 100 % the reveal over the opaque source in Normal whatever the modes.
TEST_F(SuperDissolve, TheEndsAgainstADirectEvaluation) {
  const Picture source = Opaque(12, 5, 1), reveal = Varied(12, 5, 4);
  // "50 50 Mix", Multiply and Normal. The expected images do not depend on the mode, so a mode
  // that leaked into either end would show.
  for (int mode : {26, 3, 0}) {
    SCOPED_TRACE(mode);
    const Rendered start = RenderWith(source, &reveal, [&](HostedFilter& h) {
      PctDone(h, 0);
      h.SetPopup(sd::kApplyModeID, mode);
    });
    ASSERT_EQ(start.err, 0);
    // The start must reproduce the source exactly in integer builds; float builds get a margin for
    // conversion.
    ExpectNear(start.pixels, source.pixels, kInteger ? 0.0 : 1e-6);
    const Rendered end = RenderWith(source, &reveal, [&](HostedFilter& h) {
      PctDone(h, 100);
      h.SetPopup(sd::kApplyModeID, mode);
    });
    // The reveal's colour weighted by its own alpha, the source by the rest: at alpha 0.5 a reveal
    // of 0.8 over a source of 0.2 gives 0.5. The result is opaque because the source is. Where the
    // reveal's alpha is 0 the source must come through unchanged.
    std::vector<Pix> over;
    for (size_t i = 0; i < source.pixels.size(); ++i) {
      const Pix& s = source.pixels[i];
      const Pix& l = reveal.pixels[i];
      const double la = A(l);
      over.push_back(MakePix(1, R(l) * la + R(s) * (1 - la), G(l) * la + G(s) * (1 - la), B(l) * la + B(s) * (1 - la)));
    }
    ExpectNear(end.pixels, over, kTol);
  }
}

// The middle: the composite of the Data model's request run directly, at positions 0 and -128.
TEST_F(SuperDissolve, TheMiddleIsTheLayeredComposite) {
  const Picture source = Opaque(16, 6, 2), reveal = Varied(16, 6, 5);
  for (double percent : {50.0, 25.0}) {
    SCOPED_TRACE(percent);
    // Written out by hand instead of being obtained from the filter, so a wrong translation of the
    // controls shows up as a pixel difference.
    LayeredCompositeDataBlock block;
    block.layerOpacity = 256;
    block.behindOpacity = 0;
    block.alphaMode = kLayeredAlphaComposite;
    block.trailing = 256;
    // The composite numbers its modes differently from the popup: "50 50 Mix" is 34 here and 26
    // there, while "Hard Light" is 16 in both.
    block.composite.firstMode = PixelApplyMode(34);   // "50 50 Mix"
    block.composite.secondMode = PixelApplyMode(16);  // "Hard Light"
    block.composite.modeMix = 256;
    // The one field that depends on the percentage: the middle is 0, and a quarter of the way is
    // -128.
    block.composite.mixBack = percent == 50 ? 0.0f : -128.0f;
    block.composite.compositeOpacity = 256;
    block.composite.levels = 1;
    // The levels controls are percentages, the composite works on 0 to 255: 10 % is 25.5 and 90 %
    // is 229.5.
    block.composite.inputLow = 25.5f;
    block.composite.inputHigh = 229.5f;
    block.composite.outputLow = 0;
    block.composite.outputHigh = 255;
    block.composite.gamma = 1.1f;
    block.composite.alphaMode = kLayeredAlphaComposite;
    block.composite.alternativeCompositing = 1;
    const PixWorld s = WorldOf(source), l = WorldOf(reveal), out(16, 6);
    {
      // Kept in a scope of its own, so the composite is destroyed before its output is read.
      LayeredComposite composite(s, l, out, block);
      composite.Render(nullptr);
    }
    std::vector<Pix> want;
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 16; ++x) want.push_back(out.Line(y).pixels[x]);
    // Nothing but the percentage is set, so the default modes, mix and levels must lead to the
    // block above.
    const Rendered got = RenderWith(source, &reveal, [&](HostedFilter& h) { PctDone(h, percent); });
    ASSERT_EQ(got.err, 0);
    ExpectNear(got.pixels, want, kInteger ? 0.0 : 1e-6);
  }
}

// Apply Mix 100 ignores Mix From; Mix 0 shows Mix From alone; equal modes apply at full
// strength; Normal with another Mix From applies that one at 100 − Apply Mix.
TEST_F(SuperDissolve, TheModeResolution) {
  const Picture source = Opaque(10, 4, 3), reveal = Varied(10, 4, 6);
  // Renders the filter at the middle with the given modes. The cases below compare two renders of
  // the filter with each other, so no blend formula has to be repeated here.
  auto at50 = [&](int mode, int from, double mix) {
    return RenderWith(source, &reveal, [&](HostedFilter& h) {
             PctDone(h, 50);
             h.SetPopup(sd::kApplyModeID, mode);
             h.SetPopup(sd::kMixFromID, from);
             h.SetSlider(sd::kApplyMixID, mix);
           })
        .pixels;
  };
  // Zero-based positions in the mode popup.
  constexpr int kNormal = 0, kMultiply = 3, kScreen = 4;
  // The two sides differ just in Mix From, which must have no effect at a mix of 100.
  ExpectNear(at50(kMultiply, kScreen, 100), at50(kMultiply, kNormal, 100), kTol);
  ExpectNear(at50(kMultiply, kScreen, 0), at50(kScreen, kNormal, 100), kTol);
  ExpectNear(at50(kScreen, kScreen, 30), at50(kScreen, kNormal, 100), kTol);
  // Apply Mix 30 gives Normal 30 and leaves 100 - 30 = 70 for Screen, the same as choosing Screen
  // at 70 with Normal behind it.
  ExpectNear(at50(kNormal, kScreen, 30), at50(kScreen, kNormal, 70), kTol);
}

// A null reveal must not turn the far end transparent or black: 100 % falls back to the source as
// well.
TEST_F(SuperDissolve, WithoutALayerTheEndsAreTheSource) {
  const Picture source = Opaque(8, 4, 0);
  for (double percent : {0.0, 100.0}) {
    const Rendered r = RenderWith(source, nullptr, [&](HostedFilter& h) { PctDone(h, percent); });
    ASSERT_EQ(r.err, 0);
    ExpectNear(r.pixels, source.pixels, kInteger ? 0.0 : 1e-6);
  }
}

TEST_F(SuperDissolve, DamagedValuesRenderDefinedImages) {
  // The order counts: the range check below covers the first three cases in both builds and the
  // last two in integer builds alone, so a new case has to be placed with that in mind.
  const Setting damaged[] = {
      [](HostedFilter& h) { PctDone(h, -50); },
      [](HostedFilter& h) { PctDone(h, 150); },
      [](HostedFilter& h) {
        PctDone(h, 40);
        // Below the declared minimum of 1, so the filter has to cope with a gamma whose reciprocal
        // does not exist.
        h.SetSlider(sd::kGammaID, 0);
      },
      [](HostedFilter& h) {
        PctDone(h, 40);
        // Black equals white, which leaves an input range of zero width to divide by.
        h.SetSlider(sd::kInputBlackID, 50);
        h.SetSlider(sd::kInputWhiteID, 50);
      },
      [](HostedFilter& h) {
        PctDone(h, 60);
        // The range is inverted, and the mix lies far beyond 100.
        h.SetSlider(sd::kInputBlackID, 100);
        h.SetSlider(sd::kInputWhiteID, 0);
        h.SetSlider(sd::kApplyMixID, 1e6);
      },
  };
  // Size 1 is the smallest frame and, with this picture, wholly transparent; size 6 holds all
  // three alphas.
  for (int size : {1, 6}) {
    const Picture source = Varied(size, size, 1), reveal = Varied(size, size, 4);
    for (size_t k = 0; k < std::size(damaged); ++k) {
      const Rendered r = RenderWith(source, &reveal, damaged[k]);
      EXPECT_EQ(r.err, 0);
      for (const Pix& p : r.pixels)
        for (double v : {A(p), R(p), G(p), B(p)}) {
          // For the inverted and empty input ranges in float this is the sole demand on the
          // values, so it must catch both NaN and infinity.
          EXPECT_TRUE(std::isfinite(v)) << "case " << k << " size " << size;
          // The composite's levels with "Input Black" at or above "Input White" leave 0..1 in float.
          if (k < 3 || kInteger) EXPECT_TRUE(v >= -1e-4 && v <= 1 + 1e-4) << "case " << k << " size " << size << ": " << v;
        }
    }
    // A percentage beyond the ends renders as the end.
    for (double percent : {-50.0, 150.0}) {
      // -50 must match 0 and 150 must match 100 with no tolerance, so the percentage has to be
      // clamped before it reaches any calculation.
      const Rendered r = RenderWith(source, &reveal, [&](HostedFilter& h) { PctDone(h, percent); });
      const Rendered end = RenderWith(source, &reveal, [&](HostedFilter& h) { PctDone(h, percent < 0 ? 0 : 100); });
      ExpectNear(r.pixels, end.pixels, 0.0);
    }
  }
}

TEST_F(SuperDissolve, OneAndSixteenWorkersAgree) {
  const Picture source = Varied(64, 48, 0), reveal = Varied(64, 48, 7);
  // Percentages between the ends, on both sides of the middle and on it, so the blending itself is
  // shared out among the workers.
  for (double percent : {25.0, 50.0, 75.0}) {
    auto render = [&](int workers) {
      // Set before the host is built, so the whole render runs with this count.
      MPSetProcessorsForTesting(workers);
      return RenderWith(source, &reveal, [&](HostedFilter& h) { PctDone(h, percent); });
    };
    // The two initialisers run in order, so the first render is finished before the count goes to
    // 16.
    const Rendered one = render(1), sixteen = render(16);
    ASSERT_EQ(one.pixels.size(), sixteen.pixels.size());
    // Equality without a tolerance: a pixel must not depend on how the frame was divided. The
    // first difference ends the test instead of reporting up to 3072 pixels.
    for (size_t i = 0; i < one.pixels.size(); ++i) ASSERT_TRUE(colortest::Same(one.pixels[i], sixteen.pixels[i]));
  }
}

}  // namespace

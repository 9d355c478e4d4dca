// "KRV Difference Wipe" through the test host: its 16 rows, descriptions, answers and
// supervision, the wipe at 0, 0.5 and 1 in both orders against the direct evaluation, the
// missing layer, the ease-curve preview, the diagnostic line, damaged values and the worker
// count.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "DifferenceRender.h"
#include "DissolveTableRows.h"
#include "compat/Multiprocessing.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/difference/BlendWipeFilter.h"
#include "params/ParamDescription.h"
#include "shell/FilterShell.h"
#include "shell/registry/AERegistry.h"
#include "ui/OverlayColors.h"

using namespace transitionparams;

namespace {

namespace bw = BlendWipeFilterNS;
using colortest::Picture;
using differencetest::Expected;
using differencetest::Lower;
using differencetest::Upper;
using dissolvetest::PctDone;
using dissolvetest::Rendered;
using dissolvetest::Setting;
using filtertest::HostedFilter;

constexpr bool kInteger = BuildTraits::kIsInteger;
using differencetest::kH;
using differencetest::kTol;
using differencetest::kW;

using DifferenceWipe = differencetest::DifferenceTest;

// The source plays the outgoing picture, and incoming is bound to "Layer to Reveal", which has the
// same id 0x790038 as the other filter's blend layer. Null leaves that parameter unbound; each
// call hosts a new filter with default settings.
Rendered RenderWith(const Picture& source, const Picture* incoming, const Setting& set) {
  return differencetest::Render(bw::kFilterID, source, incoming, set);
}

TEST_F(DifferenceWipe, TableRowForRow) {
  const std::span<const AEParamInfo> table = bw::sParamArray();
  ASSERT_EQ(table.size(), 16u);
  EXPECT_STREQ(table[1].mName, "KRV Difference Wipe");
  // Joined puts the three lists one after another, so the tuning rows sit between "Animation" and
  // "Percent Done". A change to kTuningRows moves the rows behind it and changes what this test
  // expects.
  const std::vector<dissolvetest::Row> rows = dissolvetest::Joined({
      {0x84002e, "Show Overlay Controls", 0x2, 0, ""},
      {0x710038, "Animation", 0x20, 2, "Auto|Pct. Done"},
  }, dissolvetest::kTuningRows, {
      {0x710039, "Percent Done", 0x800, 2, nullptr},
      {0x790038, "Layer to Reveal", 0x20, 0, nullptr},
      {0x790036, "Mix Back Slope", 0x20, 2, nullptr},
      {0x790037, "Blend Mode", 0x20, 2, "RGB Independent|RGB Combined"},
      {0x790039, "Blend Order", 0x20, 2, "Incoming on Top|Outgoing on Top"},
  });
  // The first two rows are left out of the comparison; row 1 is checked by name above.
  dissolvetest::ExpectRows(table.subspan(2), rows);
}

TEST_F(DifferenceWipe, AnswersDescriptionsAndSupervision) {
  HostedFilter hosted(bw::kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  filtertest::InCall(hosted, [](FilterShell& f) {
    EXPECT_STREQ(f.GetFilterName(), "KRV Difference Wipe");
    EXPECT_STREQ(f.GetFilterCategory(), "KRV Transition Effect");
    EXPECT_STREQ(f.GetTransitionCategory(), "KRV Transition");
    EXPECT_EQ(f.GetFilterNameStringID(), 354);
    EXPECT_EQ(f.GetThumbnailId(), 9000);
    EXPECT_EQ(f.GetMyOutFlags(), 4);
    EXPECT_EQ(f.GetOutFlags2(), 0x1000);
    EXPECT_FALSE(f.HasMotionTracker());
    EXPECT_FALSE(f.HasSplitScreenAuto());
    EXPECT_FALSE(f.CanRenderYUV());
    EXPECT_FALSE(f.NeedsTransparentDestImage());
    EXPECT_FALSE(f.IsFxPlugTransition());
    EXPECT_EQ(f.GetFieldRenderDefaultValue(), 0);
    EXPECT_EQ(f.GetFieldRenderPopupContent(), 0);
    EXPECT_EQ(f.GetNumberRTLayersinAVX(), 1);
    EXPECT_EQ(f.GetCheckOutControls()[0], -1);
    // The list is present but begins at once with -1, whereas "KRV Difference Blend" answers null
    // to the same question.
    EXPECT_EQ(f.GetEZModeControls()[0], -1);
  });
  const ParamDescription& map = *GetCurrentParamInfoPtr(unsigned(bw::kFilterID));
  // Popup values count from 0, so 1 is "Pct. Done": a new instance follows the "Percent Done"
  // slider, whose default is 50.
  EXPECT_EQ(map.Find(kAnimationID)->mDefaultValue.Bits(), 1u);
  EXPECT_FLOAT_EQ(map.Find(0x790036)->mDefaultValue.Float(), 50.0f);
  EXPECT_EQ(map.Find(0x790036)->mMaxFloat, 100.0f);
  // The summed mode is the default, so tests that do not set "Blend Mode" must pass true for
  // combined to the reference.
  EXPECT_EQ(map.Find(0x790037)->mDefaultValue.Bits(), 1u);
  EXPECT_EQ(map.Find(0x790039)->mDefaultValue.Bits(), 0u);
  EXPECT_EQ(map.Find(0x790038)->mDefaultValue.Bits(), 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(map.Find(kPercentDoneID)->mDefaultValue.Float(), 50.0f);
  // "Percent Done" only in "Pct. Done"; "Layer to Reveal" always.
  for (int animation : {0, 1}) {
    hosted.SetPopup(kAnimationID, animation);
    // The value is set first and the change reported afterwards, so the enabled states read next
    // are those the filter gives in answer to the new value.
    ASSERT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kAnimationID)), 0);
    // "Percent Done" and "Hold In" exclude each other: one belongs to the manual mode, the other
    // to "Auto".
    EXPECT_EQ(hosted.Enabled(kPercentDoneID), animation == 1);
    EXPECT_EQ(hosted.Enabled(kHoldInID), animation == 0);
    EXPECT_TRUE(hosted.Enabled(bw::kLayerToRevealID));
    // "Percent Done"'s handle only in "Pct. Done"; "Mix Back Slope"'s always.
    const std::vector<differencetest::Handle> handles = differencetest::Handles(hosted);
    // This must stop the test on a wrong count, since handles[0] and back() need elements. "Mix
    // Back Slope" is registered last, so back() finds it whether there are one or two handles.
    ASSERT_EQ(handles.size(), animation == 1 ? 2u : 1u);
    if (animation == 1) differencetest::ExpectHandle(handles[0], kPercentDoneID, kOverlayColorRed, 0.0f);
    differencetest::ExpectHandle(handles.back(), bw::kMixBackSlopeID, kOverlayColorBlue, -15.0f);
  }
  hosted.SetCheckbox(0x84002e, false);
  EXPECT_TRUE(differencetest::Handles(hosted).empty());
  hosted.Finish();
}

// Each order at 0, 0.5 and 1 against the limiter's direct evaluation with 255 p (incoming on
// top) or 255 − 255 p (outgoing on top), per channel and summed.
TEST_F(DifferenceWipe, TheWipeAgainstTheDirectEvaluation) {
  // The outgoing picture is opaque, and the incoming one has transparent and half-transparent
  // columns. Which of them is the upper image decides whose alpha mixes the colours and whose
  // alpha the output takes.
  const Picture outgoing = Lower(kW, kH), incoming = Upper(kW, kH);
  for (int order : {0, 1})
    for (int mode : {0, 1})
      for (double percent : {0.0, 50.0, 100.0}) {
        SCOPED_TRACE(testing::Message() << order << " " << mode << " " << percent);
        const Rendered r = RenderWith(outgoing, &incoming, [&](HostedFilter& h) {
          PctDone(h, percent);
          h.SetPopup(bw::kBlendOrderID, order);
          h.SetPopup(bw::kBlendModeID, mode);
        });
        ASSERT_EQ(r.err, 0);
        // The percent is scaled in float before WipeLimit, so the reference gets the limit of a
        // float progress value and not of a double one.
        const float p = float(percent) * 0.01f;
        // With the incoming picture on top the limit grows from 0 to 255, so small differences are
        // revealed first. With the outgoing one on top it shrinks from 255 to 0, and the largest
        // differences give way first.
        const Picture& lower = order == 0 ? outgoing : incoming;
        const Picture& upper = order == 0 ? incoming : outgoing;
        // 0.5 is the default "Mix Back Slope". At 50 percent both orders have the limit 127.5: per
        // channel, differences up to 0.5 are kept and those above it fade out towards 1.0.
        differencetest::ExpectNear(r.pixels, Expected(lower, upper, bw::WipeLimit(p, order == 1), 0.5, mode == 1),
                                   kTol);
        // The limit is 0 here, below the least one of 0.00001, so the lower picture is copied
        // exactly. At the opposite end the upper picture is not a plain copy: it is still mixed by
        // its own alpha and takes the lower one's.
        if (percent == 0 && order == 0) EXPECT_TRUE(differencetest::SameBits(r.pixels, outgoing.pixels));
        // The same copy at the other end: 255 − 255 leaves a limit of 0, and the incoming picture
        // is now the lower one.
        if (percent == 100 && order == 1) EXPECT_TRUE(differencetest::SameBits(r.pixels, incoming.pixels));
      }
  // A quarter of 255 is 63.75, and 255 minus that is 191.25. Both are exact in binary floating
  // point, so plain equality holds.
  EXPECT_EQ(bw::WipeLimit(0.25f, false), 63.75f);
  EXPECT_EQ(bw::WipeLimit(0.25f, true), 191.25f);
}

// Without a layer the incoming picture is transparent: with it on top the outgoing layer shows
// at every percent; under the outgoing one the output alpha is 0.
TEST_F(DifferenceWipe, WithoutALayerToReveal) {
  const Picture outgoing = Lower(kW, kH);
  for (double percent : {0.0, 30.0, 100.0}) {
    // The default order puts the empty picture on top, and a fully transparent upper pixel yields
    // the lower one whole, whatever the limit.
    const Rendered top = RenderWith(outgoing, nullptr, [&](HostedFilter& h) { PctDone(h, percent); });
    EXPECT_TRUE(differencetest::SameBits(top.pixels, outgoing.pixels)) << percent;
    const Rendered under = RenderWith(outgoing, nullptr, [&](HostedFilter& h) {
      PctDone(h, percent);
      h.SetPopup(bw::kBlendOrderID, 1);
    });
    // The output takes the lower picture's alpha, which is 0 here. Colours are not compared,
    // because beneath that alpha they still depend on the percent.
    for (const Pix& p : under.pixels) ASSERT_EQ(p.alpha, 0) << percent;
  }
  // The same colour in both layers takes the incoming one as soon as 255 p reaches 0.00001.
  const Picture same = colortest::MakePicture(kW, kH, [](int, int) { return dissolvetest::MakePix(0.5, 0.3, 0.6, 0.9); });
  const Picture other = colortest::MakePicture(kW, kH, [](int, int) { return dissolvetest::MakePix(1, 0.3, 0.6, 0.9); });
  // 0.000004 percent gives 255 × 0.00000004 = 0.0000102, just over the least limit. The colours do
  // not differ, so they lie within even this limit, and the alpha must be the lower picture's 0.5
  // and not the incoming one's 1.
  const Rendered early = RenderWith(same, &other, [](HostedFilter& h) { PctDone(h, 0.000004); });
  for (const Pix& p : early.pixels) EXPECT_NEAR(dissolvetest::A(p), 0.5, kTol);
}

// "View Ease Curve" shows the preview alone, in both animation modes, and returns 0.
TEST_F(DifferenceWipe, TheEaseCurvePreviewStandsForTheFrame) {
  const Picture outgoing = Lower(kW, kH), incoming = Upper(kW, kH);
  std::vector<Rendered> previews;
  for (int animation : {0, 1})
    for (double percent : {20.0, 80.0}) {
      previews.push_back(RenderWith(outgoing, &incoming, [&](HostedFilter& h) {
        h.SetPopup(kAnimationID, animation);
        h.SetSlider(kPercentDoneID, percent);
        h.SetCheckbox(kViewEaseCurveID, true);
      }));
      EXPECT_EQ(previews.back().err, 0);
    }
  // All four previews are held against the first, so neither the animation mode nor the percent
  // may leave a trace in them.
  for (const Rendered& r : previews) EXPECT_TRUE(differencetest::SameBits(r.pixels, previews.front().pixels));
  // Uses the same 20 percent as one of the previews, so the checkbox accounts for the difference
  // and the preview is shown to be something other than the wiped frame.
  const Rendered plain = RenderWith(outgoing, &incoming, [](HostedFilter& h) { PctDone(h, 20); });
  EXPECT_FALSE(differencetest::SameBits(plain.pixels, previews.front().pixels));
}

// Each render writes its diagnostic line to standard output.
TEST_F(DifferenceWipe, TheDiagnosticLine) {
  const Picture outgoing = Lower(kW, kH), incoming = Upper(kW, kH);
  testing::internal::CaptureStdout();
  RenderWith(outgoing, &incoming, [](HostedFilter& h) { PctDone(h, 50); });
  RenderWith(outgoing, &incoming, [](HostedFilter& h) { PctDone(h, 12.5); });
  // Pushes text still held in the C library's buffer into the captured stream before it is read.
  std::fflush(stdout);
  const std::string out = testing::internal::GetCapturedStdout();
  // Both renders write into one captured string, so each line is searched for rather than compared
  // whole. The newlines at both ends pin the full line with its padding; the limits are 0.5 × 255
  // and 0.125 × 255 in the default order.
  EXPECT_NE(out.find("\nrenderPctDone   0.500 limit     127.500\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\nrenderPctDone   0.125 limit      31.875\n"), std::string::npos) << out;
}

// Values a damaged project can hold: a percent below 0 copies the lower picture, one above 100
// passes the stretch; layers of other sizes and of wild floats render.
TEST_F(DifferenceWipe, DamagedValuesAndLayers) {
  const Picture outgoing = Lower(kW, kH), incoming = Upper(kW, kH);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double percent : {-50.0, 150.0, nan})
    for (double slope : {-5.0, 32767.0, nan})
      for (int order : {0, 1}) {
        SCOPED_TRACE(testing::Message() << percent << " " << slope << " " << order);
        const Rendered r = RenderWith(outgoing, &incoming, [&](HostedFilter& h) {
          PctDone(h, percent);
          h.SetSlider(bw::kMixBackSlopeID, slope);
          h.SetPopup(bw::kBlendOrderID, order);
        });
        EXPECT_EQ(r.err, 0);
        // −50 percent gives a limit of −127.5 with the incoming picture on top, hence the copy. In
        // the other order it gives 382.5, where only the error code is checked.
        if (percent == -50 && order == 0) EXPECT_TRUE(differencetest::SameBits(r.pixels, outgoing.pixels));
        if (percent == 150) {
          // The slope the reference should use: anything under 0.1 percent counts as 0.001, and
          // 32767 becomes 327.67. Not-a-number needs its own test because slope < 0.1 is false for
          // it.
          const double s = std::isnan(slope) || slope < 0.1 ? 0.001 : std::fmin(float(slope) * 0.01f, 327.67);
          // At 150 percent the incoming picture on top has the limit 382.5, or 1.5 of the range,
          // which the stretch turns into about 167.0. With the outgoing one on top the limit is
          // −127.5, and the incoming picture is copied.
          differencetest::ExpectNear(r.pixels,
                                     Expected(order == 0 ? outgoing : incoming, order == 0 ? incoming : outgoing,
                                              bw::WipeLimit(1.5f, order == 1), s, true),
                                     kTol);
        }
      }
  const Picture wide = Upper(40, 3), one = Upper(1, 1);
  const Picture wild = differencetest::WildPicture(kW, kH);
  // Both orders are run so that each odd layer serves once as the upper image and once as the
  // lower one, which supplies the output's alpha. With infinities or not-a-number in the pixels,
  // only the error code is checked.
  for (const Picture* layer : {&wide, &one, &wild})
    for (int order : {0, 1}) {
      const Rendered r = RenderWith(outgoing, layer, [&](HostedFilter& h) { h.SetPopup(bw::kBlendOrderID, order); });
      EXPECT_EQ(r.err, 0);
    }
}

TEST_F(DifferenceWipe, OneAndSixteenWorkersGiveTheSameBits) {
  const Picture outgoing = Lower(61, 77), incoming = Upper(61, 77);
  for (int order : {0, 1}) {
    SCOPED_TRACE(order);
    // Both orders are compared because they swap which picture is read and which is limited. At 40
    // percent their limits differ too: 102 with the incoming picture on top and 153 with the
    // outgoing one.
    differencetest::ExpectSameOnWorkers([&] {
      return RenderWith(outgoing, &incoming, [&](HostedFilter& h) {
        PctDone(h, 40);
        h.SetPopup(bw::kBlendOrderID, order);
      });
    });
  }
}

}  // namespace

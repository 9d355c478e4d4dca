// "KRV Difference Blend" through the test host: its 84 rows, descriptions and answers, the
// limited layer against the direct evaluation in both orders, the layer left out, an apply
// mode at half mix, a region of the chooser, the mix with the original, the tracker's target,
// damaged values and layers, and the worker count.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "DifferenceRender.h"
#include "DissolveTableRows.h"
#include "chooser/PixelChooserParamIds.h"
#include "compat/Multiprocessing.h"
#include "filters/distort/DistortTrackerCheck.h"
#include "filters/transition/difference/LimitBlendFilter.h"
#include "params/ParamDescription.h"
#include "pixelops/blend/ModeConversions.h"
#include "pixelops/blend/PixMapApply.h"
#include "shell/FilterShell.h"
#include "shell/registry/AERegistry.h"
#include "ui/OverlayColors.h"

namespace {

namespace lb = LimitBlendFilterNS;
using colortest::Picture;
using differencetest::Expected;
using differencetest::Lower;
using differencetest::Upper;
using dissolvetest::Rendered;
using dissolvetest::Setting;
using filtertest::HostedFilter;

// The pixel type is fixed at build time, so an amount handed straight to PixMapApply has to be
// written as an integer or as a float to match.
constexpr bool kInteger = BuildTraits::kIsInteger;
using differencetest::kH;
using differencetest::kTol;
using differencetest::kW;

using DifferenceBlend = differencetest::DifferenceTest;

// Each call hosts a new filter, so no setting carries over from an earlier render. The settings
// run after Setup and after the layer is bound, and so override the defaults; a null blend leaves
// the layer parameter unbound.
Rendered RenderWith(const Picture& source, const Picture* blend, const Setting& set) {
  return differencetest::Render(lb::kFilterID, source, blend, set);
}

TEST_F(DifferenceBlend, TableRowForRow) {
  const std::span<const AEParamInfo> table = lb::sParamArray();
  ASSERT_EQ(table.size(), 84u);
  EXPECT_EQ(table[0].mParamID, 0u);
  EXPECT_STREQ(table[1].mName, "KRV Difference Blend");
  const uint32_t compare[] = {0x9b0005, 0x9b0001, 0x9b0003, 0x9b0004, 0x9b0007, 0x9b0006};
  // The six Compare rows follow the first two, and their ids are not in numeric order. The row
  // order is what is pinned here, because MapControlID and IndexOf tie ids to row positions.
  for (size_t i = 0; i < std::size(compare); ++i) EXPECT_EQ(table[2 + i].mParamID, compare[i]) << i;
  EXPECT_STREQ(table[3].mText, "Off|Side By Side|Compare|Compare with Below|Compare with Layer");
  const std::vector<dissolvetest::Row> rows = {
      {0x84002e, "Show Overlay Controls", 0x2, 0, ""},
      {0x790038, "Blend Layer", 0x20, 2, nullptr},
      {0x790035, "Blend Limit", 0x20, 2, nullptr},
      {0x790036, "Mix Back Slope", 0x20, 2, nullptr},
      {0x790037, "Blend Mode", 0x20, 2, "RGB Independent|RGB Combined"},
      {0x790039, "Blend Order", 0x20, 2, "Blend over Source|Source over Blend"},
      {0x840027, "Apply Mode", 0x20, 27, dissolvetest::kModes},
      {0x840028, "Apply Mix", 0x20, 1, nullptr},
      {0x74, "Mix with Original", 0x20, 1, nullptr},
  };
  // These nine rows take indices 8 to 16, so the single checks below resume at row 17. From there
  // on only chosen rows are looked at, not the whole chooser table.
  dissolvetest::ExpectRows(table.subspan(8), rows);
  EXPECT_EQ(table[17].mParamID, 0x400828u);
  EXPECT_EQ(table[42].mParamID, 0x40082fu);
  EXPECT_EQ(table[53].mParamID, 0x400829u);
  EXPECT_EQ(table[54].mParamID, 0x610021u);
  EXPECT_EQ(table[60].mParamID, 0x610004u);
  EXPECT_NE(std::string(table[60].mText).find("Distance to Line"), std::string::npos);
  EXPECT_EQ(table[60].mNumber, 10);
  EXPECT_EQ(table[83].mParamID, 0x61001cu);
}

TEST_F(DifferenceBlend, AnswersAndDescriptions) {
  HostedFilter hosted(lb::kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  filtertest::InCall(hosted, [](FilterShell& f) {
    EXPECT_STREQ(f.GetFilterName(), "KRV Difference Blend");
    EXPECT_STREQ(f.GetPresetMatchName(), "KRV Difference Blend");
    EXPECT_STREQ(f.GetFilterCategory(), "KRV Image");
    EXPECT_EQ(f.GetTransitionCategory(), nullptr);
    EXPECT_EQ(f.GetFilterNameStringID(), 302);
    EXPECT_EQ(f.GetThumbnailId(), 9000);
    EXPECT_EQ(f.GetNumberOfParams(), 84);
    EXPECT_EQ(f.GetMyOutFlags(), 0);
    EXPECT_EQ(f.GetOutFlags2(), 0x1000);
    EXPECT_TRUE(f.HasMotionTracker());
    EXPECT_TRUE(f.HasSplitScreenAuto());
    EXPECT_FALSE(f.NeedsTransparentDestImage());
    EXPECT_FALSE(f.CanRenderYUV());
    EXPECT_EQ(f.GetFieldRenderDefaultValue(), 0);
    EXPECT_EQ(f.GetFieldRenderPopupContent(), 3);
    EXPECT_EQ(f.GetNumberRTLayersinAVX(), 2);
    EXPECT_EQ(f.GetCheckOutControls()[0], -1);
    EXPECT_EQ(f.GetEZModeControls(), nullptr);
    // Row indices run from 0 to 83, so 84 is the first one past the end and must map to 0. Index
    // 10 is the third row after the Compare group: 8 is the overlay checkbox, 9 the layer, 10
    // "Blend Limit".
    EXPECT_EQ(f.MapControlID(84), 0);
    EXPECT_EQ(f.MapControlID(10), 0x790035);
  });
  const ParamDescription& map = *GetCurrentParamInfoPtr(unsigned(lb::kFilterID));
  struct Slider {
    uint32_t id;
    float dephault;
  };
  for (const Slider s : {Slider{0x790035, 15}, Slider{0x790036, 50}, Slider{0x840028, 100}, Slider{0x74, 0}}) {
    SCOPED_TRACE(s.id);
    const auto d = map.Find(s.id);
    // The assertion must come before the fields are read, since an id without a description gives
    // an empty optional.
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->mMinFloat, 0.0f);
    EXPECT_EQ(d->mMaxFloat, 100.0f);
    EXPECT_EQ(d->mMaxSliderFloat, 100.0f);
    EXPECT_FLOAT_EQ(d->mDefaultValue.Float(), s.dephault);
  }
  // Popup values count from 0, so 1 means "RGB Combined" and the 0 of "Blend Order" means "Blend
  // over Source". Tests that set neither popup therefore expect the summed evaluation with the
  // blend layer as the upper image.
  EXPECT_EQ(map.Find(0x790037)->mDefaultValue.Bits(), 1u);
  EXPECT_EQ(map.Find(0x790039)->mDefaultValue.Bits(), 0u);
  EXPECT_EQ(map.Find(0x840027)->mDefaultValue.Bits(), 0u);
  EXPECT_EQ(map.Find(0x790038)->mDefaultValue.Bits(), 0xFFFFFFFFu);
  EXPECT_EQ(map.Find(0x84002e)->mDefaultValue.Bits(), 1u);
  EXPECT_TRUE(map.Find(0x9b0001).has_value()) << "the Compare group is described";
  // The handles of "Blend Limit" and "Mix Back Slope", only with "Show Overlay Controls".
  const std::vector<differencetest::Handle> handles = differencetest::Handles(hosted);
  // A hard stop on the count, because the next checks index both handles. Their order is that of
  // registration: "Blend Limit" first, then "Mix Back Slope".
  ASSERT_EQ(handles.size(), 2u);
  differencetest::ExpectHandle(handles[0], lb::kBlendLimitID, kOverlayColorRed, 15.0f);
  differencetest::ExpectHandle(handles[1], lb::kMixBackSlopeID, kOverlayColorBlue, -15.0f);
  hosted.SetCheckbox(0x84002e, false);
  EXPECT_TRUE(differencetest::Handles(hosted).empty());
  hosted.Finish();
  distorttest::ExpectTrackerDrives(lb::kFilterID, "None|PixelChooser", {0, 0x610005});
}

// The limited layer against the direct evaluation: over the source and under it, per channel
// and summed, at several limits and slopes; the output alpha is the lower image's.
TEST_F(DifferenceBlend, TheLimitedLayerInBothOrders) {
  // The source is opaque, while the blend's alpha cycles through 0, 0.5, 1 and 1 by column.
  // Swapping the order thus tests both a partly transparent upper image and an opaque one that
  // must take on the lower image's varying alpha.
  const Picture source = Lower(kW, kH), blend = Upper(kW, kH);
  struct Case {
    double limit, slope;
    int mode, order;
  };
  // The values reach each branch of the reference. Limit 0 copies the lower image, 90 and 99 lie
  // above 0.85 of the range and are stretched (90 gives 229.5, stretched to 235.875), and 100 is
  // practically unlimited. Slope 100 has no fall-off band, and slope 0 is raised to the least
  // slope.
  const Case cases[] = {{15, 50, 1, 0}, {15, 50, 0, 0}, {15, 50, 1, 1}, {40, 20, 0, 1},
                        {90, 0, 1, 0},  {99, 100, 0, 0}, {100, 50, 1, 1}, {0, 50, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.limit << " " << c.slope << " " << c.mode << " " << c.order);
    const Rendered r = RenderWith(source, &blend, [&](HostedFilter& h) {
      h.SetSlider(lb::kBlendLimitID, c.limit);
      h.SetSlider(lb::kMixBackSlopeID, c.slope);
      h.SetPopup(lb::kBlendModeID, c.mode);
      h.SetPopup(lb::kBlendOrderID, c.order);
    });
    ASSERT_EQ(r.err, 0);
    const Picture& lower = c.order == 0 ? source : blend;
    const Picture& upper = c.order == 0 ? blend : source;
    // The slope goes from percent to 0..1 with a floor of 0.001. Without the floor, slope 0 would
    // make the reference divide by tan(0).
    const double slope = std::fmax(float(c.slope) * 0.01f, 0.001f);
    // Percent times 2.55 gives the limit in 8-bit units: 15 becomes 38.25, or 0.15 of the range
    // per channel. In the summed mode the reference triples that to 0.45, as three channel
    // differences are added.
    differencetest::ExpectNear(r.pixels, Expected(lower, upper, float(c.limit) * 2.55f, slope, c.mode == 1), kTol);
  }
}

TEST_F(DifferenceBlend, WithoutABlendLayerTheSourceIsUnchanged) {
  // The picture with transparent and half-transparent columns serves as the source here, so the
  // bit comparison also covers alpha and the colours stored under zero alpha.
  const Picture source = Upper(kW, kH);
  for (int order : {0, 1}) {
    // A limit and an apply mode other than the defaults are set so that going on with an empty
    // layer would show. With "Source over Blend", for instance, an empty lower image would turn
    // the output alpha to 0.
    const Rendered r = RenderWith(source, nullptr, [&](HostedFilter& h) {
      h.SetPopup(lb::kBlendOrderID, order);
      h.SetSlider(lb::kBlendLimitID, 60);
      h.SetPopup(0x840027, 3);
    });
    ASSERT_EQ(r.err, 0);
    EXPECT_TRUE(differencetest::SameBits(r.pixels, source.pixels)) << order;
  }
}

// An apply mode lays the limited image over the source at "Apply Mix"; "Normal" ignores the mix.
TEST_F(DifferenceBlend, ApplyModeAndMixWithOriginal) {
  const Picture source = Lower(kW, kH), blend = Upper(kW, kH);
  const Rendered plain = RenderWith(source, &blend, [](HostedFilter&) {});
  const Rendered normalHalf = RenderWith(source, &blend, [](HostedFilter& h) { h.SetSlider(0x840028, 50); });
  EXPECT_TRUE(differencetest::SameBits(plain.pixels, normalHalf.pixels));
  const Rendered multiplied = RenderWith(source, &blend, [](HostedFilter& h) {
    h.SetPopup(0x840027, 3);  // Multiply
    h.SetSlider(0x840028, 50);
  });
  ASSERT_EQ(multiplied.err, 0);
  // The same step on the plain result, run directly.
  PixWorld src(kW, kH), dst(kW, kH);
  // dst starts as the plain result and is changed in place by the apply step, with src as the
  // untouched original. The pictures are stored row by row without gaps, so pixel x, y is at y *
  // kW + x.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      src.Line(y).pixels[x] = source.pixels[size_t(y * kW + x)];
      dst.Line(y).pixels[x] = plain.pixels[size_t(y * kW + x)];
    }
  {
    // The popup index 3 is first converted to the mode type PixMapApply takes. The 50 % mix is
    // half of kApplyAmountFull in integer builds and 0.5f in float builds.
    PixMapApply apply(src, dst, ConvertCompositeApplyMode(CompositeApplyMode(3)),
                      kInteger ? ApplyAmount(kApplyAmountFull / 2) : ApplyAmount(0.5f), kApplyAmountFull, 0);
    apply.Apply(false);
  }
  std::vector<Pix> want;
  for (int y = 0; y < kH; ++y) want.insert(want.end(), dst.Line(y).pixels, dst.Line(y).pixels + kW);
  // Bit equality can be asked for because the expected pixels come from the apply step itself and
  // not from the double precision reference.
  EXPECT_TRUE(differencetest::SameBits(multiplied.pixels, want));
  // Guards the check above against passing for nothing: had the mode no effect, both sides would
  // simply equal the plain result.
  EXPECT_FALSE(differencetest::SameBits(multiplied.pixels, plain.pixels));
  // "Mix with Original" 100 gives the source back (colours premultiplied by alpha).
  const Rendered mixed = RenderWith(source, &blend, [](HostedFilter& h) { h.SetSlider(0x74, 100); });
  // The source is opaque, so premultiplying leaves its colours as they are and they can be
  // compared directly. Red is allowed twice the tolerance of alpha.
  for (size_t i = 0; i < source.pixels.size(); ++i) {
    const differencetest::Channels g = differencetest::Of(mixed.pixels[i]), s = differencetest::Of(source.pixels[i]);
    EXPECT_NEAR(g.a, s.a, kTol) << i;
    EXPECT_NEAR(g.r, s.r, kTol * 2) << i;
  }
}

// A region chooser limits the effect to the chosen pixels; a tracker on "Point 1" moves it.
TEST_F(DifferenceBlend, TheChooserLimitsTheEffect) {
  const Picture source = Lower(kW, kH), blend = Upper(kW, kH);
  auto region = [](HostedFilter& h) {
    h.SetPopup(pixelchooser::kViewModeID, 1);
    h.SetSlider(0x61000B, 0);  // "Region Blend": a hard edge
    h.SetPopup(pixelchooser::kShapeID, 1);  // Inside Rectangle
    // The rectangle runs from 0, 0 to 11, kH, so it spans the full height and only its right edge
    // crosses the picture. That is why the checks below depend on x alone.
    h.effect.Params().SetPoint(h.IndexOf(pixelchooser::kPoint1ID), 0, 0);
    h.effect.Params().SetPoint(h.IndexOf(pixelchooser::kPoint2ID), 11, kH);
    // Limit 100 lets every difference through, so inside the region the blend layer shows wherever
    // it is not transparent.
    h.SetSlider(lb::kBlendLimitID, 100);
  };
  const Rendered r = RenderWith(source, &blend, region);
  ASSERT_EQ(r.err, 0);
  // 255 is 100 times 2.55; 0.5 and true are the default slope of 50 and the default "RGB
  // Combined", which the region settings leave alone.
  const std::vector<differencetest::Channels> full = Expected(source, blend, 255, 0.5, true);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      const size_t i = size_t(y * kW + x);
      const differencetest::Channels g = differencetest::Of(r.pixels[i]);
      // Columns 10 and 11 lie at the rectangle's edge and are left unchecked, so the test does not
      // depend on how the edge pixels are weighted.
      if (x <= 9) {
        EXPECT_NEAR(g.r, full[i].r, kTol);
      } else if (x >= 12) {
        EXPECT_NEAR(g.r, differencetest::Of(source.pixels[i]).r, kTol);
      }
    }
}

// Values a damaged project can hold and layers of other sizes or of wild floats render.
TEST_F(DifferenceBlend, DamagedValuesAndLayers) {
  const Picture source = Lower(kW, kH), blend = Upper(kW, kH);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Not-a-number has to be tried separately, since it fails every ordered comparison. The
  // reference tests !(limit >= 0.00001) so that it falls into the copying branch together with the
  // negative limits.
  for (double limit : {-50.0, 150.0, 32767.0, nan})
    for (double slope : {-5.0, 32767.0, nan}) {
      SCOPED_TRACE(testing::Message() << limit << " " << slope);
      const Rendered r = RenderWith(source, &blend, [&](HostedFilter& h) {
        h.SetSlider(lb::kBlendLimitID, limit);
        h.SetSlider(lb::kMixBackSlopeID, slope);
      });
      EXPECT_EQ(r.err, 0);
      // The default order makes the source the lower image, so a copy must match it bit for bit.
      // For the limits above 100 only the error code is checked.
      if (limit < 0 || std::isnan(limit)) {
        EXPECT_TRUE(differencetest::SameBits(r.pixels, source.pixels)) << "a limit below the least copies";
      }
    }
  // One layer is wider but shorter than the 23 by 9 source, the other a single pixel, so each
  // leaves part of the source without a matching layer pixel.
  const Picture wide = Upper(40, 3), one = Upper(1, 1);

  const Picture wild = differencetest::WildPicture(kW, kH);
  // Only the error code and the pixel count are checked, as not-a-number in the wild layer could
  // not be compared with a tolerance. The count stays that of the source, 207, whatever the
  // layer's size.
  for (const Picture* layer : {&wide, &one, &wild})
    for (int mode : {0, 1}) {
      const Rendered r = RenderWith(source, layer, [&](HostedFilter& h) { h.SetPopup(lb::kBlendModeID, mode); });
      EXPECT_EQ(r.err, 0);
      EXPECT_EQ(r.pixels.size(), source.pixels.size());
    }
}

TEST_F(DifferenceBlend, OneAndSixteenWorkersGiveTheSameBits) {
  // These pictures have 4697 pixels against the 207 of the other tests, which gives sixteen
  // workers more to share.
  const Picture source = Lower(61, 77), blend = Upper(61, 77);
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    // The lambda is called twice, with 1 and then 16 workers, and must build the whole render anew
    // each time for the comparison to mean anything.
    differencetest::ExpectSameOnWorkers([&] {
      return RenderWith(source, &blend, [&](HostedFilter& h) {
        h.SetPopup(lb::kBlendModeID, mode);
        // Limit 30 with the default slope of 50 keeps differences up to 0.3 per channel, fades
        // them up to 0.6 and drops larger ones. The pictures' varied differences thus exercise
        // more than one branch.
        h.SetSlider(lb::kBlendLimitID, 30);
      });
    });
  }
}

}  // namespace

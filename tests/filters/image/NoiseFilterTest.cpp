// "KRV Noise" and "KRV Channel Noise" through the test host: their tables, the identifiers
// projects store, their answers, handles and tracker target, and the road around the
// renderer (mix with the source, the chooser's map and views, stops).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/image/channelnoise/ChannelNoiseFilter.h"
#include "filters/image/noise/KRVNoiseParams.h"
#include "filters/image/noise/NoiseFilter.h"
#include "filters/light/LightFilterTestSupport.h"
#include "filters/stylize/StylizeDescriptorChecks.h"
#include "shell/registry/AERegistry.h"
#include "tracker/AEMotionTrackerFilter.h"
#include "ui/OverlayColors.h"

namespace {

using filtertest::HostedFilter;
using lighttest::Rendered;
using lighttest::RenderFilter;
using namespace krvnoise;

constexpr uint32_t kMixID = 0x74, kShowOverlayID = 0x84002E;
constexpr int kInsideOval = 3, kViewChosenPixels = 2;

class NoiseFilterTest : public filtertest::FilterHostTest {};

// What the two noise filters differ in. The rows count covers the whole table: 9 leading rows, the
// own rows, 37 tracker rows and 30 chooser rows, which gives 82 with six own rows and 84 with
// eight.
struct Member {
  int32_t id;
  const char* name;
  size_t rows;
  std::vector<stylizetest::OwnRowExpectation> own;  // from control 9
};

// Both filters share the parameter identifiers, so the red amount serves as the single "Noise"
// slider in one and as "Red Noise" in the other. In the last column nullptr means that the row's
// text is not compared, while "" means that it has to be empty.
const std::vector<Member>& Members() {
  static const std::vector<Member> sMembers = {
      {NoiseFilterNS::kFilterID,
       "KRV Noise",
       82,
       {{kChannelsID, "Channels", 17, kChannelsItems},
        {kRedAmountID, "Noise", 1, nullptr},
        {kRandomSeedID, "Random Seed", 1, nullptr},
        {kIndependentNoiseID, "Independent Noise", 2, ""},
        {kClipChannelsID, "Clip Channels", 2, ""},
        {kMixID, "Mix with Original", 1, nullptr}}},
      {ChannelNoiseFilterNS::kFilterID,
       "KRV Channel Noise",
       84,
       {{kRedAmountID, "Red Noise", 1, nullptr},
        {kGreenAmountID, "Green Noise", 1, nullptr},
        {kBlueAmountID, "Blue Noise", 1, nullptr},
        {kAlphaAmountID, "Alpha Noise", 1, nullptr},
        {kRandomSeedID, "Random Seed", 1, nullptr},
        {kIndependentNoiseID, "Independent Noise", 2, ""},
        {kClipChannelsID, "Clip Channels", 2, ""},
        {kMixID, "Mix with Original", 1, nullptr}}},
  };
  return sMembers;
}

// Any identifier other than that of "KRV Noise" gets the Channel Noise table, so a third member
// would need its own case here.
std::span<const AEParamInfo> TableOf(int32_t id) {
  return id == NoiseFilterNS::kFilterID ? NoiseFilterNS::sParamArray() : ChannelNoiseFilterNS::sParamArray();
}

TEST_F(NoiseFilterTest, TablesRowByRow) {
  for (const Member& m : Members()) {
    SCOPED_TRACE(m.name);
    const std::span<const AEParamInfo> table = TableOf(m.id);
    // An ASSERT, because the fixed indices below are valid only if the table has its full length.
    ASSERT_EQ(table.size(), m.rows);
    EXPECT_EQ(table[0].mParamID, 0u);
    EXPECT_EQ(table[1].mParamID, 1u);
    EXPECT_STREQ(table[1].mName, m.name);
    EXPECT_EQ(table[2].mParamID, 0x9B0005u);
    EXPECT_EQ(table[7].mParamID, 0x9B0006u);
    EXPECT_EQ(table[8].mParamID, kShowOverlayID);
    EXPECT_EQ(table[8].mFlags, 0x02);
    for (size_t i = 0; i < m.own.size(); ++i) {
      const AEParamInfo& row = table[9 + i];
      SCOPED_TRACE(m.own[i].name);
      EXPECT_EQ(row.mParamID, m.own[i].id);
      EXPECT_STREQ(row.mName, m.own[i].name);
      EXPECT_EQ(row.mNumber, m.own[i].number);
      EXPECT_EQ(row.mFlags, 0x20);
      // Only rows with an expected text are compared; the sliders carry nullptr and are skipped.
      if (m.own[i].items != nullptr) EXPECT_EQ(stylizetest::Text(row.mText), m.own[i].items);
    }
    // The tracker starts right behind the own rows, at row 15 for "KRV Noise" and row 17 for "KRV
    // Channel Noise".
    const size_t tracker = 9 + m.own.size();
    EXPECT_EQ(table[tracker].mParamID, 0x400828u);
    EXPECT_EQ(table[tracker + 36].mParamID, 0x400829u);
    EXPECT_EQ(table[tracker + 37].mParamID, 0x610021u);
    EXPECT_EQ(table.back().mParamID, 0x61001Cu);
  }
}

// Checks each filter twice: first as the host sees it after setup, with stored identifiers and
// declared defaults, then as a bare filter object asked directly for its answers.
TEST_F(NoiseFilterTest, StorageAndAnswers) {
  for (const Member& m : Members()) {
    SCOPED_TRACE(m.name);
    HostedFilter hosted(uint32_t(m.id));
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    EXPECT_TRUE(AERegistry::IsRegistered(m.id));
    // Control 1 under 0x840013, the own controls under 1, 2, ...; the rest under their rows.
    EXPECT_EQ(hosted.StoredID(1), 0x840013u);
    // The stored number is the row's place among the own rows, not its parameter identifier.
    // "Random Seed" is therefore stored under 3 in "KRV Noise" and under 5 in "KRV Channel Noise",
    // and moving a row would change what saved projects refer to.
    for (size_t i = 0; i < m.own.size(); ++i) EXPECT_EQ(hosted.StoredID(m.own[i].id), uint32_t(i + 1));
    EXPECT_EQ(hosted.StoredID(kShowOverlayID), kShowOverlayID);
    EXPECT_EQ(hosted.StoredID(0x9B0001), 0x9B0001u);
    // The defaults: "Channels" RGBA, every amount 0, "Clip Channels" on.
    if (m.id == NoiseFilterNS::kFilterID) {
      EXPECT_EQ(hosted.Declared(kChannelsID).u.pd.num_choices, 17);
      // The host counts popup choices from 1, so this 12 is the same choice as the 11 in the
      // filter's own descriptor at the end of the test.
      EXPECT_EQ(hosted.Declared(kChannelsID).u.pd.dephault, 12);
    }
    // Slider limits are 16.16 fixed-point numbers, where 65536 stands for 1: this one is 200, the
    // seed's limit below is 10000.
    EXPECT_EQ(hosted.Declared(kRedAmountID).u.fd.slider_max, 200 * 65536);
    EXPECT_EQ(hosted.Declared(kRandomSeedID).u.fd.valid_max, 10000 * 65536);
    EXPECT_EQ(hosted.Declared(kClipChannelsID).u.bd.dephault, 1);
    EXPECT_EQ(hosted.Declared(kIndependentNoiseID).u.bd.dephault, 0);
    hosted.Finish();

    SetCurrentParamDesciption(unsigned(m.id), true, true);
    // Both branches of the conditional need one common type, hence the cast of the first to the
    // base class. The pointer can delete either filter through that base because its destructor is
    // virtual.
    std::unique_ptr<FilterShell> filter(m.id == NoiseFilterNS::kFilterID
                                            ? static_cast<FilterShell*>(new NoiseFilterNS::NoiseFilter)
                                            : new ChannelNoiseFilterNS::ChannelNoiseFilter);
    EXPECT_EQ(filter->GetNumberOfParams(), int(m.rows));
    EXPECT_EQ(filter->GetMyOutFlags(), 4);
    EXPECT_EQ(filter->GetOutFlags2(), 0x1000);
    EXPECT_EQ(filter->GetThumbnailId(), 9000);
    EXPECT_STREQ(filter->GetFilterCategory(), "KRV Image");
    EXPECT_TRUE(filter->HasSplitScreenAuto());
    EXPECT_FALSE(filter->NeedsTransparentDestImage());
    std::string items;
    // The answer is the number of entries, which has to match the two items in the string.
    EXPECT_EQ(filter->BuildDynamicPopupString(items, 0), 2);
    EXPECT_EQ(items, "None|PixelChooser");
    // The own controls start at 9, so the last one is 14 or 16. It maps to the count of own rows,
    // and the control after it falls outside the stored range and keeps its row's identifier, the
    // tracker's first.
    const short last = short(8 + m.own.size());
    EXPECT_EQ(filter->MapControlIDForHostStorage(1), 0x840013);
    EXPECT_EQ(filter->MapControlIDForHostStorage(8), int(kShowOverlayID));
    EXPECT_EQ(filter->MapControlIDForHostStorage(last), int(m.own.size()));
    EXPECT_EQ(filter->MapControlIDForHostStorage(short(last + 1)), 0x400828);
    // The renderer reads "Channels" in both filters: Channel Noise describes it too, hidden.
    EXPECT_EQ(static_cast<ParamDescriptionOwner*>(dynamic_cast<ImageFamilyFilter*>(filter.get()))
                  ->GetDescriptor(kChannelsID)
                  .mDefaultValue.Int(),
              11);
  }
}

// The handles are compared by position, so their order counts as well as their colour and angle.
// The single "Noise" handle stands at angle 0, while the four channel handles are spread to 15,
// -15, 45 and -45 and so do not share a direction.
TEST_F(NoiseFilterTest, HandlesAndTracker) {
  struct Handle {
    uint32_t id;
    Pix32 colour;
    float angle;
  };
  const std::vector<Handle> noise = {{kRedAmountID, kOverlayColorRed, 0.0f}};
  const std::vector<Handle> channels = {{kRedAmountID, kOverlayColorRed, 15.0f},
                                        {kGreenAmountID, kOverlayColorGreen, -15.0f},
                                        {kBlueAmountID, kOverlayColorBlue, 45.0f},
                                        {kAlphaAmountID, kOverlayColorYellow, -45.0f}};
  for (const Member& m : Members()) {
    SCOPED_TRACE(m.name);
    const std::vector<Handle>& want = m.id == NoiseFilterNS::kFilterID ? noise : channels;
    HostedFilter hosted(uint32_t(m.id));
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    const auto calls = centredtest::Widgets(hosted);
    ASSERT_EQ(calls.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(calls[i].param, int(want[i].id));
      EXPECT_EQ(calls[i].centre, -1);
      EXPECT_EQ(calls[i].angle, want[i].angle);
      EXPECT_TRUE(centredtest::SameColour(calls[i].colour, want[i].colour));
    }
    // With the overlay row switched off the filter must draw no handle at all, although the
    // amounts are unchanged.
    hosted.SetCheckbox(kShowOverlayID, false);
    EXPECT_TRUE(centredtest::Widgets(hosted).empty());
    // Item 0 is "None" and gives target 0; item 1 is "PixelChooser" and gives a parameter of the
    // chooser.
    for (auto [item, target] : {std::pair{1, 0x610005}, {0, 0}}) {
      hosted.SetPopup(AEMotionTrackerFilter::kApplyID, item);
      filtertest::InCall(hosted, [&](FilterShell& shell) { EXPECT_EQ(shell.GetMTApplyParam(0), target) << item; });
    }
    hosted.Finish();
  }
}

// Soft alpha, so that a straight mix and an alpha-aware one part.
testhost::LayerSource SoftPicture() {
  testhost::LayerSource layer;
  layer.mWidth = lighttest::kW;
  layer.mHeight = lighttest::kH;
  // Alpha runs in eight steps from 0.3 to 1 and is at no pixel 0; at x = 1, y = 0 it is 0.3 + 0.7
  // * 3 / 7 = 0.6. Red rises with x and green with y, so neighbouring pixels differ, and blue
  // stays at 0.5.
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    return PF_PixelFloat{0.3f + 0.7f * float((x * 3 + y) % 8) / 7.0f, float(x) / 39.0f, float(y) / 29.0f, 0.5f};
  };
  return layer;
}

// Returns a setup step for RenderFilter. The lambda copies mix and chooser, so it can be kept and
// run after this function has returned. Mix is the percentage of the source: 0 shows the full
// noise, 100 the plain picture.
std::function<void(HostedFilter&)> Noisy(double mix, bool chooser = false) {
  return [=](HostedFilter& h) {
    h.SetSlider(kRedAmountID, 80);
    h.SetCheckbox(kIndependentNoiseID, true);
    h.SetSlider(kMixID, mix);
    if (!chooser) return;
    h.SetPopup(lighttest::chooser::kViewModeID, lighttest::chooser::kOn);
    h.SetPopup(lighttest::chooser::kShapeID, kInsideOval);
    // Without a blend at the oval's border, pixels are expected to be wholly inside or wholly
    // outside, which the mix test needs to sort them.
    h.SetSlider(lighttest::chooser::kRegionBlendID, 0);
  };
}

// Numbers the channels alpha, red, green, blue from 0; anything above 2 gives blue. The result is
// a double so that differences can go below zero in the integer builds too.
double Channel(const Pix& p, int c) {
  return c == 0 ? double(p.alpha) : c == 1 ? double(p.red) : c == 2 ? double(p.green) : double(p.blue);
}

TEST_F(NoiseFilterTest, MixWithTheSource) {
  const testhost::LayerSource layer = SoftPicture();
  // The source is taken from a render at 100 % instead of from the layer, so it is already in the
  // pixel format of the build. The comparison with the untouched render below confirms that it
  // holds no noise.
  const std::vector<Pix> source = RenderFilter(NoiseFilterNS::kFilterID, Noisy(100), 0, layer).pixels;
  const std::vector<Pix> effect = RenderFilter(NoiseFilterNS::kFilterID, Noisy(0), 0, layer).pixels;
  const std::vector<Pix> untouched = RenderFilter(NoiseFilterNS::kFilterID, [](HostedFilter& h) {
                                       h.SetPopup(kChannelsID, kFirstSeparator);
                                     }, 0, layer).pixels;
  // 100 % gives the source exactly; 0 % leaves the noise as it is.
  EXPECT_TRUE(lighttest::Same(source, untouched));
  // The noise has to be clearly visible. If effect and source were nearly equal, every mix formula
  // below would hold whatever the share.
  EXPECT_GT(centredtest::Largest(effect, source), 10 * lighttest::kLevel);

  // With the chooser on an oval the mix runs through its weights: inside the effect, outside
  // the source; alpha mixes like a colour. In the integer builds the map takes 50.3 % as
  // 128/256, the uniform mix as 128.768/256.
  const std::vector<Pix> oval = RenderFilter(NoiseFilterNS::kFilterID, Noisy(0, true), 0, layer).pixels;
  const std::vector<Pix> ovalHalf = RenderFilter(NoiseFilterNS::kFilterID, Noisy(50.3, true), 0, layer).pixels;
  const std::vector<Pix> half = RenderFilter(NoiseFilterNS::kFilterID, Noisy(50.3), 0, layer).pixels;
  // The two shares differ only in the integer builds. With source 100 and effect 200 the map gives
  // 150 and the uniform mix 149.7.
  const double mapShare = BuildTraits::kIsInteger ? 128.0 / 256.0 : 50.3 / 100.0;
  const double plainShare = float(50.3) / 100.0f;
  // Integer pixels are rounded, so they may be off by one level; float pixels have to match
  // closely.
  const double tolerance = BuildTraits::kIsInteger ? 1.0 : 1e-5;
  int inside = 0, outside = 0;
  for (size_t i = 0; i < source.size(); ++i) {
    // A pixel equals the effect if it is inside the oval and the source if it is outside. Where
    // the noise changed nothing both are true, and such a pixel counts for neither side.
    const bool in = lighttest::Distance(oval[i], effect[i]) == 0.0;
    const bool out = lighttest::Distance(oval[i], source[i]) == 0.0;
    inside += in && !out;
    outside += out && !in;
    for (int c = 0; c < 4; ++c) {
      const double s = Channel(source[i], c), e = Channel(effect[i], c);
      EXPECT_NEAR(Channel(half[i], c), s + (e - s) * (1.0 - plainShare), tolerance) << i << " " << c;
      // The map's share is checked only at pixels known to be inside, since outside the oval the
      // source shows whatever the amount.
      if (in && !out) EXPECT_NEAR(Channel(ovalHalf[i], c), s + (e - s) * (1.0 - mapShare), tolerance) << i;
    }
  }
  // At least a tenth of the picture must lie on each side; otherwise an empty or a full oval would
  // let the checks above pass without testing the weights.
  EXPECT_GT(inside, int(source.size()) / 10);
  EXPECT_GT(outside, int(source.size()) / 10);
}

TEST_F(NoiseFilterTest, ChooserViewsAndStops) {
  const testhost::LayerSource layer = SoftPicture();
  const Rendered effect = RenderFilter(ChannelNoiseFilterNS::kFilterID, Noisy(0), 0, layer);
  // The chooser draws its view of the chosen pixels; no noise is rendered.
  const Rendered view = RenderFilter(ChannelNoiseFilterNS::kFilterID, [](HostedFilter& h) {
    // Noisy runs first because it sets the view mode to "on" itself; the next line then replaces
    // that with the view of the chosen pixels. In the other order the view would be lost.
    Noisy(0, true)(h);
    h.SetPopup(lighttest::chooser::kViewModeID, kViewChosenPixels);
  }, 0, layer);
  EXPECT_EQ(view.err, 0);
  // The same amounts give a different picture here, which shows that the view replaced the normal
  // result.
  EXPECT_FALSE(lighttest::Same(view.pixels, effect.pixels));
  // A stop at the first check answers 517 without rendering.
  for (int32_t id : {NoiseFilterNS::kFilterID, ChannelNoiseFilterNS::kFilterID})
    EXPECT_EQ(RenderFilter(uint32_t(id), Noisy(0), 1, layer).err, PF_Interrupt_CANCEL) << id;
}

}  // namespace

// "KRV Alpha Map" through the test host: its table, the identifiers projects store, its
// answers, the greying of "Curve Shape", each curve's render against the table worked out in
// the test, the mix back, a host without curve controls, damaged values and the worker count.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AlphaMapHostSupport.h"
#include "compat/Multiprocessing.h"
#include "filters/FilterHostFixture.h"
#include "filters/image/alphamap/AlphaMapFilter.h"
#include "filters/image/alphamap/AlphaMapTable.h"
#include "filters/stylize/StylizeDescriptorChecks.h"
#include "filters/stylize/StylizeSupervisionChecks.h"
#include "pixelops/maputil/PixMapMix.h"
#include "shell/registry/AERegistry.h"

namespace {

using filtertest::HostedFilter;
using namespace AlphaMapFilterNS;
using namespace alphamaptest;

constexpr uint32_t kBlurMatteID = 0x610017;

class AlphaMapFilterTest : public filtertest::FilterHostTest {};

// A hosted filter set up over the soft picture. The destructor calls Finish in its body, while the
// picture and the host are still alive, because members are destroyed only after the body ends.
struct Hosted {
  explicit Hosted(testhost::HostProfile profile = testhost::HostProfile::AfterEffects())
      : hosted(static_cast<uint32_t>(kFilterID), std::move(profile)) {
    hosted.BindSource(picture);
    EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  }
  ~Hosted() { hosted.Finish(); }
  // Sets all three controls on every call, so nothing carries over from an earlier render, and a
  // record changed through SetStored is lost as soon as this runs again. Items count from 0.
  // Without an err pointer, RenderPixels itself expects the render to succeed.
  std::vector<Pix> Render(int item, double level, double mix = 0, PF_Err* err = nullptr) {
    hosted.SetPopup(kAlphaMapID, item);
    hosted.SetSlider(kOutputLevelID, level);
    hosted.SetSlider(kMixID, mix);
    return RenderPixels(hosted, err);
  }
  // Declared before source, which is read from it: members are initialised in declaration order.
  testhost::LayerSource picture = SoftPicture();
  HostedFilter hosted;
  const std::vector<Pix> source = lighttest::SourcePixels(picture);
};

// The curve an untouched "Curve Shape" is expected to hold, not the menu's Smooth item, which the
// reference works out with Smoothstep. The reference reads these samples for Custom alone.
GraphData Smooth() {
  GraphData g;
  g.Init(6);
  return g;
}

TEST_F(AlphaMapFilterTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 73u);
  EXPECT_STREQ(table[1].mName, "KRV Alpha Map");
  // Each entry is id, name, number and menu text; a null text skips the menu check. For the popup
  // the number is its count of choices.
  const stylizetest::OwnRowExpectation own[] = {{kAlphaMapID, "Alpha Map", 3, "Triangular|Smooth|Custom"},
                                                {kCurveShapeID, "Curve Shape", 1, nullptr},
                                                {kOutputLevelID, "Output Level", 1, nullptr},
                                                {kMixID, "Mix with Original", 1, nullptr}};
  // The filter's own rows are 2 to 5; the checks after the loop pin where the rows behind them
  // start and end, 72 being the last of 73.
  for (size_t i = 0; i < 4; ++i) {
    const AEParamInfo& row = table[2 + i];
    SCOPED_TRACE(own[i].name);
    EXPECT_EQ(row.mParamID, own[i].id);
    EXPECT_STREQ(row.mName, own[i].name);
    EXPECT_EQ(row.mNumber, own[i].number);
    EXPECT_EQ(row.mFlags, 0x20);
    if (own[i].items != nullptr) EXPECT_EQ(stylizetest::Text(row.mText), own[i].items);
  }
  EXPECT_EQ(table[6].mParamID, 0x400828u);
  EXPECT_EQ(table[42].mParamID, 0x400829u);
  EXPECT_EQ(table[43].mParamID, 0x610021u);
  EXPECT_EQ(table[72].mParamID, 0x61001Cu);
}

TEST_F(AlphaMapFilterTest, StorageAndAnswers) {
  {
    Hosted t;
    HostedFilter& h = t.hosted;
    EXPECT_TRUE(AERegistry::IsRegistered(kFilterID));
    EXPECT_EQ(h.StoredID(1), 0x840013u);
    // Two controls are stored under small numbers and two under their own identifiers. Saved
    // projects find their values by these, so they must not change.
    EXPECT_EQ(h.StoredID(kAlphaMapID), 1u);
    EXPECT_EQ(h.StoredID(kCurveShapeID), kCurveShapeID);
    EXPECT_EQ(h.StoredID(kOutputLevelID), 2u);
    EXPECT_EQ(h.StoredID(kMixID), kMixID);
    EXPECT_EQ(h.Declared(kAlphaMapID).u.pd.num_choices, 3);
    // The host counts choices from 1, so 3 is Custom.
    EXPECT_EQ(h.Declared(kAlphaMapID).u.pd.dephault, 3);
    // Sliders are 16.16 fixed point, 65536 being 1.0: values up to 511 are valid, though the
    // slider itself ends at 255.
    EXPECT_EQ(h.Declared(kOutputLevelID).u.fd.valid_max, 511 * 65536);
    EXPECT_EQ(h.Declared(kOutputLevelID).u.fd.slider_max, 255 * 65536);
    EXPECT_EQ(h.Declared(kOutputLevelID).u.fd.dephault, 255 * 65536);
    // Its own "Blur Matte", before the chooser's.
    EXPECT_EQ(h.Declared(kBlurMatteID).u.fd.valid_max, 1000 * 65536);
    EXPECT_EQ(h.Declared(kBlurMatteID).u.fd.slider_max, 50 * 65536);
    EXPECT_EQ(h.Declared(kBlurMatteID).u.fd.dephault, 5 * 65536);
  }
  SetCurrentParamDesciption(unsigned(kFilterID), true, true);
  AlphaMapFilter filter;
  EXPECT_EQ(filter.GetNumberOfParams(), 73);
  EXPECT_EQ(filter.GetMyOutFlags(), 0);
  EXPECT_EQ(filter.GetOutFlags2(), 0x1000);
  EXPECT_FALSE(filter.HasSplitScreenAuto());
  EXPECT_TRUE(filter.ReallySuperviseAllControls());
  EXPECT_FALSE(filter.DiscardLegacySequenceData());
  EXPECT_FALSE(filter.CanReadVersion1SequenceData());
  EXPECT_EQ(filter.GetLegacySeqDataLength(), 1044);
  EXPECT_EQ(filter.GetPixelChooserOptions(), 64u);
}

TEST_F(AlphaMapFilterTest, CurveShapeFollowsAlphaMapAfterAChangeOfAnyControl) {
  Hosted t;
  HostedFilter& h = t.hosted;
  // Returning to 0 after 2 shows that the control is greyed again, not only enabled once.
  for (int item : {0, 1, 2, 0}) {
    stylizetest::ChangePopup(h, kAlphaMapID, item);
    EXPECT_EQ(h.Enabled(kCurveShapeID), item == kCustom) << item;
  }
  // "Alpha Map" set to Custom without a word, then another control changed.
  h.SetPopup(kAlphaMapID, kCustom);
  // The loop left "Curve Shape" greyed, so only the change reported for Output Level can enable it
  // here.
  h.SetSlider(kOutputLevelID, 100);
  ASSERT_EQ(h.dispatcher.UserChangedParam(h.IndexOf(kOutputLevelID)), 0);
  EXPECT_TRUE(h.Enabled(kCurveShapeID));
}

// Every row of Alpha Map's table is supervised; the filter set up next in the process keeps
// its own rows' supervision.
TEST_F(AlphaMapFilterTest, SupervisingEveryRowLeavesTheNextFilterAlone) {
  auto supervised = [](uint32_t id) {
    HostedFilter h(id);
    EXPECT_EQ(h.dispatcher.Setup(), 0);
    std::vector<bool> rows;
    for (int i = 0; i < h.effect.Params().Count(); ++i)
      rows.push_back((h.effect.Params().Declared(i).flags & PF_ParamFlag_SUPERVISE) != 0);
    h.Finish();
    return rows;
  };
  constexpr uint32_t kComposite = 252;
  // Taken before the Alpha Map filter is first set up in this test, so that the last line can
  // compare the same filter's flags before and after.
  const std::vector<bool> alone = supervised(kComposite);
  const std::vector<bool> alpha = supervised(static_cast<uint32_t>(kFilterID));
  EXPECT_TRUE(alpha[4]) << "Output Level";
  EXPECT_EQ(supervised(kComposite), alone);
}

TEST_F(AlphaMapFilterTest, EachCurveMapsAlphaAsItsTableSays) {
  Hosted t;
  // In 8 bits, alpha 64 on the tent becomes 128 at level 255, 64 at 127.5, and 255 at 511, where
  // 256.5 is held to white. Level 0 clears every alpha.
  for (int item : {kTriangular, kSmooth, kCustom})
    for (double level : {0.0, 127.5, 255.0, 511.0}) {
      const std::string what = "item " + std::to_string(item) + " at " + std::to_string(level);
      ExpectMapped(t.Render(item, level), t.source, item, level, Smooth(), what);
    }
}

TEST_F(AlphaMapFilterTest, MixWithTheSource) {
  Hosted t;
  const std::vector<Pix> effect = t.Render(kTriangular, 255);
  // A full mix must give back the source: exactly in integer builds, within rounding in float.
  EXPECT_LE(centredtest::Largest(t.Render(kTriangular, 255, 100), t.source), BuildTraits::kIsInteger ? 0.0 : 1e-6);
  // 40 %: alpha-aware toward the source.
  const std::vector<Pix> mixed = t.Render(kTriangular, 255, 40);
  // want starts as the effect and has the source mixed into it in place. Pixel 25 of the 24-wide
  // picture is row 1, column 1.
  PixWorld want(kPictureW, kPictureH), from(kPictureW, kPictureH);
  for (size_t i = 0; i < effect.size(); ++i) {
    want.Line(int(i) / kPictureW).pixels[i % kPictureW] = effect[i];
    from.Line(int(i) / kPictureW).pixels[i % kPictureW] = t.source[i];
  }
  // The amount runs to 256, so 40 % is 102.4.
  MixPixMapsAlphaAware(from, want, 40.0f / 100.0f * 256.0f);
  for (size_t i = 0; i < effect.size(); ++i)
    ASSERT_TRUE(colortest::Same(mixed[i], want.Line(int(i) / kPictureW).pixels[i % kPictureW])) << i;
  // The chooser over a rectangle: the effect inside, the source outside.
  lighttest::ChooseRectangle(t.hosted);
  const std::vector<Pix> chosen = t.Render(kTriangular, 255);
  // Counts only pixels where effect and source differ; one that is equal in both would prove
  // nothing about the rectangle.
  int inside = 0, outside = 0;
  for (size_t i = 0; i < chosen.size(); ++i) {
    inside += colortest::Same(chosen[i], effect[i]) && !colortest::Same(chosen[i], t.source[i]);
    outside += colortest::Same(chosen[i], t.source[i]) && !colortest::Same(chosen[i], effect[i]);
  }
  EXPECT_GT(inside, 0);
  EXPECT_GT(outside, 0);
}

TEST_F(AlphaMapFilterTest, AHostWithoutCurveControlsShowsTheSourceWithAMessage) {
  Hosted t(testhost::HostProfile::AfterEffects(12, 10));  // After Effects 6.0
  // Starts nonzero so that the 0 below must come from the render.
  PF_Err err = -1;
  const std::vector<Pix> out = t.Render(kTriangular, 255, 0, &err);
  EXPECT_EQ(err, 0);
  size_t same = 0, white = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    same += colortest::Same(out[i], t.source[i]);
    // The picture has no white pixel of its own, its red stopping at 250 of 255, so any white
    // belongs to the message.
    white += out[i].red == BuildTraits::kWhite && out[i].green == BuildTraits::kWhite && out[i].blue == BuildTraits::kWhite;
  }
  EXPECT_GT(same, out.size() / 2) << "the source around the message";
  EXPECT_GT(white, 0u) << "the message";
}

// A value as a damaged project stores it, past what the host's controls would let through.
void SetStored(HostedFilter& h, uint32_t id, const std::function<void(PF_ParamDef&)>& change) {
  // Copies the whole record at the current time, so the change touches one field and the rest is
  // written back as it was.
  PF_ParamDef record = h.effect.Params().ValueAt(h.IndexOf(id), h.dispatcher.Time());
  change(record);
  h.effect.Params().SetRecord(h.IndexOf(id), record);
}

TEST_F(AlphaMapFilterTest, DamagedValuesGiveDefinedAlphas) {
  Hosted t;
  // Items beyond the menu keep alpha.
  for (int item : {3, 4, 100, 255}) {
    // Puts valid values in every control first; the damaged one is then rendered with
    // RenderPixels, since Render would overwrite it.
    t.Render(kTriangular, 255);
    // Stored values count from 1: item 3 is stored as 4, the first past the three choices.
    SetStored(t.hosted, kAlphaMapID, [item](PF_ParamDef& r) { r.u.pd.value = item + 1; });
    ExpectMapped(RenderPixels(t.hosted), t.source, item, 255, Smooth(), "item " + std::to_string(item));
  }
  // Levels far beyond the slider: the tent clips at full over all but its ends; below 0: clear.
  for (double level : {30000.0, -30000.0}) {
    t.Render(kTriangular, 255);
    // 30000 * 65536 is 1966080000, which still fits a signed 32-bit value; 32768 would not. In 8
    // bits alpha 1 becomes 235 at this level, and alpha 2 is already held at 255.
    SetStored(t.hosted, kOutputLevelID, [level](PF_ParamDef& r) { r.u.fd.value = PF_Fixed(level * 65536); });
    ExpectMapped(RenderPixels(t.hosted), t.source, kTriangular, level, Smooth(), "level " + std::to_string(level));
  }
}

TEST_F(AlphaMapFilterTest, OneAndSixteenWorkersAgree) {
  for (int item : {kTriangular, kCustom}) {
    std::vector<std::vector<Pix>> renders;
    for (unsigned workers : {1u, 16u}) {
      // Set before the host is built, so setup and render both run under this count.
      MPSetProcessorsForTesting(workers);
      Hosted t;
      // Level 300 pushes the tent's middle past white, so the comparison covers clipped entries as
      // well.
      renders.push_back(t.Render(item, 300));
      MPSetProcessorsForTesting(0);
    }
    EXPECT_TRUE(lighttest::Same(renders[0], renders[1])) << item;
  }
}

}  // namespace

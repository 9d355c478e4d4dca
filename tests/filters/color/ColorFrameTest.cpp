// The colour-correction frame through the test host: identities and tables of the family's
// filters, and the render road on "KRV Brightness-Contrast" (mix, pixel chooser, abort,
// preserves-opacity, overlays).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/blur/ChannelBlurRows.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/color/PresetRenumbering.h"
#include "filters/color/brightnesscontrast/BrightnessContrastFilter.h"
#include "filters/color/brightnesscontrast/BrightnessContrastRenderer.h"
#include "filters/color/colorbalancergb/ColorBalanceRGBFilter.h"
#include "filters/color/gammapedestalgain/GammaPedestalGainFilter.h"
#include "filters/color/tint/TintFilter.h"
#include "filters/color/toner/TonerFilter.h"
#include "shell/common/HostIdentification.h"
#include "shell/registry/AERegistry.h"
#include "support/TempFolder.h"
#include "ui/ContainerOverlay.h"

namespace {

using namespace colortest;

// Adds nothing to the shared fixture except a suite name. Each test hosts its own filter, directly
// or through RenderWith, and closes it with Finish, so no control setting carries over from one
// test to the next.
class ColorFrame : public filtertest::FilterHostTest {};

// The expected values for one filter. own, ownPrecision and, when it is filled, ownFlags run in
// parallel and are read with the same index, so they must have equal lengths. ezMode includes the
// closing -1.
struct Documented {
  int32_t id;
  const char* name;
  const char* presetTitle;
  int rows;
  std::vector<uint32_t> own;  // rows 9 on before the tracker
  std::vector<int64_t> ownPrecision;
  int64_t overlayFlags;
  std::vector<int> ezMode;
  // The filter's table; naming it also links the filter's registrar into this program.
  std::span<const AEParamInfo> (*table)();
  std::vector<int64_t> ownFlags = {};  // empty: 0x20 in every own row
};

// rows counts the whole table including row 0: 9 leading rows, the filter's own rows, 37 tracker
// rows and 30 chooser rows. With three own rows that is 9 + 3 + 37 + 30 = 79, with twelve it is
// 88. Adding a parameter to a filter therefore changes own, ownPrecision and rows together.
const Documented kFilters[] = {
    {209, "KRV Brightness-Contrast", "KRV Brightness and Contrast", 79, {1, 2, 116}, {2, 2, 1}, 0x20, {1, 2, 116, -1},
     &BrightnessContrastFilterNS::sParamArray},
    {211, "KRV Color Balance RGB", "KRV Color Balance RGB", 80, {1, 2, 3, 116}, {1, 1, 1, 1}, 0x02, {1, 2, 3, 116, -1},
     &ColorBalanceRGBFilterNS::sParamArray},
    {208, "KRV Gamma-Pedestal-Gain", "KRV Gamma-Pedestal-Gain", 88, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 116},
     {2, 0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1}, 0x02, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 116, -1},
     &GammaPedestalGainFilterNS::sParamArray, {0x20, 0x40, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}},
    {214, "KRV Tint", "KRV Tint", 79, {1, 2, 3}, {0, 0, 1}, 0x02, {1, 2, 3, -1}, &TintFilterNS::sParamArray},
    {215, "KRV Toner", "KRV Toner", 80, {1, 2, 3, 4}, {0, 0, 0, 1}, 0x02, {1, 2, 3, 4, -1}, &TonerFilterNS::sParamArray},
};

// Takes ownership of the raw pointer from the registry. The registry has to be filled first, which
// is why the callers create a HostedFilter and run Setup before they build anything here.
std::unique_ptr<FilterShell> Build(int32_t id) { return std::unique_ptr<FilterShell>(AERegistry::BuildFilter(id, false)); }

TEST_F(ColorFrame, IdentitiesAndTablesRowByRow) {
  for (const Documented& d : kFilters) {
    SCOPED_TRACE(d.name);
    ASSERT_EQ(d.table().size(), size_t(d.rows));
    filtertest::HostedFilter hosted(d.id);  // the module's first call registers the suite
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    ASSERT_TRUE(AERegistry::IsRegistered(d.id));
    EXPECT_EQ(AERegistry::BuildCallbacks(d.id), nullptr);
    std::unique_ptr<FilterShell> f = Build(d.id);
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->GetFilterName(), d.name);
    EXPECT_STREQ(f->GetPresetMatchName(), d.name);
    EXPECT_STREQ(f->GetFilterCategory(), "KRV Color Correction");
    EXPECT_EQ(f->GetThumbnailId(), 9000);
    EXPECT_EQ(f->GetMyOutFlags(), 0);
    EXPECT_EQ(f->GetOutFlags2(), 0x1000);
    EXPECT_TRUE(f->ConvertsKRVSmallNumberParams());

    std::vector<int> ez;
    // The value is stored before it is tested, so the closing -1 lands in the vector and is
    // compared as well. The loop has no other bound and relies on the list ending in -1.
    for (const int* p = f->GetEZModeControls(); ; ++p) {
      ez.push_back(*p);
      if (*p == -1) break;
    }
    EXPECT_EQ(ez, d.ezMode);
    // A -1 in first place means the list is empty.
    EXPECT_EQ(f->GetCheckOutControls()[0], -1);

    ASSERT_EQ(f->GetNumberOfParams(), d.rows);
    const AEParamInfo* rows = f->GetAEParamInfoArray();
    // Compares addresses, not contents: the filter must hand out the static table itself, so the
    // checks on d.table() in the other tests hold for the filter too.
    EXPECT_EQ(rows, d.table().data());
    EXPECT_EQ(rows[0].mParamID, 0u);
    EXPECT_EQ(rows[1].mParamID, 0x840013u);
    EXPECT_STREQ(rows[1].mName, d.presetTitle);
    EXPECT_EQ(rows[2].mParamID, 0x9B0005u);
    EXPECT_EQ(rows[7].mParamID, 0x9B0006u);
    EXPECT_EQ(rows[8].mParamID, 0x84002Eu);
    EXPECT_STREQ(rows[8].mName, "Show Overlay Controls");
    EXPECT_EQ(rows[8].mFlags, d.overlayFlags);
    const size_t own = d.own.size();
    for (size_t i = 0; i < own; ++i) {
      EXPECT_EQ(rows[9 + i].mParamID, d.own[i]) << i;
      EXPECT_EQ(rows[9 + i].mNumber, d.ownPrecision[i]) << i;
      // An empty ownFlags stands for 0x20 throughout; only a filter with a differing row, such as
      // the 0x40 in the second own row of 208, lists them all.
      EXPECT_EQ(rows[9 + i].mFlags, d.ownFlags.empty() ? 0x20 : d.ownFlags[i]) << i;
    }
    // 37 tracker rows, then the 30 rows of the chooser.
    const int tracker = 9 + int(own);
    EXPECT_EQ(rows[tracker].mParamID, 0x400828u);
    EXPECT_EQ(rows[tracker + 36].mParamID, 0x400829u);
    EXPECT_EQ(rows[tracker + 37].mParamID, 0x610021u);
    EXPECT_EQ(rows[d.rows - 1].mParamID, 0x61001Cu);
    EXPECT_EQ(tracker + 37 + 30, d.rows);

    EXPECT_EQ(f->MapControlID(1), 0x840013);
    // Valid rows run from 0 to rows - 1, so this index is one past the end and must map to 0.
    EXPECT_EQ(f->MapControlID(short(d.rows)), 0);
    // Row 9 is the first row after the shared leading ones, hence the first entry of own.
    EXPECT_EQ(f->MapControlIDForHostStorage(9), int(d.own[0]));
    char about[256] = {};
    EXPECT_EQ(f->About(about), 0);
    // rfind with start position 0 can match only at the very beginning, which makes this a prefix
    // test. The carriage return ends the first line, so a longer version number would not pass.
    EXPECT_EQ(std::string(about).rfind("Kervala 7.0.0.377\r", 0), 0u) << about;
    hosted.Finish();
  }
}

// The rows every family shares ("Compare", tracker, chooser without "Apply PixelChooser") as
// the blur family documents them, and every control kept in the host under its identifier.
TEST_F(ColorFrame, SharedRowsAsDocumentedAndStoredUnderTheirIdentifiers) {
  const std::vector<channelblurtest::DocumentedRow> documented = channelblurtest::DocumentedRows();
  // Documented rows 2 to 7 are the six compare rows. From row 21 on come the tracker and the
  // chooser; with 0x610022 left out they must number 37 + 30 = 67.
  std::vector<channelblurtest::DocumentedRow> compare(documented.begin() + 2, documented.begin() + 8), after;
  for (size_t i = 21; i < documented.size(); ++i)
    if (documented[i].id != 0x610022) after.push_back(documented[i]);
  ASSERT_EQ(after.size(), 67u);
  const auto expectRow = [](const AEParamInfo& row, const channelblurtest::DocumentedRow& want) {
    SCOPED_TRACE(want.name);
    EXPECT_EQ(row.mParamID, want.id);
    // EXPECT_STREQ treats a null pointer and an empty string as different, so a row without a name
    // is turned into "" first.
    EXPECT_STREQ(row.mName != nullptr ? row.mName : "", want.name);
    EXPECT_EQ(row.mFlags, want.flags);
    EXPECT_EQ(row.mNumber, want.number);
    if (want.items != nullptr) EXPECT_STREQ(row.mText, want.items);
  };
  for (const Documented& d : kFilters) {
    SCOPED_TRACE(d.name);
    const std::span<const AEParamInfo> rows = d.table();
    for (size_t i = 0; i < compare.size(); ++i) expectRow(rows[2 + i], compare[i]);
    // The tracker's position shifts with the number of own rows: row 12 for Brightness-Contrast,
    // row 21 for Gamma-Pedestal-Gain.
    const size_t tracker = 9 + d.own.size();
    for (size_t i = 0; i < after.size(); ++i) expectRow(rows[tracker + i], after[i]);

    filtertest::HostedFilter hosted(d.id);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    ASSERT_EQ(hosted.effect.Params().Count(), d.rows);
    EXPECT_EQ(uint32_t(hosted.effect.Params().Declared(1).uu.id), 0x840013u);
    for (int i = 2; i < d.rows; ++i)
      EXPECT_EQ(uint32_t(hosted.effect.Params().Declared(i).uu.id), rows[size_t(i)].mParamID) << i;
    hosted.Finish();
  }
}

// A preset that stored "Contrast" under the other numbering, 0x950002, loads into 2.
TEST_F(ColorFrame, PresetsLoadSmallNumbersUnderEitherNumbering) {
  krvtest::TempFolder folder;
  filtertest::HostedFilter hosted(BrightnessContrastFilterNS::kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.SetSlider(2, 37.0);
  std::string document = SavedPreset(hosted, folder.path() / "plain.kvs");
  // Asserted because an unchanged document would still load, and the test would then prove only
  // the plain numbering.
  ASSERT_TRUE(Renumber(document, 2, 0x950002));

  // Moves the control away from 37, so that finding 37 afterwards can only be the work of the
  // preset.
  hosted.SetSlider(2, 0.0);
  EXPECT_TRUE(LoadPreset(hosted, folder.path() / "grouped.kvs", document));
  EXPECT_EQ(hosted.effect.Params().ValueAt(hosted.IndexOf(2), 0).u.fd.value, testhost::ToFixed(37.0));
  hosted.Finish();
}

TEST_F(ColorFrame, TrackerDrivesTheChoosersFirstPoint) {
  filtertest::HostedFilter hosted(BrightnessContrastFilterNS::kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  for (uint32_t id : {1u, 2u, 116u, 0x84002Eu}) EXPECT_EQ(hosted.StoredID(id), id);
  constexpr uint32_t kApply0 = 0x40082F;
  hosted.SetPopup(kApply0, 1);
  filtertest::InCall(hosted, [](FilterShell& f) {
    EXPECT_EQ(f.GetMTApplyParam(0), 0x610005);
    // 0 is the answer for no parameter: here for an index far out of range, and below for index 0
    // once the popup is back at 0.
    EXPECT_EQ(f.GetMTApplyParam(1000), 0);
  });
  hosted.SetPopup(kApply0, 0);
  filtertest::InCall(hosted, [](FilterShell& f) { EXPECT_EQ(f.GetMTApplyParam(0), 0); });
  hosted.Finish();
}

TEST_F(ColorFrame, OverlaysPerOwnParameter) {
  // One expected widget; colour is an index into the colours array below.
  struct Expected {
    int param;
    int colour;  // 0 red, 1 green, 2 blue
    float angle;
  };
  const std::pair<int32_t, std::vector<Expected>> cases[] = {
      {209, {{1, 0, 15.0f}, {2, 2, -15.0f}}},
      {211, {{1, 0, 0.0f}, {2, 1, 30.0f}, {3, 2, -30.0f}}},
      {208, {{3, 0, 0.0f}, {4, 1, 30.0f}, {5, 2, -30.0f}}},
      {214, {{3, 0, 0.0f}}},
      {215, {{4, 0, 0.0f}}},
  };
  const Pix32 colours[] = {{{255, 230, 32, 32}}, {{255, 32, 192, 32}}, {{255, 32, 32, 230}}};
  for (const auto& [id, expected] : cases) {
    SCOPED_TRACE(id);
    filtertest::HostedFilter hosted(id);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    const auto on = RegisteredWidgets(hosted);
    // Asserted rather than expected, since the loop indexes both lists with the same i. Widgets
    // must also come in the listed order.
    ASSERT_EQ(on.size(), expected.size());
    for (size_t i = 0; i < on.size(); ++i) {
      EXPECT_EQ(on[i].param, expected[i].param);
      const Pix32 c = colours[expected[i].colour];
      EXPECT_TRUE(on[i].colour.red == c.red && on[i].colour.green == c.green && on[i].colour.blue == c.blue) << i;
      EXPECT_EQ(on[i].angle, expected[i].angle);
      EXPECT_EQ(on[i].centre, -1);
    }
    hosted.SetCheckbox(0x84002E, false);
    EXPECT_TRUE(RegisteredWidgets(hosted).empty());
    hosted.Finish();
  }
}

// ---- the render road ----

constexpr int kW = 96, kH = 64;

// A pure function of the position, so tests can recompute any source pixel instead of keeping a
// copy. Red rises from 0 at the left edge to white at x = 95, green likewise downwards, and blue
// stays at a quarter. Integer builds truncate: half of 255 is stored as 127.
Pix PictureAt(int x, int y) {
  Pix p{};
  const double white = double(kBuildWhiteLevel);
  p.alpha = Channel(x % 3 == 0 ? white / 2 : white);  // some half-transparent pixels
  p.red = Channel(white * x / (kW - 1));
  p.green = Channel(white * y / (kH - 1));
  p.blue = Channel(white / 4);
  return p;
}

struct Rendered {
  PF_Err err;
  std::vector<Pix> pixels;
};

// One render of Brightness-Contrast 40 / 30 over the picture, after set.
Rendered RenderWith(const std::function<void(filtertest::HostedFilter&)>& set) {
  filtertest::HostedFilter hosted(BrightnessContrastFilterNS::kFilterID);
  hosted.host.SetRequireBalancedSuites(true);
  hosted.BindSource(LayerOf(MakePicture(kW, kH, PictureAt)));
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.SetSlider(1, 40.0);
  hosted.SetSlider(2, 30.0);
  set(hosted);
  testhost::OwnedWorld out;
  Rendered r{hosted.Render(out), {}};
  // Pixels are read only after a successful render; on an error the vector stays empty, so err has
  // to be checked before indexing.
  if (r.err == 0) r.pixels = PixelsOf(out);
  EXPECT_EQ(out.World().data == nullptr, false);
  out.Release();
  hosted.Finish();
  return r;
}

// The pass alone, as the reference of the effect.
Pix Effect(const Pix& in) {
  BrightnessContrastFilterNS::BrightnessContrastParams params(nullptr, nullptr);
  // These two values must match the sliders in RenderWith. By the formula, contrast 30 gives c =
  // 100 / 70.1 = 1.4265 and brightness 40 adds 102 in the 8-bit build, so level 100 becomes -27.5
  // * 1.4265 + 127.5 + 102 = 190.27, stored as 190.
  params.mBrightness = 40.0f;
  params.mContrast = 30.0f;
  Pix out = in;
  const BrightnessContrastFilterNS::BrightnessContrastPass pass(params);
  pass(in, out);
  return out;
}

TEST_F(ColorFrame, MixWithOriginalIsStraight) {
  const Rendered pure = RenderWith([](auto&) {});
  ASSERT_EQ(pure.err, 0);
  const Rendered original = RenderWith([](auto& h) { h.SetSlider(116, 100.0); });
  const Rendered half = RenderWith([](auto& h) { h.SetSlider(116, 50.0); });
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const size_t i = size_t(y * kW + x);
      const Pix src = PictureAt(x, y);
      ASSERT_TRUE(Same(pure.pixels[i], Effect(src))) << x << "," << y;
      ASSERT_TRUE(Same(original.pixels[i], src)) << x << "," << y;
      // Half way between, whatever the alpha: colours are not weighted by it.
      const double tolerance = BuildTraits::kIsInteger ? 1.0 : 1e-6;
      ASSERT_NEAR(double(half.pixels[i].red), (double(src.red) + double(pure.pixels[i].red)) / 2, tolerance);
      ASSERT_NEAR(double(half.pixels[i].blue), (double(src.blue) + double(pure.pixels[i].blue)) / 2, tolerance);
      ASSERT_EQ(half.pixels[i].alpha, src.alpha);
    }
  }
}

TEST_F(ColorFrame, ChooserWeightPicksSourceOrEffect) {
  constexpr uint32_t kViewModeID = 0x610021, kShapeID = 0x610004;
  const Rendered r = RenderWith([&](auto& h) {
    h.SetPopup(kViewModeID, 1);  // on
    h.SetPopup(kShapeID, 1);     // inside a rectangle: from the centre to near the bottom-right
  });
  ASSERT_EQ(r.err, 0);
  // The rectangle starts at the centre, so the top-left corner lies outside it and must come back
  // untouched.
  EXPECT_TRUE(Same(r.pixels[0], PictureAt(0, 0)));  // weight 0
  // Inside the box the weight reaches 1 (the effect); its soft edge lies between.
  int effectPixels = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const Pix got = r.pixels[size_t(y * kW + x)], src = PictureAt(x, y), fx = Effect(src);
      // The comparison result counts as 0 or 1, giving the number of pixels that show the full
      // effect.
      effectPixels += Same(got, fx);
      // Any weight from 0 to 1 keeps the result between source and effect. Taking min and max
      // avoids assuming which is brighter, and 1e-4 leaves room for float rounding while staying
      // below one integer level.
      EXPECT_GE(double(got.red), std::min(double(src.red), double(fx.red)) - 1e-4) << x << "," << y;
      EXPECT_LE(double(got.red), std::max(double(src.red), double(fx.red)) + 1e-4) << x << "," << y;
    }
  }
  // Without this, a render that returned the source everywhere would satisfy the bounds above.
  EXPECT_GT(effectPixels, 0);
}

TEST_F(ColorFrame, AbortBeforeRenderingAnswers517) {
  // The host signals the abort from the first call on. RenderWith still checks that the output has
  // a buffer and finishes the host normally.
  const Rendered r = RenderWith([](filtertest::HostedFilter& h) { h.host.Abort().FromCall(1); });
  EXPECT_EQ(r.err, 517);
}

TEST_F(ColorFrame, WouldPreserveOpacityButNoHostGetsTheBit) {
  filtertest::HostedFilter hosted(BrightnessContrastFilterNS::kFilterID);  // registers the suite
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  for (const Documented& d : kFilters) {
    std::unique_ptr<FilterShell> f = Build(d.id);
    ASSERT_NE(f, nullptr);
    // The unchecked cast is valid only while every entry in kFilters is a ColorCorrectionFilter; a
    // filter from another family must not be added to that table.
    EXPECT_TRUE(static_cast<ColorCorrectionFilter&>(*f).WouldPreserveOpacity()) << d.name;
  }
  EXPECT_FALSE(HostSupportsPreservesOpacity());
  hosted.Finish();
}

}  // namespace

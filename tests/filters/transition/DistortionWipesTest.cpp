// The five distortion wipes through the test host: their tables and answers,
// the remaining share and the ends of the two stages, the values each hands its
// renderer against the stages worked out directly, the exact ends, the stop,
// the zoom-out of the Pin Wipe, damaged values and the worker count.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HostedTransition.h"
#include "compat/Multiprocessing.h"
#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/distort/griddler/GriddlerRenderer.h"
#include "filters/distort/lens/LensRenderer.h"
#include "filters/distort/powerpin/PowerPinRenderer.h"
#include "filters/distort/slant/SlantRenderer.h"
#include "filters/distort/spherize/SpherizeRenderer.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/distortionwipes/GriddlerWipeFilter.h"
#include "filters/transition/distortionwipes/LensWipeFilter.h"
#include "filters/transition/distortionwipes/PinWipeFilter.h"
#include "filters/transition/distortionwipes/SlantWipeFilter.h"
#include "filters/transition/distortionwipes/SpherizeWipeFilter.h"
#include "image/BuildPixel.h"
#include "params/BaseKeyFrame.h"
#include "params/KeyFrame.h"
#include "pixelops/maputil/ResizePixMap.h"
#include "shell/FilterShell.h"
#include "shell/registry/AERegistry.h"
#include "ui/OverlayColors.h"

using namespace transitionparams;
using distortionwipe::Stages;
using filtertest::HostedFilter;
using transitiontest::Rendered;
using transitiontest::Setting;

namespace {

// PictureAt scales by these two sizes whatever the layer's own size, so a layer larger than 64 x
// 48 gets values past the 0 to 1 range.
constexpr int kW = 64, kH = 48;
constexpr uint32_t kShadowOnID = 0x8E00AD;

// What the renderer of the last render was handed.
struct Seen {
  // Set by Capturing::RunRenderer, so it stays false when a render returns without reaching its
  // renderer, as at the exact ends and after a stop at the first check.
  bool ran = false;
  // The renderer built directly on a bare key frame holding only the values it
  // reads gave the same pixels.
  bool sameAsDirect = false;
  // The zoom-out ran and equalled ZoomPixMap of the pinned image at the percent and centre
  // worked out directly.
  bool zoomed = false, zoomAsDirect = false;
  // Copied by CurrentStages just before the renderer runs: r is the remaining share, p1 the r
  // below which the image goes out, p2 the r above which it comes in from the whole layer.
  Stages stages;
  // Filled for the identifiers in kRead. A lookup through operator[] of an identifier outside that
  // list, such as 0x8E0024 or 0x8E0028, inserts and returns 0, so a new expectation needs its
  // identifier in kRead first.
  std::map<uint32_t, float> values;
};
// The host creates the filter itself, so a test has no pointer to it; this one shared record
// carries the results from the filter back to the test.
Seen& LastSeen() {
  static Seen seen;
  return seen;
}

// The identifiers the five renderers read from the key frame.
constexpr uint32_t kRead[] = {0x8E004D, 0x8E004E, 0x8E004F, 0x8E0050, 0x8E0051, 0x8E0052, 0x8E0053, 0x8E0054,
                              0x8E0055, 0x8E0056, 0x8E0057, 0x7A0008, 0x1,      0x2,      0x3,      0x4,
                              0x5,      0x8E000B, 0x8E000F, 0x8E0010, 0x8E0011, 0x8E0012, 0x8E0029, 0x8E002B,
                              0x8E002C, 0x8E0022, 0x8E0023, 0x8E0026, 0x8E0027, 0x8E0025, 0x7100AA};

// The renderer run as its wipe runs it.
void RunDirect(PinWipeFilterNS::PinWipeFilter*, Host* host, BaseKeyFrame& key, const PixWorld& s, const PixWorld& d) {
  // The unnamed first parameter just selects the overload by wipe type, which lets Capturing call
  // one name for five renderers whose constructors and Render arguments differ.
  PowerPinRenderer(host, key, s, d, nullptr, 0, 0).Render();
}
void RunDirect(GriddlerWipeFilterNS::GriddlerWipeFilter*, Host* host, BaseKeyFrame& key, const PixWorld& s,
               const PixWorld& d) {
  GriddlerRenderer(host, key, s, d, nullptr).Render();
}
void RunDirect(LensWipeFilterNS::LensWipeFilter*, Host* host, BaseKeyFrame& key, const PixWorld& s, const PixWorld& d) {
  LensRenderer(host, key, s, d, nullptr).Render();
}
void RunDirect(SlantWipeFilterNS::SlantWipeFilter*, Host* host, BaseKeyFrame& key, const PixWorld& s,
               const PixWorld& d) {
  // Slant's Render takes an argument and Spherize's constructor takes an extra one; both must
  // match what the wipe itself passes, or sameAsDirect turns false.
  SlantRenderer(host, key, s, d, nullptr).Render(false);
}
void RunDirect(SpherizeWipeFilterNS::SpherizeWipeFilter*, Host* host, BaseKeyFrame& key, const PixWorld& s,
               const PixWorld& d) {
  SpherizeRenderer(host, key, s, d, nullptr, true).Render();
}
// The identifiers the five renderers read.
constexpr uint32_t kRendererInputs[] = {
    0x8E004D, 0x8E004E, 0x8E004F, 0x8E0050, 0x8E0051, 0x8E0052, 0x8E0053, 0x8E0054, 0x8E0055, 0x8E0056, 0x8E0057,
    0x7A0008, 0x1,      0x2,      0x3,      0x4,      0x5,      0x8E000B, 0x8E0068, 0x8E000F, 0x8E0010, 0x8E0011,
    0x8E0012, 0x8E0029, 0x8E002B, 0x8E002C, 0x8E0022, 0x8E0023, 0x8E0024, 0x8E0025, 0x8E0026, 0x8E0027, 0x8E0028};

// Compares bit for bit and row by row through Line, so nothing is assumed about how rows follow
// each other in memory. Both images must be at least w x h.
bool SameImage(const PixWorld& a, const PixWorld& b, int w, int h) {
  bool same = true;
  for (int y = 0; y < h; ++y)
    same = same && std::memcmp(a.Line(y).pixels, b.Line(y).pixels, size_t(w) * sizeof(Pix)) == 0;
  return same;
}

// The wipe with what its renderer gets recorded, the renderer run again directly on a bare key
// frame holding only those values, and the zoom-out run again through ZoomPixMap.
template <class Wipe>
class Capturing : public Wipe {
 protected:
  // Values, stages and the bare key frame are taken before the wipe's own renderer runs, so they
  // show what it was handed and not anything it may leave behind.
  void RunRenderer(const PixWorld& source, const PixWorld& target) override {
    Seen& seen = LastSeen();
    seen.ran = true;
    seen.stages = this->CurrentStages();
    BaseKeyFrame& key = this->KeyFrameForRender();
    // An identifier the wipe does not describe is recorded as 0, as WorkedValuesAtTheDefaults
    // checks with 0x7100AA.
    for (uint32_t id : kRead) seen.values[id] = key.GetParamValue(id).Float();
    // A second key frame on the same host with nothing in it but the listed inputs. If a renderer
    // came to depend on another value of the wipe's key frame, the two images could differ, and
    // kRendererInputs would have to grow.
    KeyFrame bare(this->GetHost());
    for (uint32_t id : kRendererInputs) {
      bare.SetParameterInterpolation(id, 4);
      bare.SetParamValue(id, key.GetParamValue(id));
    }
    Wipe::RunRenderer(source, target);
    const ShortRect box = target.Box();
    const int w = box.right - box.left, h = box.bottom - box.top;
    // The same size as the target, so the direct render works under the same geometry and can be
    // compared over the full box.
    PixWorld direct(w, h);
    // The cast gives the plain wipe type, which is what the RunDirect overloads are keyed on.
    RunDirect(static_cast<Wipe*>(this), this->GetHost(), bare, source, direct);
    seen.sameAsDirect = SameImage(target, direct, w, h);
  }
  // The pinned image has to be copied before the base call, because that call may replace the
  // target with its zoomed form; the copy is then the input of the direct zoom.
  void FinishTarget(const Stages& stages, const PixWorld& target) override {
    const ShortRect box = target.Box();
    const int w = box.right - box.left, h = box.bottom - box.top;
    PixWorld pinned(w, h), direct(w, h);
    target.CopyTo(pinned);
    Wipe::FinishTarget(stages, target);
    // The zoom begins below a tenth of p1: at the defaults p1 is 0.525, so start is 0.0525.
    // PinExpected uses the same 0.1, and the two must change together.
    const double start = 0.1 * double(stages.p1);
    if (!(double(stages.r) < start)) return;
    Seen& seen = LastSeen();
    // This follows from r and p1 alone; zoomAsDirect is what ties it to the wipe's pixels. The
    // centre below belongs to the Pin Wipe's default corners, so the two flags have a meaning for
    // that wipe alone.
    seen.zoomed = true;
    // The vertical part comes first: 0.575 is the mean y of the default corners, (0.2 + 0.3 + 1 +
    // 0.8) / 4, and 0.45 the mean x, (0.3 + 0.8 + 0 + 0.7) / 4.
    Vector2 centre{0.575f, 0.45f};
    // The percent runs from 100 at start down to 0 at r = 0: r = 0.03 gives 3 / 0.0525, about
    // 57.14. Moving the corners by hand in a test would make this centre wrong.
    ZoomPixMap(this->GetHost(), pinned, direct, centre, float(double(stages.r) * 100 / start));
    seen.zoomAsDirect = SameImage(target, direct, w, h);
  }
};

template <class Wipe>
void Register(int32_t id, bool capturing) {
  // Puts either the capturing or the plain factory under the wipe's identifier; the tests count on
  // the latest registration being the one the host gets.
  AERegistry::RegisterFilter(
      id, capturing ? &TAEFilterRegistrar<Capturing<Wipe>>::CreateFilter : &TAEFilterRegistrar<Wipe>::CreateFilter,
      nullptr);
}

void RegisterAll(bool capturing) {
  Register<PinWipeFilterNS::PinWipeFilter>(PinWipeFilterNS::kFilterID, capturing);
  Register<GriddlerWipeFilterNS::GriddlerWipeFilter>(GriddlerWipeFilterNS::kFilterID, capturing);
  Register<LensWipeFilterNS::LensWipeFilter>(LensWipeFilterNS::kFilterID, capturing);
  Register<SlantWipeFilterNS::SlantWipeFilter>(SlantWipeFilterNS::kFilterID, capturing);
  Register<SpherizeWipeFilterNS::SpherizeWipeFilter>(SpherizeWipeFilterNS::kFilterID, capturing);
}

class DistortionWipes : public transitiontest::ShadowedTransitionTest {
 protected:
  // The capturing wipes are registered after Init, so that they are the ones in place when a test
  // begins, and the record is cleared of what an earlier test left.
  void SetUp() override {
    ShadowedTransitionTest::SetUp();
    sAEFilterMgr()->Init();
    RegisterAll(true);
    LastSeen() = Seen{};
  }
  // The registry outlives the test, so the plain wipes go back in before the base class tears
  // down; otherwise later tests would create capturing filters.
  void TearDown() override {
    RegisterAll(false);
    ShadowedTransitionTest::TearDown();
  }
};

// Alpha starts at 0.5 and grows with x, so no source pixel is fully transparent. A test can
// therefore take alpha 0 to mean that the layer does not reach that pixel.
PF_PixelFloat PictureAt(int x, int y) {
  return PF_PixelFloat{float(0.5 + 0.5 * x / (kW - 1)), float(x) / (kW - 1), float(y) / (kH - 1),
                       float(0.5 + 0.4 * std::sin(0.1 * (x + y)))};
}

testhost::LayerSource Layer(int w = kW, int h = kH) {
  testhost::LayerSource layer;
  layer.mWidth = w;
  layer.mHeight = h;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) { return PictureAt(x, y); };
  return layer;
}

// The percentage counts the part already gone: 97 leaves r = 0.03. The popup has to be set as
// well, since the automatic modes take r from the layer's time instead.
void PctDone(HostedFilter& h, double percent) {
  h.SetPopup(kAnimationID, distortionwipe::kPctDone);
  h.SetSlider(kPercentDoneID, percent);
}

Rendered RenderWith(int32_t id, const Setting& set, const testhost::LayerSource& layer = Layer(),
                    const transitiontest::RenderOptions& options = {}) {
  // Cleared before each render, so a flag can't survive from the previous one. The results must be
  // read, or copied, before the next RenderWith.
  LastSeen() = Seen{};
  // As the tests use them, the three option fields are the number of the check to stop at (0 for
  // no stop), the layer's time, and a place for the count of checks.
  return transitiontest::RenderHosted(uint32_t(id), layer, set, options);
}

// What the tests expect of one wipe. A table has two rows, ten common leading rows, the own rows
// from index 12 and ten common closing rows, so params is 22 plus the size of own: 27 for the Pin
// Wipe with its five.
struct Member {
  int32_t id;
  const char* name;
  int nameString, params;
  bool transparentDest;
  // Griddler already uses 0x1 for "Horizontal Scale", so its header answers 0x840013; with 1 the
  // header and that slider would share an identifier. The other four answer 1.
  uint32_t headerID;
  std::vector<std::pair<uint32_t, const char*>> own;
  // The order here is not that of the table: Griddler lists its own controls after the common
  // ones, and Slant has 0x7100B2 ahead of 0x8E0029. The closing -1 is part of the list and is
  // compared too.
  std::vector<int> ez;
  // A function and not a stored span, so the table is fetched when the test asks for it.
  std::span<const AEParamInfo> (*table)();
};

std::vector<Member> Members() {
  return {
      {316,
       "KRV Pin Wipe",
       297,
       27,
       true,
       1,
       {{0x8E004D, "Top Left"},
        {0x8E004F, "Top Right"},
        {0x8E0051, "Bottom Left"},
        {0x8E0053, "Bottom Right"},
        {0x8E0055, "Perspective"}},
       {0x8e004d, 0x8e004f, 0x8e0051, 0x8e0053, 0x8e0055, 0x710038, 0x7100be, 0x710039, 0x7100aa,
        0x7100b0, 0x7100ab, 0x7100ac, 0x7100ad, 0x7100ae, 0x7100af, 0x7100b1, 0x8e00ad, 0x8e00ae,
        0x8e008f, 0x8e0090, 0x8e0091, 0x8e0092, 0x8e0093, 0x8e00af, 0x7100b7, 0x7100b8, -1},
       &PinWipeFilterNS::sParamArray},
      {310,
       "KRV Griddler Wipe",
       291,
       28,
       false,
       0x840013,
       {{0x1, "Horizontal Scale"},
        {0x2, "Vertical Scale"},
        {0x8E000B, "Lock Scale"},
        {0x3, "Tile Size"},
        {0x4, "Rotation"},
        {0x5, "Cut Tiles"}},
       {0x710038, 0x7100be, 0x710039, 0x7100aa, 0x7100b0, 0x7100ab, 0x7100ac, 0x7100ad, 0x7100ae, 0x7100af,
        0x7100b1, 0x1,      0x2,      0x8e000b, 0x3,      0x4,      0x5,      0x7100b7, 0x7100b8, 0x8e00ad,
        0x8e00ae, 0x8e008f, 0x8e0090, 0x8e0091, 0x8e0092, 0x8e0093, 0x8e00af, -1},
       &GriddlerWipeFilterNS::sParamArray},
      {309,
       "KRV Lens Wipe",
       290,
       25,
       false,
       1,
       {{0x8E000F, "Center"}, {0x8E0011, "Size"}, {0x8E0012, "Convergence"}},
       {0x8e000f, 0x8e0011, 0x8e0012, 0x710038, 0x7100be, 0x710039, 0x7100aa, 0x7100b0, 0x7100ab,
        0x7100ac, 0x7100ad, 0x7100ae, 0x7100af, 0x7100b1, 0x8e00ad, 0x8e00ae, 0x8e008f, 0x8e0090,
        0x8e0091, 0x8e0092, 0x8e0093, 0x8e00af, 0x7100b7, 0x7100b8, -1},
       &LensWipeFilterNS::sParamArray},
      {312,
       "KRV Slant Wipe",
       293,
       25,
       false,
       1,
       {{0x8E0029, "Slant"}, {0x7100B2, "Floor"}, {0x8E002C, "Height"}},
       {0x7100b2, 0x8e0029, 0x8e002c, 0x710038, 0x7100be, 0x710039, 0x7100aa, 0x7100b0, 0x7100ab,
        0x7100ac, 0x7100ad, 0x7100ae, 0x7100af, 0x7100b1, 0x8e00ad, 0x8e00ae, 0x8e008f, 0x8e0090,
        0x8e0091, 0x8e0092, 0x8e0093, 0x8e00af, 0x7100b7, 0x7100b8, -1},
       &SlantWipeFilterNS::sParamArray},
      {311,
       "KRV Spherize Wipe",
       292,
       27,
       false,
       1,
       {{0x8E0022, "Center"},
        {0x8E0024, "Width follows Height"},
        {0x8E0026, "Height"},
        {0x8E0027, "Width"},
        {0x8E0028, "Depth %"}},
       {0x8e0022, 0x8e0024, 0x8e0026, 0x8e0027, 0x8e0028, 0x710038, 0x7100be, 0x710039, 0x7100aa,
        0x7100b0, 0x7100ab, 0x7100ac, 0x7100ad, 0x7100ae, 0x7100af, 0x7100b1, 0x8e00ad, 0x8e00ae,
        0x8e008f, 0x8e0090, 0x8e0091, 0x8e0092, 0x8e0093, 0x8e00af, 0x7100b7, 0x7100b8, -1},
       &SpherizeWipeFilterNS::sParamArray},
  };
}

TEST_F(DistortionWipes, TablesAndAnswers) {
  // The rows 2 to 11 of every table, by position; leadFlags and leadCounts run parallel to it, so
  // an added or moved common row has to change in all three.
  const uint32_t lead[] = {0x84002E, 0x710038, 0x7100B0, 0x7100AF, 0x7100AB,
                           0x7100AC, 0x7100AD, 0x7100AE, 0x7100B1, 0x710039};
  const int64_t leadFlags[] = {0x2, 0x20, 0x20, 0x20, 0x2, 0x2, 0x2, 0x2, 0x20, 0x800};
  const int64_t leadCounts[] = {0, 3, 2, 2, 1, 1, 1, 1, 2, 2};
  // The ten closing rows. Their index depends on the wipe, 12 plus the number of own rows: 17 to
  // 26 for the Pin Wipe, 15 to 24 for Lens and Slant.
  const uint32_t tail[] = {0x7100B7, 0x7100B8, 0x8E00AD, 0x8E00AE, 0x8E008F,
                           0x8E0090, 0x8E0091, 0x8E0092, 0x8E0093, 0x8E00AF};
  const char* const tailNames[] = {"Transition Midpoint",
                                   "Transition Overlap",
                                   "Drop Shadow On",
                                   "Drop Shadow",
                                   "Color",
                                   "Strength",
                                   "Direction",
                                   "Distance",
                                   "Softness",
                                   ""};
  for (const Member& m : Members()) {
    SCOPED_TRACE(m.name);
    // The answers are asked of the plain wipes, not of the capturing subclasses; the capturing
    // ones go back in below, before a host is set up.
    RegisterAll(false);
    const std::unique_ptr<FilterShell> filter =
        transitiontest::ExpectAnswers(m.id, {m.name, m.nameString, 4, 0x1000, m.transparentDest, false, false});
    ASSERT_NE(filter, nullptr);
    EXPECT_STREQ(filter->GetPresetMatchName(), m.name);
    // An assertion and not an expectation, since the checks further down index the table by a
    // position that depends on this count.
    ASSERT_EQ(filter->GetNumberOfParams(), m.params);
    EXPECT_EQ(filter->GetFieldRenderDefaultValue(), 1);
    EXPECT_EQ(filter->GetFieldRenderPopupContent(), 2);
    EXPECT_EQ(filter->GetCheckOutControls()[0], -1);
    for (size_t i = 0; i < m.ez.size(); ++i) EXPECT_EQ(filter->GetEZModeControls()[i], m.ez[i]) << i;
    std::string items;
    EXPECT_EQ(filter->BuildDynamicPopupString(items, 0), 2);
    EXPECT_EQ(items, "None|Center");
    EXPECT_EQ(filter->GetMTApplyParam(0), 0);  // no tracker
    EXPECT_EQ(filter->MapControlID(1), int(m.headerID));
    EXPECT_EQ(filter->MapControlIDForHostStorage(1), 0x840013);
    // The number of rows is one past the last valid index, and such an index maps to 0.
    EXPECT_EQ(filter->MapControlID(short(m.params)), 0);
    for (size_t i = 0; i < 10; ++i) {
      EXPECT_EQ(filter->MapControlID(short(2 + i)), int(lead[i])) << i;
      EXPECT_EQ(filter->MapControlID(short(12 + m.own.size() + i)), int(tail[i])) << i;
    }
    for (size_t i = 0; i < m.own.size(); ++i) EXPECT_EQ(filter->MapControlID(short(12 + i)), int(m.own[i].first));
    const std::span<const AEParamInfo> table = m.table();
    ASSERT_EQ(table.size(), size_t(m.params));
    EXPECT_STREQ(table[1].mName, m.name);
    EXPECT_STREQ(table[3].mText, "Auto Wipe Out|Auto Wipe In|Pct. Done");
    for (size_t i = 0; i < 10; ++i) {
      EXPECT_EQ(table[2 + i].mFlags, leadFlags[i]) << i;
      EXPECT_EQ(table[2 + i].mNumber, leadCounts[i]) << i;
      const AEParamInfo& closing = table[12 + m.own.size() + i];
      EXPECT_STREQ(closing.mName, tailNames[i]) << i;
      EXPECT_EQ(closing.mFlags, i < 2 ? 0x2 : 0x20) << i;
      // Gives 1 for "Transition Midpoint", "Transition Overlap" and the rows "Strength" to
      // "Softness", and 2 for "Drop Shadow On", "Drop Shadow", "Color" and the nameless last row.
      EXPECT_EQ(closing.mNumber, i < 2 || (i > 2 && i < 9 && i != 3 && i != 4) ? 1 : 2) << i;
    }
    for (size_t i = 0; i < m.own.size(); ++i) {
      EXPECT_STREQ(table[12 + i].mName, m.own[i].second);
      EXPECT_EQ(table[12 + i].mFlags, 0x20);
    }
    RegisterAll(true);

    HostedFilter hosted(uint32_t(m.id));
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    const PF_ParamDef animation = hosted.Declared(kAnimationID);
    // The host counts popup choices from 1, so 3 is the last item, "Pct. Done". SetPopup in these
    // tests counts from 0, where the same item is 2.
    EXPECT_EQ(animation.u.pd.dephault, 3);
    EXPECT_EQ(animation.u.pd.num_choices, 3);
    EXPECT_EQ(hosted.Declared(0x84002E).u.bd.dephault, 1);
    hosted.Finish();
  }
}

// The stages worked out directly: m mirrored except in "Auto Wipe In", h =
// min(m, 1 - m) x overlap.
Stages ExpectedStages(double r, double midpoint, double overlap, bool mirror) {
  // Worked example: midpoint 30, overlap 40, mirrored gives m = 0.7 and h = 0.3 x 0.4 = 0.12, so
  // p1 = 0.82 and p2 = 0.58. Both stages then act for r between the two. A negative overlap puts
  // p1 below p2 and leaves a stretch where neither acts.
  double m = midpoint * 0.01;
  if (mirror) m = 1 - m;
  const double h = std::min(m, 1 - m) * overlap * 0.01;
  // The limits keep p1 and 1 - p2 at 0.0001 or more, as both are divisors in the ramps. Without
  // them a midpoint of 0 or 100, or an overlap of -100, would divide by zero.
  return {float(r), float(std::max(m + h, 0.0001)), float(std::min(m - h, 0.9999))};
}

TEST_F(DistortionWipes, TheRemainingShareAndTheStages) {
  // The rows include both ends of the midpoint, overlaps of both signs and the three modes. Mode 0
  // and "Pct. Done" count r down from 1, while mode 1 counts it up: 40 per cent gives 0.6 in mode
  // 0 and 0.4 in mode 1.
  struct Case {
    int animation;
    double percent;  // "Percent Done", or the layer's time in per cent in the
                     // automatic modes
    double midpoint, overlap;
    double r;
  } cases[] = {
      {2, 50, 50, 5, 0.5}, {2, 50, 50, 0, 0.5}, {2, 50, 50, -100, 0.5}, {2, 30, 30, 40, 0.7},   {2, 80, 100, 100, 0.2},
      {2, 10, 0, 5, 0.9},  {0, 40, 30, 5, 0.6}, {1, 40, 30, 5, 0.4},    {1, 25, 70, -20, 0.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.animation << " " << c.percent << " " << c.midpoint << " " << c.overlap);
    // In the automatic modes the time carries the percentage at 48 units per cent, so 40 becomes
    // 1920 and the whole layer 4800. In "Pct. Done" the time stays 0 and the slider decides.
    const Rendered out = RenderWith(PinWipeFilterNS::kFilterID,
                                    [&](HostedFilter& h) {
                                      h.SetPopup(kAnimationID, c.animation);
                                      h.SetSlider(kPercentDoneID, c.percent);
                                      h.SetSlider(kMidpointID, c.midpoint);
                                      h.SetSlider(kOverlapID, c.overlap);
                                    },
                                    Layer(), {0, int32_t(c.animation == 2 ? 0 : c.percent * 48), nullptr});
    ASSERT_EQ(out.err, 0);
    ASSERT_TRUE(LastSeen().ran);
    // Mode 1 is the one that is not mirrored: midpoint 30 stays m = 0.3 there and becomes 0.7 in
    // the other two.
    const Stages want = ExpectedStages(c.r, c.midpoint, c.overlap, c.animation != 1);
    EXPECT_NEAR(LastSeen().stages.r, want.r, 1e-5);
    EXPECT_NEAR(LastSeen().stages.p1, want.p1, 1e-6);
    EXPECT_NEAR(LastSeen().stages.p2, want.p2, 1e-6);
  }
  // The worked ends: the defaults, overlap 0 and -100.
  const Stages defaults = ExpectedStages(0.5, 50, 5, true);
  // h = 0.5 x 0.05 = 0.025 on either side of the midpoint.
  EXPECT_NEAR(defaults.p1, 0.525, 1e-6);
  EXPECT_NEAR(defaults.p2, 0.475, 1e-6);
  // With h = -0.5 the raw values are p1 = 0 and p2 = 1, so these two lines check the limits
  // themselves.
  EXPECT_NEAR(ExpectedStages(0.5, 50, -100, true).p1, 0.0001, 1e-7);
  EXPECT_NEAR(ExpectedStages(0.5, 50, -100, true).p2, 0.9999, 1e-7);
}

// The mappings of the five worked out directly, in double.
struct Expected {
  std::map<uint32_t, double> values;
};

// The corners arrive as x, y pairs in the order top left, top right, bottom left, bottom right,
// the same order as frame and as the eight consecutive identifiers from 0x8E004D.
Expected PinExpected(const Stages& s, const double user[8]) {
  double mx = 0, my = 0;
  for (int i = 0; i < 4; ++i) mx += user[2 * i] / 4, my += user[2 * i + 1] / 4;
  const double c = 0.1, frame[8] = {0, 0, 1, 0, 0, 1, 1, 1};
  Expected e;
  for (int i = 0; i < 8; ++i) {
    double v = user[i];
    // The exit stage pulls a corner towards the centroid. The max holds the pull at 0.9 once r
    // falls below a tenth of p1, so the quad never collapses to a point; the rest of the shrinking
    // is left to the zoom.
    if (s.r < s.p1) v += ((i % 2 ? my : mx) - v) * (s.p1 - std::max<double>(s.r, c * s.p1)) / s.p1;
    // The entry stage works on the result of the exit stage, so the order matters where both act.
    // At r = 0.5 the top left x goes 0.3, then 0.30714 after a pull of 0.04762 towards 0.45, then
    // 0.29252 after the same share towards 0.
    if (s.r > s.p2) v += (frame[i] - v) * std::min(double(s.r - s.p2) / (1 - double(s.p2)), 1.0);
    e.values[0x8E004D + uint32_t(i)] = v;
  }
  // The slider's default of 100 reaches the renderer as the fraction 1.
  e.values[0x8E0055] = 1.0;
  return e;
}

// 0 up to p2, then a straight rise to 1 at r = 1. ExitScale is its counterpart: 1 from p1 upwards
// and r / p1 below it.
double EntryT(const Stages& s) { return s.r > s.p2 ? std::min(double(s.r - s.p2) / (1.0 - double(s.p2)), 1.0) : 0.0; }
double ExitScale(const Stages& s) { return s.r < s.p1 ? double(s.r) / s.p1 : 1.0; }

TEST_F(DistortionWipes, ValuesHandedToTheRenderers) {
  const double pins[8] = {0.3, 0.2, 0.8, 0.3, 0, 1, 0.7, 0.8};
  // At the defaults p2 is 0.475 and p1 is 0.525, so 1, 3 and 30 lie in the entry stage alone, 50
  // in both, and 60 and 97 in the exit stage alone, 97 also below the start of the pin zoom.
  for (const double percent : {1.0, 3.0, 30.0, 50.0, 60.0, 97.0}) {
    SCOPED_TRACE(percent);
    const Stages s = ExpectedStages(1 - percent / 100, 50, 5, true);
    const double t = EntryT(s), k = ExitScale(s);
    std::vector<std::pair<int32_t, Expected>> cases;
    cases.push_back({PinWipeFilterNS::kFilterID, PinExpected(s, pins)});
    Expected griddler;
    // The scale shrinks from 60 with k and is then drawn to 100 by t. At 50 per cent k = 0.95238
    // gives 57.1429, and t = 0.04762 of the way to 100 gives 59.1837.
    const double hs = 60 * k + (100 - 60 * k) * t;
    // The rotation ignores the stages and falls in a straight line with r, from 45 at r = 0 to 0
    // at r = 1. The two scales are equal because they are locked together by default.
    griddler.values = {{0x1, hs}, {0x2, hs}, {0x4, 45 * (1 - double(s.r))}};
    cases.push_back({GriddlerWipeFilterNS::kFilterID, griddler});
    Expected lens;
    const double g = 50 * k;
    // The size goes to 102, not 100, at the whole-layer end. At 1 per cent t = 0.980952, so 50 +
    // 52 x 0.980952 = 101.0095. The centre stays in the middle throughout.
    lens.values = {{0x8E0011, g + (102 - g) * t}, {0x7A0008, 100 * t}, {0x8E000F, 0.5}, {0x8E0010, 0.5}};
    cases.push_back({LensWipeFilterNS::kFilterID, lens});
    Expected slant;
    const double h = k;
    // Height and slant are fractions of the sliders' 100 and 70. The height is drawn back to 1 and
    // the slant to 0 as t rises, while 0x8E002B, which is not among the wipe's own controls, stays
    // at 1.
    slant.values = {{0x8E002C, h + (1 - h) * t}, {0x8E0029, 0.7 * (1 - t)}, {0x8E002B, 1.0}};
    cases.push_back({SlantWipeFilterNS::kFilterID, slant});
    Expected sphere;
    // Unlike Lens, the height and width take no part in the entry stage; 0x7A0008 alone brings the
    // image to the whole layer there.
    sphere.values = {{0x8E0026, 50 * k}, {0x8E0027, 50 * k}, {0x7A0008, 100 * t}};
    cases.push_back({SpherizeWipeFilterNS::kFilterID, sphere});
    for (const auto& [id, want] : cases) {
      SCOPED_TRACE(id);
      const Rendered out = RenderWith(id, [&](HostedFilter& hf) { PctDone(hf, percent); });
      ASSERT_EQ(out.err, 0);
      ASSERT_TRUE(LastSeen().ran);
      EXPECT_TRUE(LastSeen().sameAsDirect);
      // The tolerance is relative for values above 1 and absolute below, because the recorded
      // values are floats while the expected ones are worked out in double.
      for (const auto& [key, value] : want.values)
        EXPECT_NEAR(LastSeen().values[key], value, 2e-5 * std::max(1.0, std::fabs(value))) << std::hex << key;
    }
  }
}

TEST_F(DistortionWipes, WorkedValuesAtTheDefaults) {
  // Returns a copy of the values, since the next call clears the record. The extra setting runs
  // after PctDone and may be left empty.
  auto at = [](int32_t id, double percent, const Setting& more = nullptr) {
    RenderWith(id, [&](HostedFilter& h) {
      PctDone(h, percent);
      if (more) more(h);
    });
    EXPECT_TRUE(LastSeen().ran);
    return LastSeen().values;
  };
  auto pin = at(PinWipeFilterNS::kFilterID, 50);
  const double corners[8] = {0.29252, 0.20748, 0.79365, 0.29819, 0.02041, 0.98073, 0.70295, 0.79932};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(pin[0x8E004D + uint32_t(i)], corners[i], 1e-4) << i;
  // The vertical scale is set to 20 on purpose: the locked pair must still both show the
  // horizontal result.
  auto grid = at(GriddlerWipeFilterNS::kFilterID, 50, [](HostedFilter& h) { h.SetSlider(0x2, 20); });
  EXPECT_NEAR(grid[0x1], 59.1837, 1e-4);
  EXPECT_NEAR(grid[0x2], 59.1837,
              1e-4);  // "Lock Scale" hands the horizontal scale to both
  EXPECT_NEAR(grid[0x4], 22.5, 1e-4);
  auto slant = at(SlantWipeFilterNS::kFilterID, 50);
  EXPECT_NEAR(slant[0x8E002C], 0.95465, 1e-4);
  EXPECT_NEAR(slant[0x8E0029], 0.66667, 1e-4);
  EXPECT_NEAR(slant[0x8E002B], 1.0, 1e-6);
  auto sphere = at(SpherizeWipeFilterNS::kFilterID, 50);
  EXPECT_NEAR(sphere[0x8E0026], 47.619, 1e-3);
  EXPECT_NEAR(sphere[0x8E0027], 47.619, 1e-3);
  EXPECT_NEAR(sphere[0x7A0008], 4.7619, 1e-4);
  auto lens = at(LensWipeFilterNS::kFilterID, 1);
  EXPECT_NEAR(lens[0x8E0011], 101.0095, 1e-3);
  EXPECT_NEAR(lens[0x7A0008], 98.095, 1e-3);
  EXPECT_NEAR(lens[0x8E000F], 0.5, 1e-6);
  EXPECT_NEAR(lens[0x7A0008 + 0], lens[0x7A0008], 0);
  EXPECT_EQ(lens[0x7100AA], 0.0f);  // not described: reads 0

  // Outside the entry stage Lens writes "Undistort" 0 and Spherize keeps its
  // default 0.
  EXPECT_EQ(at(LensWipeFilterNS::kFilterID, 90, [](HostedFilter& h) { h.SetSlider(kOverlapID, 0); })[0x7A0008], 0.0f);
  // r = 0.1 lies below p2 = 0.475, so t is 0.
  EXPECT_EQ(at(SpherizeWipeFilterNS::kFilterID, 90)[0x7A0008], 0.0f);
  // Perspective as a fraction.
  EXPECT_NEAR(at(PinWipeFilterNS::kFilterID, 50, [](HostedFilter& h) { h.SetSlider(0x8E0055, 0); })[0x8E0055], 0, 0);

  // Just below r = 1 every renderer sits near its identity.
  const double near1 = 0.01;
  // 0.01 per cent gives r = 0.9999 and t = 0.99981. The furthest value is Spherize's 0x7A0008 at
  // 99.981, just inside the tolerance of 0.02. Exactly 0 could not be used, as the renderer does
  // not run there.
  pin = at(PinWipeFilterNS::kFilterID, near1);
  const double frame[8] = {0, 0, 1, 0, 0, 1, 1, 1};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(pin[0x8E004D + uint32_t(i)], frame[i], 0.02) << i;
  grid = at(GriddlerWipeFilterNS::kFilterID, near1);
  EXPECT_NEAR(grid[0x1], 100, 0.02);
  EXPECT_NEAR(grid[0x2], 100, 0.02);
  EXPECT_NEAR(grid[0x4], 0, 0.02);
  slant = at(SlantWipeFilterNS::kFilterID, near1);
  EXPECT_NEAR(slant[0x8E002C], 1, 0.02);
  EXPECT_NEAR(slant[0x8E0029], 0, 0.02);
  lens = at(LensWipeFilterNS::kFilterID, near1);
  EXPECT_NEAR(lens[0x8E0011], 102, 0.02);
  EXPECT_NEAR(lens[0x7A0008], 100, 0.02);
  EXPECT_NEAR(at(SpherizeWipeFilterNS::kFilterID, near1)[0x7A0008], 100, 0.02);
}

TEST_F(DistortionWipes, ThePinsZoomOutStart) {
  // Just below r = c x P1 = 0.0525 the corners sit 0.9 of their way to the
  // centroid.
  RenderWith(PinWipeFilterNS::kFilterID, [](HostedFilter& h) { PctDone(h, 94.76); });
  // 94.76 per cent gives r = 0.0524, a little under the start, so the pull has just reached its
  // limit.
  ASSERT_TRUE(LastSeen().ran);
  const double pins[8] = {0.3, 0.2, 0.8, 0.3, 0, 1, 0.7, 0.8}, centre[2] = {0.45, 0.575};
  for (int i = 0; i < 8; ++i)
    EXPECT_NEAR(LastSeen().values[0x8E004D + uint32_t(i)], pins[i] + (centre[i % 2] - pins[i]) * 0.9, 1e-4) << i;
  // At r = 0.03 the pinned quad, a tenth of the layer, zooms to 57 % about the
  // centroid.
  constexpr int w = 320, h = 240;
  // The larger layer leaves enough covered pixels to measure: after the corners close in by 0.9
  // and the zoom takes 57 per cent of that, a 64 x 48 layer would keep very few.
  const Rendered zoomed = RenderWith(
      PinWipeFilterNS::kFilterID, [](HostedFilter& hf) { PctDone(hf, 97); }, Layer(w, h));
  ASSERT_EQ(zoomed.err, 0);
  double sx = 0, sy = 0, n = 0;
  // Averages the centres of the covered pixels, hence the half pixel. The sums are checked at the
  // end of the test and belong to this render, not to the later ones.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (zoomed.pixels[size_t(y * w + x)].alpha != 0) sx += x + 0.5, sy += y + 0.5, ++n;
  ASSERT_GT(n, 0);
  // Before the zoom the quad is at most a tenth of the layer each way, a hundredth of its area, so
  // the count has to stay below 768 of the 76800 pixels.
  EXPECT_LT(n, 0.01 * w * h);
  // These flags describe the render at 97 per cent and have to be read before the next one clears
  // them.
  EXPECT_TRUE(LastSeen().zoomed);
  EXPECT_TRUE(LastSeen().zoomAsDirect);
  // At r = 0.01 the layer shrinks to 19.05 %; above c x P1 no zoom runs.
  RenderWith(
      PinWipeFilterNS::kFilterID, [](HostedFilter& hf) { PctDone(hf, 99); }, Layer(w, h));
  EXPECT_TRUE(LastSeen().zoomed);
  EXPECT_TRUE(LastSeen().zoomAsDirect);
  RenderWith(
      PinWipeFilterNS::kFilterID, [](HostedFilter& hf) { PctDone(hf, 94); }, Layer(w, h));
  EXPECT_FALSE(LastSeen().zoomed);
  EXPECT_NEAR(sx / n / w, 0.45, 0.03);
  EXPECT_NEAR(sy / n / h, 0.575, 0.03);
}

TEST_F(DistortionWipes, TheExactEnds) {
  // The picture all five wipes are held to at 0 per cent, with and without the shadow; it is taken
  // from the Pin Wipe, whose renderer does not run there either.
  const std::vector<Pix> source = RenderWith(PinWipeFilterNS::kFilterID, [](HostedFilter& h) { PctDone(h, 0); }).pixels;
  for (const Member& m : Members()) {
    SCOPED_TRACE(m.name);
    for (const bool shadow : {false, true}) {
      const Rendered whole = RenderWith(m.id, [&](HostedFilter& h) {
        PctDone(h, 0);
        h.SetCheckbox(kShadowOnID, shadow);
      });
      ASSERT_EQ(whole.err, 0);
      EXPECT_FALSE(LastSeen().ran);
      EXPECT_TRUE(transitiontest::SamePixels(whole.pixels, source));
      // With the layer gone nothing may be left, not even a shadow, so alpha must be 0 with the
      // shadow on as well.
      const Rendered gone = RenderWith(m.id, [&](HostedFilter& h) {
        PctDone(h, 100);
        h.SetCheckbox(kShadowOnID, shadow);
      });
      ASSERT_EQ(gone.err, 0);
      EXPECT_FALSE(LastSeen().ran);
      for (const Pix& p : gone.pixels) ASSERT_EQ(p.alpha, 0);
    }
  }
}

TEST_F(DistortionWipes, StopsAndDamagedValues) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  for (const Member& m : Members()) {
    SCOPED_TRACE(m.name);
    // Stops at the first check, which must come before the renderer is reached.
    const Rendered before = RenderWith(m.id, [](HostedFilter& h) { PctDone(h, 50); }, Layer(), {1, 0, nullptr});
    EXPECT_EQ(before.err, PF_Interrupt_CANCEL);
    EXPECT_FALSE(LastSeen().ran);
    // Stopped at the last check the render makes: inside or after the renderer.
    int64_t checks = 0;
    // A full render that just counts its checks; the next one stops at that number. This relies on
    // two renders with equal settings making equally many checks.
    RenderWith(m.id, [](HostedFilter& h) { PctDone(h, 50); }, Layer(), {0, 0, &checks});
    // With a single check the last would also be the first, and the stop below could not come
    // after the renderer has started.
    ASSERT_GE(checks, 2);
    const Rendered inside = RenderWith(m.id, [](HostedFilter& h) { PctDone(h, 50); }, Layer(), {checks, 0, nullptr});
    EXPECT_EQ(inside.err, PF_Interrupt_CANCEL) << checks;
    EXPECT_TRUE(LastSeen().ran);

    // Stage settings far outside their ranges. NaN needs its own case because comparisons with it
    // are false, so a limit written with min and max may let it through.
    const std::vector<Setting> damaged = {
        [](HostedFilter& h) { h.SetSlider(kMidpointID, 1e6); },
        [](HostedFilter& h) { h.SetSlider(kMidpointID, -1e6); },
        [&](HostedFilter& h) { h.SetSlider(kMidpointID, kNaN); },
        [](HostedFilter& h) { h.SetSlider(kOverlapID, 1e6); },
        [](HostedFilter& h) { h.SetSlider(kOverlapID, -1e6); },
    };
    // 3, 50 and 97 per cent would be entry, both and exit at the defaults. The layers one pixel
    // wide are there because an extent less one is 0 for them, a likely divisor.
    for (size_t i = 0; i < damaged.size(); ++i)
      for (const double percent : {3.0, 50.0, 97.0})
        for (const auto& layer : {Layer(), Layer(1, 1), Layer(1, 9)}) {
          const Rendered out = RenderWith(
              m.id,
              [&](HostedFilter& h) {
                PctDone(h, percent);
                damaged[i](h);
              },
              layer);
          EXPECT_EQ(out.err, 0) << i;
          for (const Pix& p : out.pixels) ASSERT_FALSE(std::isnan(double(p.alpha)) || std::isnan(double(p.red))) << i;
        }
  }
}

TEST_F(DistortionWipes, OneAndSixteenWorkersGiveTheSamePixels) {
  for (const Member& m : Members())
    for (const double percent : {70.0, 50.0, 3.0}) {
      // The worker count is set back to 0 before returning, so neither the second render nor a
      // later test inherits it. The size 203 x 157 is a multiple of 16 in neither direction, which
      // makes the shares of the work uneven.
      auto render = [&](unsigned workers) {
        MPSetProcessorsForTesting(workers);
        const Rendered r = RenderWith(
            m.id, [&](HostedFilter& h) { PctDone(h, percent); }, Layer(203, 157));
        MPSetProcessorsForTesting(0);
        return r;
      };
      EXPECT_TRUE(transitiontest::SamePixels(render(1).pixels, render(16).pixels)) << m.name << " " << percent;
    }
}

TEST_F(DistortionWipes, OverlaysSupervisionAndDeclaredRanges) {
  // One handle drawn over the layer. The centre is the identifier of the point control it turns
  // about, or -1 when it has none.
  struct Overlay {
    int param;
    Pix32 colour;
    float angle;
    int centre;
    bool dial;
  };
  const Overlay percent{0x710039, kOverlayColorRed, 15, -1, false};
  struct Case {
    int32_t id;
    Overlay percentHandle;
    std::vector<Overlay> rest;
  } cases[] = {
      {316, {0x710039, kOverlayColorRed, 0, -1, false}, {}},
      {310, percent, {{0x3, kOverlayColorGreen, -15, -1, false}, {0x4, kOverlayColorBlue, 0, -1, true}}},
      {309, {0x710039, kOverlayColorRed, 15, 0x8E000F, false}, {{0x8E0012, kOverlayColorBlue, -15, 0x8E000F, false}}},
      {312, percent, {{0x8E0029, kOverlayColorBlue, -15, -1, false}}},
      {311,
       {0x710039, kOverlayColorRed, 0, 0x8E0022, false},
       {{0x8E0026, kOverlayColorBlue, 30, 0x8E0022, false}, {0x8E0028, kOverlayColorGreen, -30, 0x8E0022, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    HostedFilter hosted(uint32_t(c.id));
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    for (int animation = 0; animation < 3; ++animation) {
      SCOPED_TRACE(animation);
      hosted.SetPopup(kAnimationID, animation);
      std::vector<Overlay> want;
      // The percentage handle comes first and appears in "Pct. Done" alone; the comparison below
      // goes by position, so the order of registration counts.
      if (animation == 2) want.push_back(c.percentHandle);
      want.insert(want.end(), c.rest.begin(), c.rest.end());
      const auto calls = colortest::RegisteredWidgets(hosted);
      ASSERT_EQ(calls.size(), want.size());
      for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(calls[i].param, want[i].param) << i;
        EXPECT_TRUE(colortest::Same32(calls[i].colour, want[i].colour)) << i;
        EXPECT_EQ(calls[i].angle, want[i].angle) << i;
        EXPECT_EQ(calls[i].centre, want[i].centre) << i;
        EXPECT_EQ(calls[i].dial, want[i].dial) << i;
      }
      // The enabled states are brought up to date by this call, so it has to come between setting
      // the popup and reading them.
      EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kAnimationID)), 0);
      EXPECT_EQ(hosted.Enabled(kPercentDoneID), animation == 2);
      EXPECT_EQ(hosted.Enabled(0x7100AB), animation != 2);
      EXPECT_EQ(hosted.Enabled(0x7100AF), animation != 2);
    }
    // The loop leaves the popup at "Pct. Done", where the list holds at least the percentage
    // handle, so an empty list here comes from the cleared checkbox.
    hosted.SetCheckbox(0x84002E, false);
    EXPECT_TRUE(colortest::RegisteredWidgets(hosted).empty());
    for (const bool shadow : {true, false}) {
      hosted.SetCheckbox(kShadowOnID, shadow);
      EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kShadowOnID)), 0);
      EXPECT_EQ(hosted.Enabled(0x8E0090), shadow);
    }
    hosted.Finish();
  }

  // The own sliders in the ordinary host's form.
  struct Slider {
    int32_t id;
    uint32_t param;
    // min and max bound the value, smin and smax the slider's travel. They are in the units the
    // user sees: Slant's 70 here is the 0.7 handed to its renderer.
    double min, max, smin, smax, def;
  } sliders[] = {
      {316, 0x8E0055, 0, 100, 0, 100, 100},          {310, 0x1, -2000, 2000, -100, 100, 60},
      {310, 0x2, -2000, 2000, -100, 100, 60},        {310, 0x3, 1, 200, 4, 50, 10},
      {309, 0x8E0011, 1, 500, 1, 100, 50},           {309, 0x8E0012, -2000, 1000, -100, 100, 100},
      {312, 0x8E0029, -10000, 10000, -100, 100, 70}, {312, 0x7100B2, -100, 200, -100, 200, 100},
      {312, 0x8E002C, -1000, 1000, 0, 100, 100},     {311, 0x8E0026, 1, 1000, 1, 200, 50},
      {311, 0x8E0027, 1, 1000, 1, 200, 50},          {311, 0x8E0028, -100, 100, -100, 100, 100},
      {316, 0x7100B7, 0, 100, 0, 100, 50},           {316, 0x7100B8, -100, 100, -100, 100, 5},
  };
  for (const Slider& sl : sliders) {
    HostedFilter hosted(uint32_t(sl.id));
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    transitiontest::ExpectSlider(hosted, sl.param, sl.min, sl.max, sl.smin, sl.smax, sl.def);
    hosted.Finish();
  }
}

TEST_F(DistortionWipes, DamagedOwnValuesRenderDefinedImages) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  // Sends the top left corner to (v, v) and the bottom right to (-v, v), so the quad is not just
  // huge but crossed over. v is captured by value because the setting runs long after corner has
  // returned.
  auto corner = [](double v) {
    return [v](HostedFilter& h) {
      h.effect.Params().SetPoint(h.IndexOf(0x8E004D), v, v);
      h.effect.Params().SetPoint(h.IndexOf(0x8E0053), -v, v);
    };
  };
  // The zeros for Lens and Spherize lie below the declared minimum of 1, and 1e30 far above Lens's
  // 500. Slant's 0 is within its range and gives a floor of no height.
  const std::vector<std::pair<int32_t, Setting>> cases = {
      {316, corner(1e6)},
      {316, corner(-1e6)},
      {316, corner(kNaN)},
      {309, [](HostedFilter& h) { h.SetSlider(0x8E0011, 0); }},
      {309, [](HostedFilter& h) { h.SetSlider(0x8E0011, 1e30); }},
      {311, [](HostedFilter& h) { h.SetSlider(0x8E0026, 0); }},
      {312, [](HostedFilter& h) { h.SetSlider(0x8E002C, 0); }},
      {310,
       [](HostedFilter& h) {
         // With the lock on, the 0 reaches both scales. In the entry stage they still grow towards
         // 100, so the later percentages are the harder cases.
         h.SetSlider(0x1, 0);
         h.SetCheckbox(0x8E000B, true);
       }},
  };
  for (size_t i = 0; i < cases.size(); ++i)
    for (const double percent : {3.0, 50.0, 97.0})
      for (const auto& layer : {Layer(), Layer(1, 1), Layer(1, 9)}) {
        const Rendered out = RenderWith(
            cases[i].first,
            [&](HostedFilter& h) {
              PctDone(h, percent);
              cases[i].second(h);
            },
            layer);
        EXPECT_EQ(out.err, 0) << i;
        // An assertion, so a damaged image reports its first bad pixel and ends the test instead
        // of failing once per pixel.
        for (const Pix& p : out.pixels) ASSERT_FALSE(std::isnan(double(p.alpha)) || std::isnan(double(p.red))) << i;
      }
}

}  // namespace

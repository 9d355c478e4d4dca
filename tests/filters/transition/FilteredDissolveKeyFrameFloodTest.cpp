// The filtered dissolves Dazazived Overazuv, Glow, Water Waves and Vector Blur: their constant
// answers, and renders with not-a-number and infinities written into every float of the
// render's key frame that their effects read (no host can hand such values through its
// controls): each render ends with a picture and no error.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <limits>
#include <span>
#include <vector>

#include "DissolvePixels.h"
#include "DissolveRender.h"
#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/glowdissolve/GlowDissolveFilter.h"
#include "filters/transition/turbulentdissolve/TurbulentDissolveFilter.h"
#include "filters/transition/vectorblurdissolve/VectorBlurDissolveFilter.h"
#include "filters/transition/waterwavesdissolve/WaterWavesDissolveFilter.h"
#include "shell/registry/AERegistry.h"

using namespace transitionparams;

namespace {

using filtertest::HostedFilter;
using Picture = colortest::Picture;
using dissolvetest::MakePix;

// Flooded reads this at the start of a render. The effects are built by the registry's factory
// functions, which take no such value, so a global carries it from the test's loop into the
// effect.
float gFlood = 0.0f;

// The floats each effect reads from the key frame.
constexpr uint32_t kTurbulentFloats[] = {0x920043, 0x920044, 0x920045, 0x920046, 0x920047, 0x920048, 0x920049};
constexpr uint32_t kGlowFloats[] = {0x7A0093, 0x7A00AB, 0x7A0094, 0x84002C, 0x7A0095, 0x840028,
                                    0x7A009A, 0x7A009B, 0x7A009C, 0x74};
constexpr uint32_t kWavesFloats[] = {0x8E002E, 0x8E002F, 0x8E0030, 0x8E0031, 0x8E0032, 0x8E0033, 0x8E0034, 0x8E0035,
                                     0x8E0036, 0x8E0038, 0x8E0039, 0x8E003B, 0x8E0040, 0x8E0042, 0x7A0008};
constexpr uint32_t kVectorFloats[] = {0x8F0011, 0x8F0015, 0x8F000F, 0x8F0014, 0x840028, 0x74};

// The effect itself is the base and the list of ids comes in as a reference template argument, so
// the lists have to be constexpr objects with static storage. One template then serves all four
// effects, each with its own list.
template <class Base, const auto& kFloats>
class Flooded : public Base {
 protected:
  void CaptureRoadValues(typename Base::RoadPoint point) override {
    // The write happens at kStart only and ahead of the base's own capture, so what the effect
    // reads from the key frame from here on is the flooded value and not the control's.
    if (point == Base::RoadPoint::kStart)
      for (uint32_t id : kFloats) this->SetParam(id, gFlood);
    // The base runs at every point, kStart included; without this call the effect's own captures
    // would be lost.
    Base::CaptureRoadValues(point);
  }
};

struct Member {
  int32_t id;
  FilterCreateFunc create;
};

class FilteredDissolveFlood : public filtertest::FilterHostTest {
 protected:
  // The flooded classes are registered after Init, under the effects' usual ids, so that a render
  // asking for such an id builds the flooded class.
  void SetUp() override {
    FilterHostTest::SetUp();
    sAEFilterMgr()->Init();
    for (const Member& m : Members()) AERegistry::RegisterFilter(m.id, m.create, nullptr);
  }
  // SetUp registers from this list and the test loops over it, so an effect added here is both
  // replaced and rendered. Each id must be paired with the filter of its own namespace and with
  // that filter's list of floats.
  static std::vector<Member> Members() {
    return {
        {TurbulentDissolveFilterNS::kFilterID,
         &TAEFilterRegistrar<Flooded<TurbulentDissolveFilterNS::TurbulentDissolveFilter, kTurbulentFloats>>::CreateFilter},
        {GlowDissolveFilterNS::kFilterID,
         &TAEFilterRegistrar<Flooded<GlowDissolveFilterNS::GlowDissolveFilter, kGlowFloats>>::CreateFilter},
        {WaterWavesDissolveFilterNS::kFilterID,
         &TAEFilterRegistrar<Flooded<WaterWavesDissolveFilterNS::WaterWavesDissolveFilter, kWavesFloats>>::CreateFilter},
        {VectorBlurDissolveFilterNS::kFilterID,
         &TAEFilterRegistrar<Flooded<VectorBlurDissolveFilterNS::VectorBlurDissolveFilter, kVectorFloats>>::CreateFilter},
    };
  }
};

// Nothing is rendered here, so the test does without the fixture and calls Init itself before it
// asks the registry for the four ids.
TEST(FilteredDissolveAnswers, NamesCountsListsAndTrackerItems) {
  struct Case {
    int32_t id;
    const char* name;
    int nameString, rows;
    const char* items;
    int itemCount;
    int32_t ezBefore74;  // the list's entry before 0x74
  };
  const Case cases[] = {
      {459, "KRV Dazazived Overazuv", 359, 58, "None|PixelChooser", 2, 0x7100BC},
      {460, "KRV Glow Dissolve", 360, 67, "None|PixelChooser", 2, 0x7100BC},
      {461, "KRV Water Waves Dissolve", 361, 72, "None|PixelChooser|Spotlight", 3, 0x7100BC},
      {462, "KRV Vector Blur Dissolve", 362, 63, "None|PixelChooser", 2, 0x8F0014},
  };
  sAEFilterMgr()->Init();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(AERegistry::IsRegistered(c.id));
    std::unique_ptr<FilterShell> f(AERegistry::BuildFilter(c.id, false));
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->GetFilterName(), c.name);
    EXPECT_STREQ(f->GetPresetMatchName(), c.name);
    EXPECT_EQ(f->GetFilterNameStringID(), c.nameString);
    EXPECT_EQ(f->GetNumberOfParams(), c.rows);
    EXPECT_EQ(f->GetMyOutFlags(), 4);
    EXPECT_EQ(f->GetOutFlags2(), 0x1000);
    EXPECT_TRUE(f->HasSplitScreenAuto());
    EXPECT_FALSE(f->HasMotionTracker());
    EXPECT_EQ(f->GetNumberRTLayersinAVX(), 2);
    std::string items;
    // The call gives its answer twice, as text and as a count, and the two must agree:
    // "None|PixelChooser|Spotlight" goes with 3.
    EXPECT_EQ(f->BuildDynamicPopupString(items, 0), c.itemCount);
    EXPECT_EQ(items, c.items);
    EXPECT_EQ(f->GetMTApplyParam(0), 0);
    EXPECT_EQ(f->GetCheckOutControls()[0], -1);
    const int32_t* ez = f->GetEZModeControls();
    // The search for 0x74 finds the tail of the list wherever it starts, as the lists differ in
    // what comes before. The tail must read: the case's own entry, 0x74, 0x7100BD, then -1 as the
    // end.
    size_t n = 0;
    while (ez[n] != 0x74) ++n;
    EXPECT_EQ(ez[n - 1], c.ezBefore74);
    EXPECT_EQ(ez[n + 1], 0x7100BD);
    EXPECT_EQ(ez[n + 2], -1);
    // Rows count from 0, so with 58 rows the last is row 57, and row 58 is the first one outside
    // the table and must answer 0.
    EXPECT_EQ(f->MapControlID(short(c.rows - 1)), 0x61001C);
    EXPECT_EQ(f->MapControlID(short(c.rows)), 0);
  }
}

TEST_F(FilteredDissolveFlood, NotANumberAndInfinitiesInTheKeyFrame) {
  // Not-a-number compares false with everything, so it can pass a range check that stops both
  // infinities; the two signs reach opposite ends of a range.
  const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  const Picture source = colortest::MakePicture(12, 8, [](int x, int y) {
    return MakePix(0.5 + 0.04 * x, 0.1 * (x % 5), 0.12 * y, 0.7);
  });
  // The reveal is 9 x 6 against a source of 12 x 8, so each render also has to cope with layers of
  // different sizes.
  const Picture reveal = colortest::MakePicture(9, 6, [](int x, int y) { return MakePix(1, 0.05 * x, 0.9, 0.1 * y); });
  for (const Member& m : Members())
    for (float value : values)
      for (int mode : {0, 3}) {
        SCOPED_TRACE(testing::Message() << m.id << " " << value << " " << mode);
        // Set before the render, since Flooded reads it while RenderTransition runs.
        gFlood = value;
        const auto r = dissolvetest::RenderTransition(m.id, source, &reveal, [&](HostedFilter& h) {
          dissolvetest::PctDone(h, mode == 0 ? 50 : 30);
          h.SetPopup(kFilterImageID, mode);
        });
        EXPECT_EQ(r.err, 0);
        // Only the error and the picture's size are checked; the pixel values under such input are
        // left open.
        EXPECT_EQ(r.pixels.size(), source.pixels.size());
      }
}

}  // namespace

// The constant answers of the transition-dissolve family, one row a filter: names, string,
// category, parameter count, out flags, tracker, "Compare", chooser scheme, real-time layers,
// field rendering, the answers they all share, their EZ-mode lists, and the names the preset
// folder, the help page and the string list give, each the display name; no drop shadow.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chooser/AEPixelChooserFilter.h"
#include "filters/FilterHostFixture.h"
#include "filters/transition/blurdissolve/BlurDissolveFilter.h"
#include "filters/transition/difference/BlendWipeFilter.h"
#include "filters/transition/difference/LimitBlendFilter.h"
#include "filters/transition/glowdissolve/GlowDissolveFilter.h"
#include "filters/transition/rgbdissolve/RGBDissolveFilter.h"
#include "filters/transition/spiralblurdissolve/SpiralBlurDissolveFilter.h"
#include "filters/transition/superdissolve/SuperDissolveFilter.h"
#include "filters/transition/thresholddissolve/ThresholdDissolveFilter.h"
#include "filters/transition/thresholdrgbdissolve/ThresholdRGBDissolveFilter.h"
#include "filters/transition/tonerdissolve/TonerDissolveFilter.h"
#include "filters/transition/turbulentdissolve/TurbulentDissolveFilter.h"
#include "filters/transition/vectorblurdissolve/VectorBlurDissolveFilter.h"
#include "filters/transition/waterwavesdissolve/WaterWavesDissolveFilter.h"
#include "params/ParamDescription.h"
#include "platform/strings/StringLists.h"
#include "shell/FilterShell.h"
#include "shell/registry/AERegistry.h"

namespace {

// Builds each filter through the registry and compares its constant answers with one row of
// expected values. Rows() supplies thirteen rows, Create() gives each the creation function of its
// filter class, and the single test registers, builds and questions them in turn. Control then
// passes to checks that ignore the row because every filter answers alike, and to a walk over the
// control identifiers. A new filter of the family needs a new row and nothing else, unless one of
// its shared answers differs.
struct Row {
  int32_t id;
  FilterCreateFunc create;
  const char* name;
  // Index into kFilterNameStringsList, checked twice: as the filter's own answer and by reading
  // the string it selects.
  int nameString;
  const char* category;
  // Null means the filter must answer with a null pointer, not with an empty string.
  const char* transitionCategory;
  int params;
  PF_OutFlags outFlags;
  // When chooser is false the test checks nothing about the chooser; it does not assert that the
  // filter lacks one.
  bool tracker, compare, chooser;
  int rtLayers, fieldDefault, fieldPopup;
  std::vector<int32_t> ez;  // without the end marker; none: no list at all
  // Tells an empty list from no list. With true and an empty ez, the filter must return a list
  // whose first entry is -1; with false it must return a null pointer. Only the Difference Blend
  // row sets it to false.
  bool hasEZ = true;
};

// Gives filters of different classes one common function type, so that a single field of Row can
// hold any of them.
template <class F>
FilterCreateFunc Create() {
  return &TAEFilterRegistrar<F>::CreateFilter;
}

constexpr const char* kEffect = "KRV Transition Effect";
constexpr const char* kTransition = "KRV Transition";

// Shared by five rows, 457 to 461. Order matters, since entries are compared by index. The list
// need not match a filter's table: Turbulent Dissolve uses it although its own rows hold neither
// 0x7100BC nor 0x74.
const std::vector<int32_t> kFilteredEZ = {0x710038, 0x710039, 0x7100B0, 0x7100AB, 0x7100AC, 0x7100AD,
                                          0x7100AE, 0x7100AF, 0x7100B1, 0x71003F, 0x7100BA, 0x7100BB,
                                          0x7100BF, 0x7100C0, 0x7100BC, 0x74,     0x7100BD};
// Vector Blur Dissolve's: its seven blur controls before 0x74.
const std::vector<int32_t> kVectorBlurEZ = {0x710038, 0x710039, 0x7100B0, 0x7100AB, 0x7100AC, 0x7100AD, 0x7100AE,
                                            0x7100AF, 0x7100B1, 0x71003F, 0x7100BA, 0x7100BB, 0x7100BF, 0x7100C0,
                                            0x7100BC, 0x8F0010, 0x8F0011, 0x8F0015, 0x8F000F, 0x8F0012, 0x8F0013,
                                            0x8F0014, 0x74,     0x7100BD};

// The last row is the exception in most columns: another category, no transition category, out
// flags 0 and a motion tracker. Rows 335, 334 and 454 are the ones without a chooser, and they
// expect one real-time layer instead of two.
std::vector<Row> Rows() {
  return {
      {319, Create<BlurDissolveFilterNS::BlurDissolveFilter>(), "KRV Blur Dissolve", 299, kEffect, kTransition, 58, 4,
       false, false, true, 2, 0, 3,
       {0x710038, 0x710039, 0x7100B0, 0x7100AB, 0x7100AC, 0x7100AD, 0x7100AE, 0x7100AF, 0x7100B1, 0x71003F, 0x7100BA,
        0x7100BB, 0x8F0001, 0x8F002D, 0x7100BF, 0x7100C0, 0x7100BC, 0x8F0002, 0x8F0004, 0x8F0005, 0x840027, 0x840028,
        0x74, 0x7100BD}},
      {455, Create<ThresholdDissolveFilterNS::ThresholdDissolveFilter>(), "KRV Threshold Dissolve", 355, kEffect,
       kTransition, 58, 4, false, true, true, 2, 0, 3,
       {0x710038, 0x710039, 0x7100B0, 0x7100AB, 0x7100AC, 0x7100AD, 0x7100AE, 0x7100AF, 0x7100B1, 0x71003F, 0x7100BA,
        0x7100BB, 0x7C0001, 0x7C0006, 0x7100BF, 0x7100C0, 0x7100BC, 0x74, 0x7100BD}},
      {456, Create<ThresholdRGBDissolveFilterNS::ThresholdRGBDissolveFilter>(), "KRV Threshold RGB Dissolve", 356,
       kEffect, kTransition, 62, 4, false, true, true, 2, 0, 3,
       {0x710038, 0x710039, 0x7100B0, 0x7100AB, 0x7100AC, 0x7100AD, 0x7100AE, 0x7100AF, 0x7100B1, 0x7C0002, 0x7C0003,
        0x7C0004, 0x7C0005, 0x7C0006, 0x7100BF, 0x7100C0, 0x7100BC, 0x74, 0x7100BD}},
      {457, Create<TonerDissolveFilterNS::TonerDissolveFilter>(), "KRV Toner Dissolve", 357, kEffect, kTransition, 62,
       4, false, true, true, 2, 0, 3, kFilteredEZ},
      {458, Create<SpiralBlurDissolveFilterNS::SpiralBlurDissolveFilter>(), "KRV Spiral Blur Dissolve", 358, kEffect,
       kTransition, 62, 4, false, true, true, 2, 0, 3, kFilteredEZ},
      {459, Create<TurbulentDissolveFilterNS::TurbulentDissolveFilter>(), "KRV Dazazived Overazuv", 359, kEffect,
       kTransition, 58, 4, false, true, true, 2, 0, 3, kFilteredEZ},
      {460, Create<GlowDissolveFilterNS::GlowDissolveFilter>(), "KRV Glow Dissolve", 360, kEffect, kTransition, 67, 4,
       false, true, true, 2, 0, 3, kFilteredEZ},
      {461, Create<WaterWavesDissolveFilterNS::WaterWavesDissolveFilter>(), "KRV Water Waves Dissolve", 361, kEffect,
       kTransition, 72, 4, false, true, true, 2, 0, 3, kFilteredEZ},
      {462, Create<VectorBlurDissolveFilterNS::VectorBlurDissolveFilter>(), "KRV Vector Blur Dissolve", 362, kEffect,
       kTransition, 63, 4, false, true, true, 2, 0, 3, kVectorBlurEZ},
      {335, Create<RGBDissolveFilterNS::RGBDissolveFilter>(), "KRV RGB Dissolve", 315, kEffect, kTransition, 26, 4,
       false, false, false, 1, 1, 2, {}},
      {334, Create<SuperDissolveFilterNS::SuperDissolveFilter>(), "KRV Super Dissolve", 314, kEffect, kTransition, 21,
       4, false, false, false, 1, 1, 2, {}},
      {454, Create<BlendWipeFilterNS::BlendWipeFilter>(), "KRV Difference Wipe", 354, kEffect, kTransition, 16, 4,
       false, false, false, 1, 0, 0, {}},
      {323, Create<LimitBlendFilterNS::LimitBlendFilter>(), "KRV Difference Blend", 302, "KRV Image", nullptr, 84, 0,
       true, true, true, 2, 0, 3, {}, false},
  };
}

// Reads a length-prefixed string: byte 0 holds the length and the characters start at byte 1, so
// 256 bytes hold at most 255 characters. For "KRV Glow Dissolve" byte 0 is 17.
std::string ListText(int row) {
  unsigned char text[256] = {};
  EXPECT_TRUE(GetString(kFilterNameStringsList, short(row), text, sizeof text));
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

using DissolveFamily = filtertest::FilterHostTest;

TEST_F(DissolveFamily, EveryFiltersConstantAnswers) {
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.name);
    // Runs before every registration, so each row goes through the same order: initialise,
    // register, build.
    sAEFilterMgr()->Init();
    // No callbacks function is registered, which is why BuildCallbacks must return null below.
    AERegistry::RegisterFilter(row.id, row.create, nullptr);
    std::unique_ptr<FilterShell> f(AERegistry::BuildFilter(row.id, false));
    // An ASSERT leaves the whole test, so the rows after a failing one are not run; an EXPECT lets
    // the loop go on.
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(AERegistry::BuildCallbacks(row.id), nullptr);
    EXPECT_STREQ(f->GetFilterName(), row.name);
    EXPECT_STREQ(f->GetPresetMatchName(), row.name);
    EXPECT_STREQ(f->GetMyHelpURLName(), row.name);
    EXPECT_STREQ(f->GetPresetSubdirName(), row.name);
    EXPECT_EQ(f->GetFilterNameStringID(), row.nameString);
    EXPECT_EQ(ListText(row.nameString), row.name);
    EXPECT_STREQ(f->GetFilterCategory(), row.category);
    if (row.transitionCategory == nullptr) {
      EXPECT_EQ(f->GetTransitionCategory(), nullptr);
    } else {
      EXPECT_STREQ(f->GetTransitionCategory(), row.transitionCategory);
    }
    EXPECT_EQ(f->GetNumberOfParams(), row.params);
    EXPECT_EQ(f->GetMyOutFlags(), row.outFlags);
    EXPECT_EQ(f->GetOutFlags2(), 0x1000);
    EXPECT_EQ(f->HasMotionTracker(), row.tracker);
    EXPECT_EQ(f->HasSplitScreenAuto(), row.compare);
    // The cast succeeds only if the built filter really derives from the chooser class, so this
    // checks the inheritance as well as the answer.
    if (row.chooser) {
      auto* chooser = dynamic_cast<AEPixelChooserFilter*>(f.get());
      ASSERT_NE(chooser, nullptr);
      EXPECT_TRUE(chooser->UsesNewPCScheme());
    }
    EXPECT_EQ(f->GetNumberRTLayersinAVX(), row.rtLayers);
    EXPECT_EQ(f->GetFieldRenderDefaultValue(), row.fieldDefault);
    EXPECT_EQ(f->GetFieldRenderPopupContent(), row.fieldPopup);
    // The answers all thirteen share.
    EXPECT_EQ(f->GetThumbnailId(), 9000);
    EXPECT_FALSE(f->NeedsTransparentDestImage());
    EXPECT_FALSE(f->CanRenderYUV());
    EXPECT_FALSE(f->IsFxPlugTransition());
    EXPECT_FALSE(f->IsNLETransition());
    ASSERT_NE(f->GetCheckOutControls(), nullptr);
    // The list must exist but be empty: the end marker is its first entry.
    EXPECT_EQ(f->GetCheckOutControls()[0], -1);
    const int* ez = f->GetEZModeControls();
    if (!row.hasEZ) {
      EXPECT_EQ(ez, nullptr);
    } else {
      ASSERT_NE(ez, nullptr);
      for (size_t i = 0; i < row.ez.size(); ++i) EXPECT_EQ(ez[i], row.ez[i]) << i;
      // Catches a list longer than expected. For kFilteredEZ entries 0 to 16 are compared and
      // entry 17 must be -1; for an empty ez this is entry 0.
      EXPECT_EQ(ez[row.ez.size()], -1);
    }
    // "Drop Shadow On" has no control and reads off: no drop shadow is ever drawn.
    // Nor has a "Compare" control (0x9B0001 to 0x9B0007) any but Difference Blend's table.
    bool compareRow = false;
    for (short c = 0; c < row.params; ++c) {
      const uint32_t id = uint32_t(f->MapControlID(c));
      EXPECT_NE(id, 0x8E00ADu) << c;
      compareRow = compareRow || (id >= 0x9B0001u && id <= 0x9B0007u);
    }
    // Independent of the row's compare flag: Threshold Dissolve answers true to
    // HasSplitScreenAuto, yet must have no control in this range.
    EXPECT_EQ(compareRow, row.id == 323);
    // One past the last control maps to 0. With 26 parameters the valid indices are 0 to 25, and
    // 26 is asked here.
    EXPECT_EQ(f->MapControlID(short(row.params)), 0);
    // A filter without a map, or whose map lacks this identifier, passes; only an entry that
    // exists must have a default of zero.
    const auto map = GetCurrentParamInfoPtr(unsigned(row.id));
    if (map != nullptr && map->Find(0x8E00AD).has_value()) EXPECT_EQ(map->Find(0x8E00AD)->mDefaultValue.Bits(), 0u);
  }
}

}  // namespace

// Wipes on the wipe base that exist only for its tests: one with the ordinary flags and one
// whose host supplies the transition's progress. Their table shows the controls the base's
// enabling rules name, "Center" and the tracker's rows; a render runs the probe on the
// filter with the render's key frame, then copies the layer.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/transition/common/BaseWipeFilter.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/common/TransitionTableRows.h"
#include "image/PixWorld.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"

namespace wipetest {

// Both wipes share one table, one identity and two function-local statics, the seams and the
// probe, through which a test steers them. A test sets the seams before it creates a filter,
// because the constructor already reads one of them; the other overrides and Render look at the
// statics anew on each call. The statics outlive every filter, so WipeHostTest puts them back at
// rest before and after each test. Tests that register the wipes without that fixture have to do
// this themselves.
inline constexpr int32_t kWipeID = 206;
inline constexpr int32_t kHostTransitionWipeID = 207;

// What the next calls of the test wipes see.
struct Seams {
  std::optional<float> hostPercent;  // instead of the layer time's percentage
  double hostProgress = 0.0;         // the host's progress of a host-supplied transition
  bool tracker = true;               // HasMotionTracker: the table has the tracker's rows
  // Read when the parameter map is filled, which the constructor does, so a value set after the
  // wipe exists does not reach its descriptions.
  std::optional<ParamDescriptor> ownPercentDone;  // the wipe's own "Percent Done"
};
inline Seams& TestSeams() {
  static Seams seams;
  return seams;
}

// Declared ahead because the probe's signature names the class, while the class's Render calls the
// probe.
class TestWipe;
inline std::function<void(TestWipe&)>& WipeProbe() {
  static std::function<void(TestWipe&)> probe;
  return probe;
}

// The returned span points into a static vector that is filled once and not changed afterwards, so
// it stays valid for the life of the program. The rows are a static of their own, set up before
// the table that is built from them.
inline std::span<const AEParamInfo> WipeTable() {
  using familytable::OwnRow;
  using namespace transitionparams;
  // Gives control id of border k: 0x71004D becomes 0x71204D for k = 2. The supervised list below
  // spells out the results for borders 0 to 2.
  auto border = [](uint32_t id, int k) { return id + uint32_t(k) * 0x1000u; };
  static const std::vector<AEParamInfo> rows = [&] {
    std::vector<AEParamInfo> r = {
        OwnRow(kAnimationID, "Animation", 3, "Manual|Auto|Pct. Done"),
        OwnRow(kPercentDoneID, "Percent Done", 2),
        OwnRow(0x710001, "Center", 2),
        OwnRow(0x710003, "Size", 1),
        OwnRow(0x710051, "Borders", 0, ""),
        OwnRow(0x71004E, "B1", 1),
        OwnRow(0x71004F, "B2", 1),
        OwnRow(0x710050, "B3", 1),
    };
    static const char* const kNames[4][8] = {
        {"On 0", "Thickness 0", "Opacity 0", "Color 0", "Offset 0", "Softness 0", "Shift 0", "Layer 0"},
        {"On 1", "Thickness 1", "Opacity 1", "Color 1", "Offset 1", "Softness 1", "Shift 1", "Layer 1"},
        {"On 2", "Thickness 2", "Opacity 2", "Color 2", "Offset 2", "Softness 2", "Shift 2", "Layer 2"},
        {"On 3", "Thickness 3", "Opacity 3", "Color 3", "Offset 3", "Softness 3", "Shift 3", "Layer 3"}};
    const uint32_t ids[8] = {0x71004D, 0x710043, 0x710044, 0x710045, 0x710046, 0x710047, 0x710048, 0x710049};
    // Appends 32 rows, border by border, so the eight controls of one border stay next to each
    // other.
    for (int k = 0; k < 4; ++k) {
      for (int i = 0; i < 8; ++i) r.push_back(OwnRow(border(ids[i], k), kNames[k][i], 1, i == 0 ? "" : nullptr));
    }
    const AEParamInfo rest[] = {
        OwnRow(0x710075, "Pattern", 3, "None|One|Two"),
        OwnRow(0x5E0044, "P1", 1),
        OwnRow(0x5E003F, "Pattern Group", 0),
        OwnRow(0x5E0045, "P2", 1),
        OwnRow(0x5E0040, "", 0),
        OwnRow(0x5E0046, "P3", 1),
        OwnRow(0x710078, "P4", 1),
        OwnRow(0x710076, "P5", 1),
        OwnRow(0x710025, "Block", 2, "Off|On"),
        OwnRow(0x710017, "Block Group", 0),
        OwnRow(0x710016, "Q1", 1),
        OwnRow(0x710019, "Q2", 0),
        OwnRow(0x710070, "Q3", 1),
        OwnRow(0x710071, "Q4", 1),
        OwnRow(0x71001B, "Q5", 1),
        OwnRow(0x71006F, "Q6", 1),
        OwnRow(0x71001A, "Q7", 2, "A|B"),
        OwnRow(0x710024, "Q8", 0, ""),
        OwnRow(0x710018, "", 0),
        OwnRow(0x710021, "Shape Block", 5, "Off|One|Two|Three|Four"),
        OwnRow(0x710026, "S1", 1),
        OwnRow(0x710054, "S2", 0, ""),
        OwnRow(0x710022, "Shape Group", 0),
        OwnRow(0x5E008F, "S3", 1),
        OwnRow(0x5E0090, "S4", 1),
        OwnRow(0x5E00AA, "S5", 2, "A|B"),
        OwnRow(0x5E0091, "S6", 1),
        OwnRow(0x5E0092, "S7", 1),
        OwnRow(0x5E0093, "S8", 1),
        OwnRow(0x5E0094, "S9", 1),
        OwnRow(0x5E0097, "S10", 2, "A|B"),
        OwnRow(0x5E0063, "S11", 1),
        OwnRow(0x5E0064, "S12", 1),
        OwnRow(0x5E0065, "S13", 1),
        OwnRow(0x5E00A4, "S14", 1),
        OwnRow(0x710023, "", 0),
    };
    r.insert(r.end(), std::begin(rest), std::end(rest));
    // The tuning rows come from the shared transition rows and close the wipe's own part of the
    // table.
    const auto tuning = transitionrows::Joined({transitionrows::kTuningRows});
    r.insert(r.end(), tuning.begin(), tuning.end());
    return r;
  }();
  static const std::vector<AEParamInfo> table = [] {
    familytable::TableLayout layout;
    layout.presetTitle = "KRV Test Wipe";
    layout.ownRows = rows;
    // The table is built once with the tracker's rows in it, so the tracker seam changes what
    // HasMotionTracker answers, not the rows.
    layout.trackerRows = true;
    return familytable::BuildParamTable(layout);
  }();
  return table;
}

// Holds nothing but the end mark -1, so it reads as an empty list.
inline const int32_t kNoControls[1] = {-1};
inline const uint32_t kSupervisedControls[] = {transitionparams::kAnimationID, 0x710051, 0x71004D, 0x71104D,
                                               0x71204D, 0x710075, 0x710025, 0x710021};

// Both wipes hand this identity to the base, so the host-supplied one also carries kWipeID
// although it is registered under its own number. The row count is taken from the table and
// follows any change to it.
inline const wipebase::Identity& WipeIdentity() {
  static const wipebase::Identity identity{kWipeID, "KRV Test Wipe", "KRV Transition Effect", 0,
                                           int(WipeTable().size()), 0, 0, kNoControls, kNoControls, {},
                                           kSupervisedControls};
  return identity;
}

class TestWipe : public BaseWipeFilter {
 public:
  TestWipe() : TestWipe(false) {}

  void InitParameterMap(ParamDescription& map, unsigned) override {
    if (TestSeams().ownPercentDone) map.Declare(transitionparams::kPercentDoneID, *TestSeams().ownPercentDone);
  }
  bool HasMotionTracker() const override { return TestSeams().tracker; }
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override {
    // An empty std::function throws when called, so the probe is tested first; with none set the
    // render only copies.
    if (WipeProbe()) WipeProbe()(*this);
    source.CopyTo(dest);
    return GetErrorStatus();
  }
  float HostPercentDone() override {
    // The test is whether a value is present, not whether it is nonzero: a percentage of 0 still
    // replaces the layer time's.
    return TestSeams().hostPercent ? *TestSeams().hostPercent : BaseWipeFilter::HostPercentDone();
  }

 protected:
  // The wipe's own declarations go in first, so the base finds them in the map when it adds its
  // own. The base's version needs the qualified call, because the override does not pass the call
  // on.
  explicit TestWipe(bool hostTransition) : BaseWipeFilter(hostTransition, true, WipeIdentity(), WipeTable()) {
    InitParameterMap(GetParamDescription(), 0);
    BaseWipeFilter::InitParameterMap(GetParamDescription(), 0);
  }
  double HostTransitionProgress() override { return TestSeams().hostProgress; }
};

// Differs from TestWipe only in the flag given to the base's constructor; the progress then comes
// from the hostProgress seam.
class HostTransitionWipe : public TestWipe {
 public:
  HostTransitionWipe() : TestWipe(true) {}
};

inline void RegisterTestWipes() {
  sAEFilterMgr()->Init();
  AERegistry::RegisterFilter(kWipeID, &TAEFilterRegistrar<TestWipe>::CreateFilter, nullptr);
  AERegistry::RegisterFilter(kHostTransitionWipeID, &TAEFilterRegistrar<HostTransitionWipe>::CreateFilter, nullptr);
}

// The test host with the test wipes registered and the seams at rest.
class WipeHostTest : public filtertest::FilterHostTest {
 protected:
  void SetUp() override {
    FilterHostTest::SetUp();
    RegisterTestWipes();
    // Resetting here as well as in TearDown guards against values left by code that ran outside
    // this fixture.
    TestSeams() = Seams{};
  }
  void TearDown() override {
    TestSeams() = Seams{};
    // A probe often captures a test's locals by reference; left in place, it would refer to dead
    // variables at the next render.
    WipeProbe() = nullptr;
    FilterHostTest::TearDown();
  }
};

}  // namespace wipetest

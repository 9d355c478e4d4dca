// What "KRV Cylinder" offers around its parameters: its identity, its table row by row with
// the stored identifiers of earlier versions, its descriptions with wider sliders where the
// host keeps values inside them, the tracker's rows and "Apply" items, and its dials and
// rings with and without "Show Overlay Controls".
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../distort/DistortDescriptionCheck.h"
#include "../distort/DistortTrackerCheck.h"
#include "../distort/WidgetRecorder.h"
#include "filters/FilterHostFixture.h"
#include "filters/common/SharedParamIds.h"
#include "filters/threed/common/ThreeDFamily.h"
#include "filters/threed/cylinder/CylinderParamIds.h"
#include "filters/threed/cylinder/KRVCylinderFilter.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace {

using namespace KRVCylinderFilterNS;
using distorttest::OwnRow;
using distorttest::Range;

// Nothing reads this value. The initialiser matters because it calls sParamArray(), so the program
// has to be linked with that function's definition.
[[maybe_unused]] const size_t kLinked = sParamArray().size();
constexpr int32_t kFilterID = threedfamily::kCylinderID;
// The control kinds as the expected rows below state them, one per row after the name.
constexpr uint8_t kSlider = 0, kAngle = 1, kPoint = 2, kCheckbox = 17, kPopup = 18;

class CylinderControls : public filtertest::FilterHostTest {};

TEST_F(CylinderControls, Identity) {
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // The checks run inside the lambda on the shell they are handed. The cast is to a reference, so
  // a filter of another type throws std::bad_cast here instead of being read as a cylinder.
  filtertest::InCall(hosted, [](FilterShell& shell) {
    auto& f = dynamic_cast<KRVCylinderFilter&>(shell);
    EXPECT_STREQ(f.GetFilterName(), "KRV Cylinder");
    EXPECT_STREQ(f.GetFilterCategory(), "KRV Perspective");
    EXPECT_EQ(f.GetFilterNameStringID(), 257);
    EXPECT_EQ(f.GetThumbnailId(), 9000);
    EXPECT_EQ(f.GetNumberOfParams(), 56);
    EXPECT_EQ(f.GetMyOutFlags(), 0);
    EXPECT_EQ(f.GetOutFlags2(), 0x1000);
    EXPECT_EQ(f.GetFieldRenderDefaultValue(), 0);
    EXPECT_TRUE(f.UsesNewPCScheme());
    EXPECT_FALSE(f.HasPixelChooserUI());
    EXPECT_TRUE(f.NeedsTransparentDestImage());
    EXPECT_FALSE(f.HasSplitScreenAuto());
    // Both start as true so that the two checks after the call prove that it writes false to each;
    // an untouched argument would fail.
    bool first = true, second = true;
    f.HasAVXGeometrics(first, second);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    // The closing -1 is part of the comparison: it must stand at index 16, right after the sixteen
    // identifiers, so one control more or fewer shows up as a mismatch.
    const std::vector<int> ez = {0x8E008B, 0x8E0081, 0x8E0082, 0x8E008C, 0x8E008D, 0x8E007E, 0x8E007F, 0x8E0080, 0x8E006E,
                                 0x8E006F, 0x8E0070, 0x8E0071, 0x84000C, 0x84000D, 0x84000E, 0x8E0072, -1};
    for (size_t i = 0; i < ez.size(); ++i) EXPECT_EQ(f.GetEZModeControls()[i], ez[i]) << i;
    // An empty list is just the terminator, hence -1 in the first place.
    EXPECT_EQ(f.GetCheckOutControls()[0], -1);
    // With 56 controls the indices end at 55, so 56 is the first one beyond the table and maps to
    // 0. Index 18 is the last row before the tracker's group.
    EXPECT_EQ(f.MapControlID(56), 0);
    EXPECT_EQ(f.MapControlID(18), int(kRoughnessID));
  });
  hosted.Finish();
}

TEST_F(CylinderControls, RowsAsPublishedLimitedOrNot) {
  const Range angle{-35999, 35999}, turn{-360, 360}, unit{0, 1};
  // Each row starts with the control's index, its current identifier and its stored one. The
  // stored numbers trail the index by one from Radius (3 and 2) to Position Z (6 and 5), and by
  // two from Rotation X (8 and 6) on, because Offset between them repeats its own identifier
  // instead of taking a number. A slider's last range is the wider one: Radius goes from 0 to 2 or
  // from 0 to 10.
  const OwnRow rows[] = {
      {2, familyparams::kShowOverlayControlsID, familyparams::kShowOverlayControlsID, "Show Overlay Controls", kCheckbox,
       {}, {}, {}, 0, 1, 0, 0x02},
      {3, kRadiusID, 2, "Radius", kSlider, Range{0, 10000}, Range{0, 2}, Range{0, 10}, 1, 0, 2},
      {4, kPositionXID, 3, "Position X", kSlider, Range{-10000, 10000}, Range{-2, 2}, Range{-5, 5}, 0, 0, 2},
      {5, kPositionYID, 4, "Position Y", kSlider, Range{-10000, 10000}, Range{-2, 2}, Range{-5, 5}, 0, 0, 2},
      {6, kPositionZID, 5, "Position Z", kSlider, Range{-10000, 10000}, Range{0, 10}, Range{0, 10}, 0, 0, 2},
      {7, kOffsetID, kOffsetID, "Offset", kPoint, unit, unit, unit, 0.5f, 0, 0, 0x20, 0.5f},
      {8, kRotationXID, 6, "Rotation X", kAngle, angle, turn, turn, 0},
      {9, kRotationYID, 7, "Rotation Y", kAngle, angle, turn, turn, 0},
      {10, kRotationZID, 8, "Rotation Z", kAngle, angle, turn, turn, 0},
      {11, kLensAngleID, 9, "Camera Lens Angle", kSlider, Range{0, 179}, Range{0, 90}, Range{0, 179}, 45, 0, 2},
      {12, kRenderID, 10, "Render", kPopup, {}, {}, {}, 0, 0, 3},
      {13, kLightDirectionID, 11, "Light Direction", kAngle, angle, turn, turn, -45},
      {14, kLightDepthID, 12, "Light Depth", kSlider, Range{-1, 1}, Range{-1, 1}, Range{-1, 1}, 0, 0, 3},
      {15, kAmbientID, 13, "Ambient", kSlider, Range{0, 0.5f}, Range{0, 0.5f}, Range{0, 0.5f}, 0.5f, 0, 3},
      {16, kDiffuseID, 14, "Diffuse", kSlider, unit, unit, unit, 0, 0, 3},
      {17, kSpecularID, 15, "Specular", kSlider, unit, unit, unit, 0.5f, 0, 3},
      {18, kRoughnessID, 16, "Roughness", kSlider, Range{0, 0.5f}, Range{0, 0.25f}, Range{0, 0.5f}, 0.075f, 0, 3},
  };
  // The same rows serve every host; only `limited` tells the check which slider range to expect.
  // What the lambda checks itself must hold in either case.
  distorttest::ForEachDescribingHost(kFilterID, [&](filtertest::HostedFilter& hosted, FilterShell& shell,
                                                   const ParamDescription& map, bool limited) {
    distorttest::ExpectHeaderAndOwnRows(shell, hosted.effect.Params(), map, "KRV Cylinder", rows, limited);
    const AEParamInfo* table = shell.GetAEParamInfoArray();
    // The order of the items fixes the stored value: 0 is Full, the row's default, 1 is Outside
    // and 2 is Inside.
    EXPECT_STREQ(table[12].mText, "Full|Outside|Inside");
    // The tracker's group fills controls 19 to 55.
    EXPECT_EQ(table[19].mParamID, 0x400828u);
    // Identifiers in the group do not rise with the index: 0x40082F stands at 44, but the lower
    // 0x400829 at 55, the last control.
    EXPECT_EQ(table[44].mParamID, 0x40082Fu);
    EXPECT_EQ(table[55].mParamID, 0x400829u);
    EXPECT_EQ(shell.GetNumberOfParams(), 56);
  });
}

TEST_F(CylinderControls, TheTrackerDrivesTheOffset) {
  // The items and the identifiers pair up by position: "None" goes with 0, no parameter, and
  // "Offset" with kOffsetID.
  distorttest::ExpectTrackerDrives(kFilterID, "None|Offset", {0, kOffsetID});
}

// The dials keep their radius kind, which the distort family's recorder does not.
struct Widget {
  // 'r' marks a dial and 'o' a ring. The field that a kind does not use is recorded as 0, since
  // the comparison covers all fields.
  char kind;
  int param;
  int radius;  // dials
  float angle;  // rings
  Pix32 colour;
  bool operator==(const Widget& o) const {
    // The angles are compared exactly, which works because whole degrees such as 15 and 45 have
    // exact float values. The colour is compared byte by byte.
    return kind == o.kind && param == o.param && radius == o.radius && angle == o.angle &&
           std::memcmp(&colour, &o.colour, sizeof colour) == 0;
  }
};

// Stands in for the overlay container and notes each request in a list. Arguments that must be the
// same for every widget are checked on arrival and left out of Widget.
class Recorder : public ContainerOverlay {
 public:
  using ContainerOverlay::ContainerOverlay;
  void AddXYMasterOverlay(int param, Pix32 colour, float angle, int centre, Vector2 fallback) override {
    EXPECT_EQ(centre, -1);
    EXPECT_EQ(fallback.x, 0.5f);
    EXPECT_EQ(fallback.y, 0.5f);
    widgets.push_back({'o', param, 0, angle, colour});
  }
  // The cylinder must not use this overload. A call fails the test at once and records nothing.
  void AddXYMasterOverlay(int, int, int, Pix32, float, float, int) override { ADD_FAILURE() << "no two-value ovals"; }
  void AddRotationOverlay(int param, float offset, Pix32 colour, RotationWidgetRadius radius, int centre) override {
    EXPECT_EQ(offset, 0.0f);
    EXPECT_EQ(centre, -1);
    widgets.push_back({'r', param, int(radius), 0.0f, colour});
  }
  // Kept in call order, so comparing two lists also compares the order in which the widgets were
  // added.
  std::vector<Widget> widgets;
};

std::vector<Widget> Widgets(filtertest::HostedFilter& hosted) { return distorttest::RecordedWidgets<Recorder>(hosted); }

TEST_F(CylinderControls, DialsAndRingsOnlyWithShowOverlayControls) {
  const std::vector<Widget> expected = {
      {'r', int(kRotationXID), 1, 0.0f, kOverlayColorBlue},
      {'r', int(kRotationYID), 2, 0.0f, kOverlayColorGreen},
      {'r', int(kRotationZID), 3, 0.0f, kOverlayColorRed},
      {'o', int(kPositionXID), 0, 15.0f, kOverlayColorYellow},
      {'o', int(kPositionYID), 0, -15.0f, kOverlayColorMagenta},
      {'o', int(kPositionZID), 0, 45.0f, kOverlayColorCyan},
  };
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // The checkbox has not been touched yet, so this covers its default of 1, as listed in the
  // table's row 2.
  EXPECT_TRUE(Widgets(hosted) == expected);
  // Switched off on the same hosted filter, so the widgets must vanish through the parameter
  // alone, without a new set-up.
  hosted.SetCheckbox(familyparams::kShowOverlayControlsID, false);
  EXPECT_TRUE(Widgets(hosted).empty());
  hosted.Finish();
}

}  // namespace

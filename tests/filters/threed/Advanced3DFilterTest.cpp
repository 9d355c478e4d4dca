// What "KRV Advanced 3D" offers around its card: its rows as listed, described and stored,
// with the Final Cut slider ranges and the "Motion Blur" items of each host, "Shutter Angle"
// enabled exactly while blur is "On" with the host's utilities given back, the overlays, the
// popup values outside their items and the shutter's sample times.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/distort/DistortDescriptionCheck.h"
#include "filters/distort/WidgetRecorder.h"
#include "filters/threed/advanced3d/Advanced3DFilter.h"
#include "params/ParamDescription.h"
#include "shell/FilterShell.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace {

using namespace Advanced3DFilterNS;
using distorttest::OwnRow;
using distorttest::Range;

// Nothing here reads the value. The initialiser calls into the filter's own code, so the test
// binary refers to it at link time and not only through the registry's lookup by id.
[[maybe_unused]] const size_t kLinked = sParamArray().size();

class Advanced3DControls : public filtertest::FilterHostTest {};

constexpr uint8_t kSlider = 0, kAngle = 1, kPoint = 2, kCheckbox = 17, kPopup = 18, kLayer = 19;
// The widest range of a row comes first, then its slider ranges. An angle may run to 35999, one
// degree short of 100 turns (100 * 360 - 1), while its dial spans one turn each way.
constexpr Range kSide{-2, 2}, kSideLimited{-5, 5}, kTurn{-360, 360}, kFar{-10000, 10000}, kTurns{-35999, 35999};

// The expected rows, numbered from 2 because the header takes rows 0 and 1. `hostBlur` changes
// only where "Motion Blur" starts: at item 2, the host's settings, or at item 1, off, for a host
// that lacks the third item.
std::vector<OwnRow> Rows(bool hostBlur) {
  return {
      {2, 0x84002E, 0x84002E, "Show Overlay Controls", kCheckbox, {}, {}, {}, 0, 1, 0, 0x02},
      {3, kAnchorPointID, 2, "Anchor Point", kPoint, Range{0, 1}, Range{0, 1}, Range{0, 1}, 0.5f, 0, 0, 0x20, 0.5f},
      {4, kAnchorPointZID, 3, "Anchor Point Z", kSlider, kFar, kSide, kSideLimited, 0, 0, 2},
      {5, kPositionXID, 4, "Position X", kSlider, kFar, kSide, kSideLimited, 0, 0, 2},
      {6, kPositionYID, 5, "Position Y", kSlider, kFar, kSide, kSideLimited, 0, 0, 2},
      {7, kPositionZID, 6, "Position Z", kSlider, kFar, Range{0, 10}, Range{0, 10}, 0, 0, 2},
      {8, kOffsetID, kOffsetID, "Offset", kPoint, Range{0, 1}, Range{0, 1}, Range{0, 1}, 0.5f, 0, 0, 0x20, 0.5f},
      {9, kXRotID, 7, "X Rot", kAngle, kTurns, kTurn, kTurn, 0},
      {10, kYRotID, 8, "Y Rot", kAngle, kTurns, kTurn, kTurn, 0},
      {11, kZRotID, 9, "Z Rot", kAngle, kTurns, kTurn, kTurn, 0},
      {12, kAlternateRotationID, 10, "Alternate Rotation", kCheckbox, {}, {}, {}, 0, 0},
      {13, kLensAngleID, 11, "Camera Lens Angle", kSlider, Range{0, 179}, Range{0, 90}, Range{0, 179}, 45, 0, 2},
      {14, kRenderID, 12, "Render", kPopup, {}, {}, {}, 0, 0, 3},
      {15, kBackFaceID, kBackFaceID, "Alternate Back Face", kLayer, {}, {}, {}, 0, 0xFFFFFFFFu},
      {16, kLightDirectionID, 13, "Light Direction", kAngle, kTurns, kTurn, kTurn, -45},
      {17, kLightDepthID, 14, "Light Depth", kSlider, Range{-1, 1}, Range{-1, 1}, Range{-1, 1}, 0, 0, 3},
      {18, kAmbientID, 15, "Ambient", kSlider, Range{0, 0.5f}, Range{0, 0.5f}, Range{0, 0.5f}, 0.5f, 0, 3},
      {19, kDiffuseID, 16, "Diffuse", kSlider, Range{0, 1}, Range{0, 1}, Range{0, 1}, 0, 0, 3},
      {20, kSpecularID, 17, "Specular", kSlider, Range{0, 1}, Range{0, 1}, Range{0, 1}, 0.5f, 0, 3},
      {21, kRoughnessID, 18, "Roughness", kSlider, Range{0, 0.5f}, Range{0, 0.25f}, Range{0, 0.5f}, 0.01f, 0, 3},
      {22, kMotionBlurID, kMotionBlurID, "Motion Blur", kPopup, {}, {}, {}, 0, hostBlur ? 2u : 1u, 3},
      {23, kShutterAngleID, kShutterAngleID, "Shutter Angle", kSlider, Range{0, 720}, Range{0, 360}, Range{0, 720}, 180, 0, 1},
      {24, kMotionBlurQualityID, kMotionBlurQualityID, "Motion Blur Quality", kPopup, {}, {}, {}, 0, 2, 4},
  };
}

TEST_F(Advanced3DControls, RowsAsListedDescribedAndStored) {
  distorttest::ForEachDescribingHost(kFilterID, [&](filtertest::HostedFilter& hosted, FilterShell& shell,
                                                    const ParamDescription& map, bool limited) {
    // Two header rows and the 23 rows of `Rows`, numbered 2 to 24. A new control has to change
    // this count and the table together.
    ASSERT_EQ(shell.GetNumberOfParams(), 25);
    const std::vector<OwnRow> rows = Rows(!limited);
    distorttest::ExpectHeaderAndOwnRows(shell, hosted.effect.Params(), map, "KRV Advanced 3D", rows, limited);
    // One past the last row and one before the first: both must map to 0 instead of reading
    // outside the table.
    EXPECT_EQ(shell.MapControlID(25), 0);
    EXPECT_EQ(shell.MapControlID(-1), 0);
    // "Motion Blur" offers the host's settings only where the host blurs itself.
    EXPECT_EQ(hosted.Declared(kMotionBlurID).u.pd.num_choices, limited ? 2 : 3);
  });
}

TEST_F(Advanced3DControls, IdentityAsPublished) {
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // A second shell, built straight from the registry and owned by the test, so the getters are
  // asked without going through the dispatcher.
  const std::unique_ptr<FilterShell> shell(AERegistry::BuildFilter(kFilterID, false));
  ASSERT_NE(shell, nullptr);
  EXPECT_STREQ(shell->GetFilterName(), "KRV Advanced 3D");
  EXPECT_STREQ(shell->GetFilterCategory(), "KRV Perspective");
  EXPECT_EQ(shell->GetFilterNameStringID(), 256);
  EXPECT_EQ(shell->GetThumbnailId(), 9000);
  EXPECT_EQ(shell->GetMyOutFlags(), PF_OutFlags(0x80002));
  EXPECT_EQ(shell->GetOutFlags2(), PF_OutFlags2(0x1000));
  EXPECT_EQ(shell->GetFieldRenderDefaultValue(), 0);
  EXPECT_EQ(shell->GetLegacySeqDataLength(), 36);
  EXPECT_FALSE(shell->CanReadVersion1SequenceData());
  EXPECT_TRUE(shell->NeedsTransparentDestImage());
  EXPECT_EQ(shell->GetNumberRTLayersinAVX(), 2);
  // The cast to a reference throws if the registry built some other class, which fails the test.
  EXPECT_TRUE(dynamic_cast<Advanced3DFilter&>(*shell).UsesNewPCScheme());
  // Both start as true so that the false results below prove the call wrote them.
  bool first = true, second = true;
  shell->HasAVXGeometrics(first, second);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  // The back face is checked out by the render itself.
  EXPECT_EQ(shell->GetCheckOutControls()[0], -1);
  const std::vector<int> ez{0x8E00A6, 0x8E00A8, 0x8E0081, 0x8E0082, 0x8E008C, 0x8E008D, 0x8E007E, 0x8E007F,
                            0x8E0080, 0x8E006E, 0x8E006F, 0x8E00A9, 0x8E0070, 0x8E0071, 0x84000C, 0x84000D,
                            0x84000E, 0x8E0072, 0x7B001E, 0x7A0070, 0x8E0074, -1};
  const int* listed = shell->GetEZModeControls();
  // The closing -1 is compared like the ids, so a control added to the end of the shell's list
  // fails here.
  for (size_t i = 0; i < ez.size(); ++i) EXPECT_EQ(listed[i], ez[i]) << i;
  hosted.Finish();
}

TEST_F(Advanced3DControls, ShutterAngleIsEnabledExactlyWhileBlurIsOn) {
  filtertest::HostedFilter hosted(kFilterID);
  // Switched on before the setup call, so that what setup itself borrows from the host falls under
  // the check too.
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  // Neither starting item, off or the host's settings, is "On", so the angle begins disabled.
  EXPECT_FALSE(hosted.Enabled(kShutterAngleID));
  // "On" comes back between the other items, so the control is seen going both ways between
  // enabled and disabled, for "Off" and for the host's settings.
  for (int item : {kBlurOn, kBlurOff, kBlurOn, kBlurHost, kBlurOn}) {
    SCOPED_TRACE(item);
    hosted.SetPopup(kMotionBlurID, item);
    ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
    EXPECT_EQ(hosted.Enabled(kShutterAngleID), item == kBlurOn);
    EXPECT_STREQ(hosted.Declared(kShutterAngleID).name, "Shutter Angle");
  }
  hosted.Finish();
}

struct Widget {
  char kind;
  int param;
  Pix32 colour;
  float value;  // a dial's radius kind, an oval's handle angle
  // Exact float comparison is enough: the values are small whole numbers handed over without
  // arithmetic.
  bool operator==(const Widget& o) const {
    return kind == o.kind && param == o.param && value == o.value && colour.alpha == o.colour.alpha &&
           colour.red == o.colour.red && colour.green == o.colour.green && colour.blue == o.colour.blue;
  }
};

// Stands in for the real overlay container and notes each dial and oval instead of building it.
// Arguments that must be the same for every widget are checked in the overrides, so `Widget` keeps
// only those that differ.
class Recorder : public ContainerOverlay {
 public:
  using ContainerOverlay::ContainerOverlay;
  void AddXYMasterOverlay(int param, Pix32 colour, float angle, int centre, Vector2 fallback) override {
    EXPECT_EQ(centre, -1);
    EXPECT_EQ(fallback.x, 0.5f);
    EXPECT_EQ(fallback.y, 0.5f);
    widgets.push_back({'o', param, colour, angle});
  }
  void AddRotationOverlay(int param, float offset, Pix32 colour, RotationWidgetRadius radius, int centre) override {
    EXPECT_EQ(offset, 0.0f);
    EXPECT_EQ(centre, -1);
    widgets.push_back({'r', param, colour, float(radius)});
  }
  std::vector<Widget> widgets;
};

std::vector<Widget> Widgets(filtertest::HostedFilter& hosted) { return distorttest::RecordedWidgets<Recorder>(hosted); }

TEST_F(Advanced3DControls, DialsAndOvalsOnlyWithShowOverlayControls) {
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  const std::vector<Widget> expected{
      {'r', int(kXRotID), kOverlayColorBlue, 1},          {'r', int(kYRotID), kOverlayColorGreen, 2},
      {'r', int(kZRotID), kOverlayColorRed, 3},           {'o', int(kPositionXID), kOverlayColorYellow, 15},
      {'o', int(kPositionYID), kOverlayColorMagenta, -15}, {'o', int(kPositionZID), kOverlayColorCyan, 45},
  };
  // The checkbox has not been touched yet, so this also pins that overlays show by default.
  // Comparing the vectors checks number and order as well as content.
  EXPECT_TRUE(Widgets(hosted) == expected);
  hosted.SetCheckbox(0x84002E, false);
  EXPECT_TRUE(Widgets(hosted).empty());
  hosted.Finish();
}

TEST(Advanced3DChoices, PopupValuesOutsideTheirItems) {
  EXPECT_EQ(FacesChoice(0), kFull);
  EXPECT_EQ(FacesChoice(2), kBack);
  EXPECT_EQ(FacesChoice(3), kFull);
  EXPECT_EQ(FacesChoice(255), kFull);
  EXPECT_EQ(MotionBlurChoice(2, true), kBlurHost);
  // Without the host's item the popup has only items 0 and 1, so a stored 2 is out of range and
  // falls back to "On", not to "Off".
  EXPECT_EQ(MotionBlurChoice(2, false), kBlurOn);
  EXPECT_EQ(MotionBlurChoice(1, false), kBlurOff);
  EXPECT_EQ(MotionBlurChoice(200, true), kBlurOn);
  // Every value a byte can hold must give one of the four levels. Past the end the last level is
  // taken, so 4 gives 3, unlike the face choice, which falls back to its first item.
  for (unsigned q = 0; q < 256; ++q) EXPECT_LT(MotionBlurQualityChoice(q), 4u) << q;
  EXPECT_EQ(MotionBlurQualityChoice(1), 1u);
  EXPECT_EQ(MotionBlurQualityChoice(4), 3u);
}

TEST(Advanced3DChoices, TheCameraTurnsTheOppositeWayAndKeepsAFiniteFocalScale) {
  Advanced3DFilterNS::CamTransfer camera;
  FillCamera(camera, 0, 90, 0, 45);
  // Turned -90 degrees about Y: the card's normal (third column) points along -x.
  EXPECT_NEAR(camera.m[2], -1.0, 1e-12);
  // `m` is stored row by row, so the third column is elements 2, 5 and 8.
  EXPECT_NEAR(camera.m[8], 0.0, 1e-12);
  // Half of the 45 degree lens is pi/8. The small term is widened from float because its rounding
  // would show at this tolerance; the scale comes to about 1.207.
  EXPECT_NEAR(camera.focalX, 1.0 / (2.0 * std::tan(M_PI / 8 + double(0.0001f))), 1e-12);
  FillCamera(camera, 0, 0, 0, 0);
  // With a lens of 0 only the added 0.0001 is left under the tangent: 1 / (2 * 0.0001) = 5000.
  // Without it this would divide by zero.
  EXPECT_NEAR(camera.focalX, 5000.0, 0.01);
  EXPECT_EQ(camera.focalY, camera.focalX);
  // The transpose is the inverse turn.
  FillCamera(camera, 20, 30, 40, 45);
  // The transpose works in place, so it is done on a copy and `camera` keeps the turn to multiply
  // by.
  Advanced3DFilterNS::CamTransfer inverse = camera;
  TransposeRotation(inverse);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double product = 0;
      // A rotation times its transpose is the identity. Three different angles that are not zero
      // keep a swapped index from cancelling out.
      for (int k = 0; k < 3; ++k) product += camera.m[3 * i + k] * inverse.m[3 * k + j];
      EXPECT_NEAR(product, i == j ? 1.0 : 0.0, 1e-12);
    }
}

// A sample lies at start + index * fraction * step / count, and the sum is truncated, not the
// offset. Sample 1 from 0 is 6.25, giving 6; from -100 it is -93.75, giving -93, where truncating
// the offset first would give -94. The last of the eight is 43.75, so the shutter's end at 50 is
// never sampled.
TEST(Advanced3DChoices, SamplesStartNowAndSpreadOverTheShutterFractionOfAFrame) {
  // "Good" (8 samples), "Shutter Angle" 180, time step 100 from host time 0.
  const int64_t want[] = {0, 6, 12, 18, 25, 31, 37, 43};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(ShutterSampleTime(0, i, 0.5, 8, 100), want[i]) << i;
  // Truncated toward zero before the current time as after it.
  EXPECT_EQ(ShutterSampleTime(-100, 1, 0.5, 8, 100), -93);
  // A fraction of 2 is a 720 degree shutter, so samples may pass the next frame: 3 * 2 * 100 / 4 =
  // 150.
  EXPECT_EQ(ShutterSampleTime(0, 3, 2.0, 4, 100), 150);
}

}  // namespace

// The chooser's frame settings written from the group's controls through the test host: the
// geometry of every shape, the mask path beside the values, and the matte entries.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "chooser/ChooserRenderFixture.h"
#include "chooser/FrameSettingsGeometry.h"
#include "chooser/PixelChooserSetup.h"
#include "chooser/RegionParms.h"
#include "draw/CPathGroup.h"
#include "params/KeyFrame.h"
#include "testhost/LayerMasks.h"
#include "testhost/Suites.h"
#include "shell/host/StCallHost.h"
#include "tracker/MotionTrackData.h"
#include "tracker/MotionTrackerAE.h"

using namespace choosertest;
using namespace pixelchooser;

namespace {

// Settings are read back by running a real render and filling a key frame inside its callback, so
// the values pass through the same controls and host a filter would use.
class FrameSettings : public ChooserRenderTest {
 protected:
  // A hosted chooser, "On".
  static std::unique_ptr<HostedChooser> Hosted() {
    // The base class name is needed: this function hides the inherited one, and an unqualified
    // call would recurse into itself.
    auto hosted = ChooserRenderTest::Hosted();
    hosted->SetPopup(kViewModeID, 1);
    return hosted;
  }
  // The settings key frame the filter writes during a render; check runs on it inside the
  // render, while its host exists. Afterwards only its values may be read.
  static std::unique_ptr<KeyFrame> Settings(HostedChooser& hosted,
                                            const std::function<void(ChooserRenderFilter&, KeyFrame&)>& check = nullptr) {
    std::unique_ptr<KeyFrame> kf;
    testhost::OwnedWorld out;
    // EXPECT and not ASSERT, because googletest's fatal assertions cannot be used in a function
    // that returns a value.
    EXPECT_EQ(RenderWith(hosted, out,
                         [&](ChooserRenderFilter& f, const PixWorld&, const PixWorld&) {
                           kf = std::make_unique<KeyFrame>(f.GetHost());
                           f.StuffPixelChooserParmsInKeyframe(*kf);
                           // Runs after the fill and before the render returns, so a check can
                           // still use the filter and build a PixelChooserSetup from the settings.
                           if (check) check(f, *kf);
                           return PF_Err(0);
                         }),
              0);
    // Stays null if the render never reaches the callback, which is why tests that read the result
    // assert it first.
    return kf;
  }
};

float At(KeyFrame& kf, uint32_t id) { return kf.GetParamValue(id).Float(); }

// Points are fractions of the layer and sliders are in control units. A slider that a row leaves
// out keeps the value the hosted chooser starts with, and an entry left out of the expected map is
// not checked.
struct ShapeCase {
  const char* name;
  int shape;
  std::map<uint32_t, double> sliders;
  double x1, y1, x2, y2;
  int kind;                              // 3053 as written
  std::map<uint32_t, double> expected;   // entries as floats
};

TEST_F(FrameSettings, EachShapeWritesItsGeometry) {
  // The box from 0.2 to 0.6 has half size 0.2 about 0.4. A stretch of 10 multiplies it by 1.33 to
  // 0.266, so the sides land at 0.134 and 0.666. The sign picks the axis: -10 stretches the
  // vertical half size instead, and a scale of 50 then halves both, giving 0.133 down and 0.1
  // across.
  const double boxH = 0.2 * (10 * 0.033 + 1);   // stretched horizontal half size
  const double boxV = 0.2 * (10 * 0.033 + 1);
  // Distances are percentages times the scale: -50 at 200 becomes -1.0, and 30 becomes 0.6.
  // "Distance to edge" ignores the scale and keeps -0.5 and 0.3. Clock positions become degrees,
  // 25 x 3.6 = 90. Blend is divided by 100 for distances and gradients but passes unchanged for
  // boxes and the clock. A gradient takes its angle from the stretch slider, and one of length 0
  // still gets 0.001 across so its ends never coincide. The line's second point lies 100 layer
  // widths away.
  const ShapeCase cases[] = {
      {"inside rectangle", 1, {{kScaleID, 100}, {kStretchID, 0}, {kRegionBlendID, 7}}, 0.2, 0.3, 0.6, 0.7, 1,
       {{694, 0.2}, {695, 0.3}, {696, 0.6}, {697, 0.7}, {698, 7}, {112, 7}}},
      {"stretched wider", 2, {{kScaleID, 100}, {kStretchID, 10}}, 0.2, 0.3, 0.6, 0.7, 2,
       {{694, 0.4 - boxH}, {695, 0.3}, {696, 0.4 + boxH}, {697, 0.7}}},
      {"stretched taller, scaled", 3, {{kScaleID, 50}, {kStretchID, -10}}, 0.2, 0.3, 0.6, 0.7, 3,
       {{694, 0.3}, {695, 0.5 - boxV / 2}, {696, 0.5}, {697, 0.5 + boxV / 2}}},
      {"distance to point", 5, {{kFromID, -50}, {kToID, 30}, {kScaleID, 200}, {kRegionBlendID, 10}, {kStretchID, 5}},
       0.25, 0.75, 1, 1, 5,
       {{113, 0.25}, {114, 0.75}, {107, -1.0}, {108, 0.6}, {109, 0.1}, {144, 5}}},
      {"distance to edge", 6, {{kFromID, -50}, {kToID, 30}, {kScaleID, 200}, {kRegionBlendID, 10}}, 0.5, 0.5, 1, 1, 6,
       {{107, -0.5}, {108, 0.3}, {109, 0.1}}},
      {"clock wipe", 7, {{kFromID, 25}, {kToID, 50}, {kRegionBlendID, 12}}, 0.4, 0.6, 1, 1, 7,
       {{113, 0.4}, {114, 0.6}, {110, 90}, {111, 180}, {112, 12}}},
      {"linear gradient of no length", 8, {{kToID, 0}, {kStretchID, 0}, {kRegionBlendID, 20}}, 0.3, 0.4, 1, 1, 8,
       {{694, 0.3}, {695, 0.4}, {696, 0.301}, {697, 0.4}, {109, 0.2}}},
      {"linear gradient at 90 degrees", 8, {{kToID, 50}, {kStretchID, 90}}, 0.3, 0.4, 1, 1, 8,
       {{694, 0.3}, {695, 0.4}, {696, 0.3}, {697, 0.9}}},
      {"distance to line", 9, {{kFromID, 10}, {kToID, 30}, {kScaleID, 50}, {kStretchID, 0}}, 0.3, 0.4, 1, 1, 9,
       {{694, 0.3}, {695, 0.4}, {696, 100.3}, {697, 0.4}, {107, 0.05}, {108, 0.15}}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh chooser for each row, so sliders set by one row cannot leak into the next.
    auto hosted = Hosted();
    hosted->SetPopup(kShapeID, c.shape);
    for (const auto& [id, v] : c.sliders) Slider(*hosted, id, v);
    Point(*hosted, kPoint1ID, c.x1, c.y1);
    Point(*hosted, kPoint2ID, c.x2, c.y2);
    auto kf = Settings(*hosted);
    ASSERT_NE(kf, nullptr);
    EXPECT_EQ(kf->GetParamValue(kRegionKindEntry).Int(), c.kind);
    for (const auto& [id, v] : c.expected) EXPECT_NEAR(At(*kf, id), v, 2e-4) << id;
    EXPECT_EQ(kf->GetParamValue(kViewModeEntry).Int(), 1);
    // With no mask chosen there is no group at all, rather than an empty one.
    EXPECT_EQ(kf->GetMaskPathGroup(), nullptr);
    Finish(*hosted);
  }
}

// Without the filter's own centre "Distance to Effect Center" is a distance from "Point 1",
// and the region code reads it as such (the kind left at 10 would be read as an empty box).
TEST_F(FrameSettings, EffectCenterWithoutTheFiltersCentreIsADistanceFromPointOne) {
  for (bool option : {false, true}) {
    SCOPED_TRACE(option);
    Config().variant = PCVariant::C;
    Config().options = option ? kOptionEffectCenter : 0;
    // The filter's centre: "Point 2" stands in for it.
    SpecialControl() = option ? 0 : -1;
    auto hosted = Hosted();
    // The index of "Point 2" is known only once the chooser is hosted, so a placeholder 0 stands
    // until here.
    if (option) SpecialControl() = hosted->IndexOf(kPoint2ID);
    hosted->SetPopup(kShapeID, 10);
    Slider(*hosted, kFromID, 0);
    Slider(*hosted, kToID, 20);
    Slider(*hosted, kScaleID, 100);
    Point(*hosted, kPoint1ID, 0.6, 0.45);
    Point(*hosted, kPoint2ID, 0.25, 0.75);
    PcParms region;
    // The region parameters are copied out inside the render, since the setup reads a key frame
    // whose host ends with it.
    auto kf = Settings(*hosted, [&](ChooserRenderFilter&, KeyFrame& settings) {
      region = PixelChooserSetup(nullptr, settings, PixWorld(kLayerWidth, kLayerHeight)).mRegionParms;
    });
    ASSERT_NE(kf, nullptr);
    EXPECT_EQ(kf->GetParamValue(kRegionKindEntry).Int(), 5);
    // With the filter's centre, "Point 1" acts as a shift from the middle of the layer: 0.25 +
    // (0.6 - 0.5) = 0.35 across and 0.75 + (0.45 - 0.5) = 0.70 down. Without it, "Point 1" is the
    // centre itself.
    EXPECT_NEAR(At(*kf, 113), option ? 0.25 + 0.1 : 0.6, 1e-4);
    EXPECT_NEAR(At(*kf, 114), option ? 0.75 - 0.05 : 0.45, 1e-4);
    EXPECT_NEAR(At(*kf, 108), 0.2, 1e-6);
    EXPECT_EQ(region.mode, kChooseOval);
    // The region code turns the fraction into pixels, so the centre is compared at 0.35 or 0.6 of
    // the layer width.
    EXPECT_NEAR(region.centerH, kLayerWidth * (option ? 0.35 : 0.6), 1e-3);
    Finish(*hosted);
  }
}

// The same slider values are used for every type; the type decides which entries they land in.
// Type 0 takes black and white, type 1 black and softness, and type 2 all three.
TEST_F(FrameSettings, MatteEntriesFollowTheType) {
  struct Case {
    int type;
    std::map<uint32_t, double> expected;
  } cases[] = {
      {0, {{699, 40}, {700, 200}}},
      {1, {{701, 40}, {702, 15}}},
      {2, {{104, 40}, {105, 200}, {106, 15}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto hosted = Hosted();
    hosted->SetPopup(kChannelID, 13);
    hosted->SetPopup(kMatteTypeID, c.type);
    Slider(*hosted, kBlackID, 40);
    Slider(*hosted, kWhiteID, 200);
    Slider(*hosted, kMatteSoftnessID, 15);
    Slider(*hosted, kBlurMatteID, 3);
    Slider(*hosted, kChokeMatteID, -2);
    hosted->effect.Params().SetCheckbox(hosted->IndexOf(kInvertMatteID), true);
    // PF_Pixel puts alpha first, so the colour is red 10, green 20, blue 30.
    hosted->effect.Params().SetColor(hosted->IndexOf(kColorID), PF_Pixel{255, 10, 20, 30});
    auto kf = Settings(*hosted);
    ASSERT_NE(kf, nullptr);
    EXPECT_EQ(kf->GetParamValue(kMatteChannelEntry).Int(), 13);
    EXPECT_EQ(kf->GetParamValue(kMatteTypeEntry).Int(), c.type);
    EXPECT_EQ(kf->GetParamValue(kMatteInvertEntry).Int(), 1);
    // The one "invert" checkbox sets both this entry and the one above, whatever the type.
    EXPECT_EQ(kf->GetParamValue(kMatteRangeInvertEntry).Int(), 1);
    const Pix32 colour = kf->GetParamValue(kMatteColourEntry).Colour();
    EXPECT_EQ(colour.red, 10);
    EXPECT_EQ(colour.green, 20);
    EXPECT_EQ(colour.blue, 30);
    for (const auto& [id, v] : c.expected) EXPECT_FLOAT_EQ(At(*kf, id), float(v)) << id;
    EXPECT_FLOAT_EQ(At(*kf, kMatteBlurEntry), 3);
    // Choke keeps its sign, so a negative setting reaches the entry unchanged.
    EXPECT_FLOAT_EQ(At(*kf, kMatteChokeEntry), -2);
    Finish(*hosted);
  }
}

TEST_F(FrameSettings, WithoutMatteBlurAndChokeTheirEntriesAreNotWritten) {
  Config().options = kOptionNoMatteBlurChoke;
  auto hosted = Hosted();
  // A non-zero blur makes the test strict: the option must keep the entry out even when the
  // control has something to say.
  Slider(*hosted, kBlurMatteID, 3);
  auto kf = Settings(*hosted);
  ASSERT_NE(kf, nullptr);
  // Asks whether the entry was written, which a value of 0 could not tell.
  EXPECT_FALSE(kf->GetParameterUsed(kMatteBlurEntry));
  EXPECT_FALSE(kf->GetParameterUsed(kMatteChokeEntry));
  Finish(*hosted);
}

// The chosen mask path goes beside the values, shared with the filter; its slots hold 0.
TEST_F(FrameSettings, AChosenMaskPathTravelsBesideTheValues) {
  auto hosted = Hosted();
  hosted->effect.Masks().Add(3, testhost::PolygonShape({{10.5, 10.5}, {30.5, 10.5}, {30.5, 30.5}, {10.5, 30.5}}));
  // The existing record is read, changed in its path id and stored back, so its other fields stay
  // as the host set them up. The id must match the one given to the mask above.
  PF_ParamDef mask = hosted->effect.Params().ValueAt(hosted->IndexOf(kMaskID), 0);
  mask.u.path_d.path_id = 3;
  hosted->effect.Params().SetRecord(hosted->IndexOf(kMaskID), mask);
  hosted->SetPopup(kShapeID, 5);
  Point(*hosted, kPoint1ID, 0.75, 0.25);
  Slider(*hosted, kScaleID, 150);
  Slider(*hosted, kStretchID, 30);
  Slider(*hosted, kRegionBlendID, 4);

  // Held outside the callback so the groups can be examined after the key frames in it are gone.
  std::shared_ptr<CPathGroup> first, second, filterGroup;
  testhost::OwnedWorld out;
  EXPECT_EQ(RenderWith(*hosted, out,
                       [&](ChooserRenderFilter& f, const PixWorld&, const PixWorld&) {
                         KeyFrame a(f.GetHost()), b(f.GetHost());
                         f.StuffPixelChooserParmsInKeyframe(a);
                         first = a.GetMaskPathGroup();
                         // The path overrides shape 5, so the kind is 0 and the box entries take
                         // on other meanings: the shift of "Point 1" from the middle (0.75 - 0.5
                         // and 0.25 - 0.5), the scale as a factor (150 / 100), the stretch, and
                         // the blend.
                         EXPECT_EQ(a.GetParamValue(kRegionKindEntry).Int(), 0);
                         EXPECT_NEAR(At(a, 694), 0.25, 1e-4);
                         EXPECT_NEAR(At(a, 695), -0.25, 1e-4);
                         EXPECT_NEAR(At(a, 696), 1.5, 1e-6);
                         EXPECT_NEAR(At(a, 697), 30, 1e-6);
                         EXPECT_NEAR(At(a, 698), 4, 1e-6);
                         EXPECT_EQ(a.GetParamValue(kMaskLowEntry).Int(), 0);
                         EXPECT_EQ(a.GetParamValue(kMaskHighEntry).Int(), 0);
                         // A second fill replaces the filter's group; the first key frame keeps its own.
                         f.StuffPixelChooserParmsInKeyframe(b);
                         second = b.GetMaskPathGroup();
                         filterGroup = f.MaskGroup();
                         return PF_Err(0);
                       }),
            0);
  // This world is a local of the whole test, so it is released by hand ahead of Finish.
  out.Release();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(second, filterGroup);
  // The key frame died with the callback and the filter moved on to the second group, so this
  // pointer is the last owner.
  EXPECT_EQ(first.use_count(), 1) << "the filter let go of it; the key frame's copy keeps it";
  ASSERT_EQ(first->GetPathCount(), 1);
  // The test's own references are dropped before Finish.
  first.reset();
  second.reset();
  filterGroup.reset();
  Finish(*hosted);
}

// A tracker applied to "Point 1" drives the region: centres move toward the tracked position
// plus the offset by "Tracker Auto-Man"; boxes re-centre on the position plus half the offset.
TEST_F(FrameSettings, ATrackerOnPointOneMovesTheRegion) {
  // The expected values use the tracked position crosswise: entries 113, 694 and 696 are
  // horizontal and take its y, while 114, 695 and 697 are vertical and take its x.
  Config().withTrackerRows = true;
  Config().trackers = 1;
  const Vector2 tracked{0.6f, 0.5f};  // vertical, horizontal
  for (int shape : {5, 1}) {
    SCOPED_TRACE(shape);
    auto hosted = Hosted();
    hosted->SetPopup(AEMotionTrackerFilter::kApplyID, 1);  // "PixelChooser"
    hosted->SetPopup(kShapeID, shape);
    Slider(*hosted, 0x400027, 0);  // tracking frames 0 to 10
    Slider(*hosted, 0x40002B, 10);
    Slider(*hosted, AEMotionTrackerFilter::kAutoManID, 50);
    Slider(*hosted, kTrackerUserOffsetX[0], 3);
    Slider(*hosted, kTrackerUserOffsetY[0], -2);
    // Scale 100 and stretch 0 keep the box at its half size of 0.2, so only its centre moves.
    Slider(*hosted, kScaleID, 100);
    Slider(*hosted, kStretchID, 0);
    Point(*hosted, kPoint1ID, 0.2, 0.3);
    Point(*hosted, kPoint2ID, 0.6, 0.7);
    // The track: part 0 at the tracked position.
    InCall(*hosted, [&](ChooserTableFilter& f) {
      // The call host is set up first and lives to the end of the callback, covering the steps
      // below that prepare the key frame, the trim range and the tracker data in turn.
      StCallHost host(f);
      ASSERT_EQ(f.DoInitKeyFrame(), 0);
      f.InitTrimSettings();
      f.RestoreMTSequenceData(true);
      MotionTrackerAE* data = f.GetTrackerSequenceData();
      ASSERT_NE(data, nullptr);
      // The array is expanded before the record of part 0 at frame 0 is asked for.
      data->ExpandTrackerArray(data->mNumParts);
      MotionTrackData* record = data->GetDataBlock(0, 0);
      ASSERT_NE(record, nullptr);
      // No accumulated motion and equal positions leave the user offset as the one other term in
      // the expected values.
      record->mAccumulatedMotion = Vector2{0.0f, 0.0f};
      record->mPosition = record->mUserPosition = tracked;
      record->SetTime(0.0f);
      record->SetTargetTime(0.0f);
      record->mTracked = true;
    });
    // A failed ASSERT in a callback leaves the callback and not the test, and the returned key
    // frame is not looked at here, so this flag shows that the checks were reached.
    bool ran = false;
    Settings(*hosted, [&](ChooserRenderFilter& f, KeyFrame& kf) {
      ran = true;
      const Vector2 o = f.GetUserOffset(0);
      // Equal halves would hide a swap of the axes, and a zero half would hide an offset that was
      // never added.
      ASSERT_TRUE(o.x != 0 && o.y != 0 && o.x != o.y) << "the offset must tell its halves apart";
      if (shape == 5) {
        // "Tracker Auto-Man" 50 goes half way. Leaving the offset aside, the centre moves from 0.2
        // to 0.2 + (0.5 - 0.2) x 0.5 = 0.35 across and from 0.3 to 0.45 down.
        EXPECT_NEAR(At(kf, 113), 0.2 + (tracked.y + o.y - 0.2) * 0.5, 1e-4);
        EXPECT_NEAR(At(kf, 114), 0.3 + (tracked.x + o.x - 0.3) * 0.5, 1e-4);
      } else {
        // The box is centred afresh, and its old centre of 0.4, 0.5 plays no part. Leaving the
        // offset aside, it runs from 0.3 to 0.7 across and from 0.4 to 0.8 down.
        const double h = tracked.y + 0.5 * o.y, v = tracked.x + 0.5 * o.x;
        EXPECT_NEAR(At(kf, 694), h - 0.2, 1e-4);
        EXPECT_NEAR(At(kf, 695), v - 0.2, 1e-4);
        EXPECT_NEAR(At(kf, 696), h + 0.2, 1e-4);
        EXPECT_NEAR(At(kf, 697), v + 0.2, 1e-4);
      }
    });
    EXPECT_TRUE(ran) << "the tracker view must let the filter render";
    Finish(*hosted);
  }
}

}  // namespace

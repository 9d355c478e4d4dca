// The chooser's frame step as a filter's render calls it through the test host: when it makes a
// weight map, when it writes a view and ends the render, where an offset moves the region, and
// the curve reshaping the map.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "chooser/ChooserRenderFixture.h"
#include "chooser/PixelChooserSetup.h"
#include "params/KeyFrame.h"
#include "params/curve/GraphData.h"
#include "shell/curve/FreehandCurveControl.h"
#include "testhost/LayerMasks.h"
#include "testhost/WorldPixels.h"

using namespace choosertest;
using namespace pixelchooser;

namespace {


double Fraction(MapCell v) { return double(v) / double(kMapCellFull); }

std::vector<double> Cells(const ChannelProcessMap& map) {
  std::vector<double> out;
  for (int y = 0; y < map.Rows(); ++y)
    for (int x = 0; x < map.Columns(); ++x) out.push_back(Fraction(map.Row(y)[x]));
  return out;
}

// What one render of the frame step answered and left.
struct Step {
  bool answer = false;
  bool map = false;
  int rows = 0, columns = 0;
  std::vector<double> cells;
};

class PixChooserMap : public ChooserRenderTest {
 protected:
  // One render calling the frame step as filters do (or with the arguments given).
  static Step Run(HostedChooser& hosted, bool always = false, Vector2* offset = nullptr, bool forceOn = false,
                  testhost::OwnedWorld* output = nullptr) {
    Step step;
    testhost::OwnedWorld own;
    EXPECT_EQ(RenderWith(hosted, output != nullptr ? *output : own,
                         [&](ChooserRenderFilter& f, const PixWorld& source, const PixWorld& dest) {
                           step.answer = f.MakePixChooserMap(source, dest, always, offset, forceOn, false);
                           if (ChannelProcessMap* map = f.Map()) {
                             step.map = true;
                             step.rows = map->Rows();
                             step.columns = map->Columns();
                             step.cells = Cells(*map);
                           }
                           return PF_Err(0);
                         }),
              0);
    return step;
  }
};

TEST_F(PixChooserMap, OffAnswersFalseAndMakesNoMap) {
  auto hosted = Hosted();
  hosted->SetPopup(kShapeID, 1);
  for (bool always : {false, true}) {
    const Step step = Run(*hosted, always);
    EXPECT_FALSE(step.answer);
    EXPECT_FALSE(step.map);
  }
  Finish(*hosted);
}

// "All" and "None" choose every pixel: nothing to weigh unless the filter always wants a map,
// which is then all ones whatever the intensity says.
TEST_F(PixChooserMap, NothingActiveMakesAMapOnlyWhenAskedAndThenAllOnes) {
  auto hosted = Hosted();
  hosted->SetPopup(kViewModeID, kViewOn);
  Slider(*hosted, kIntensityID, 50);
  const Step none = Run(*hosted, false);
  EXPECT_FALSE(none.answer);
  EXPECT_FALSE(none.map);
  const Step always = Run(*hosted, true);
  EXPECT_FALSE(always.answer);
  ASSERT_TRUE(always.map);
  EXPECT_EQ(always.rows, kLayerHeight);
  EXPECT_EQ(always.columns, kLayerWidth);
  for (double v : always.cells) ASSERT_EQ(v, 1.0);
  Finish(*hosted);
}

// Without the view popup's "Off" a forced chooser still runs when the settings say "Off".
TEST_F(PixChooserMap, ForceOnRunsAChooserWhoseViewIsOff) {
  Config().omit = {kViewModeID};
  auto hosted = Hosted();
  hosted->SetPopup(kShapeID, 1);
  Slider(*hosted, kRegionBlendID, 0);
  Point(*hosted, kPoint1ID, 0.0, 0.0);
  Point(*hosted, kPoint2ID, 0.5, 1.0);
  const Step forced = Run(*hosted, false, nullptr, true);
  EXPECT_FALSE(forced.answer);
  ASSERT_TRUE(forced.map);
  EXPECT_EQ(forced.cells[5], 1.0);
  EXPECT_EQ(forced.cells[kLayerWidth - 5], 0.0);
  Finish(*hosted);
}

// An offset is a tracker vector, vertical first: its second member moves the region across,
// its first down, for boxes (694 to 697) and centres (113, 114) alike.
TEST_F(PixChooserMap, AnOffsetMovesTheRegionVerticalFirst) {
  for (int shape : {1, 5}) {
    SCOPED_TRACE(shape);
    auto hosted = Hosted();
    hosted->SetPopup(kViewModeID, kViewOn);
    hosted->SetPopup(kShapeID, shape);
    Slider(*hosted, kFromID, 0);
    Slider(*hosted, kToID, 10);
    Slider(*hosted, kRegionBlendID, 0);
    Point(*hosted, kPoint1ID, 0.25, 0.25);
    Point(*hosted, kPoint2ID, 0.5, 0.5);
    Vector2 offset{0.125f, 0.25f};
    const Step moved = Run(*hosted, false, &offset);
    Point(*hosted, kPoint1ID, 0.5, 0.375);
    Point(*hosted, kPoint2ID, 0.75, 0.625);
    const Step placed = Run(*hosted);
    ASSERT_TRUE(moved.map);
    ASSERT_TRUE(placed.map);
    EXPECT_EQ(moved.cells, placed.cells);
    double sum = 0;
    for (double v : moved.cells) sum += v;
    EXPECT_GT(sum, 10.0);
    Finish(*hosted);
  }
}

// Views 3 and 4 write their image and end the render; so does view 2 without the curve.
TEST_F(PixChooserMap, ViewsAnswerTrueAndWriteTheOutput) {
  for (int view : {kViewChosen, kViewMaskUnchosen, kViewMatteSource}) {
    SCOPED_TRACE(view);
    auto hosted = Hosted();
    hosted->SetPopup(kViewModeID, view);
    hosted->SetPopup(kShapeID, 1);
    Slider(*hosted, kRegionBlendID, 0);
    Point(*hosted, kPoint1ID, 0.0, 0.0);
    Point(*hosted, kPoint2ID, 0.5, 1.0);
    testhost::OwnedWorld out;
    const Step step = Run(*hosted, true, nullptr, false, &out);
    EXPECT_TRUE(step.answer);
    EXPECT_FALSE(step.map) << "a view makes no weight map";
    PF_PixelFloat left{}, right{};
    ASSERT_TRUE(testhost::ReadPixel(out.World(), 4, 10, &left));
    ASSERT_TRUE(testhost::ReadPixel(out.World(), kLayerWidth - 4, 10, &right));
    const double tolerance = 1.0 / 200;
    switch (view) {
      case kViewChosen:  // white where chosen, black elsewhere
        EXPECT_NEAR(left.red, 1, tolerance);
        EXPECT_NEAR(right.red, 0, tolerance);
        EXPECT_NEAR(right.alpha, 1, tolerance);
        break;
      case kViewMaskUnchosen:  // chosen pixels as they are, others half way to red
        EXPECT_NEAR(left.red, 4.0 / kLayerWidth, tolerance);
        EXPECT_NEAR(right.red, 0.5 * (double(kLayerWidth - 4) / kLayerWidth) + 0.5, tolerance);
        EXPECT_NEAR(right.blue, 0.25, tolerance);
        break;
      default:  // the matte source
        EXPECT_NEAR(right.red, double(kLayerWidth - 4) / kLayerWidth, tolerance);
        EXPECT_NEAR(right.green, 10.0 / kLayerHeight, tolerance);
        break;
    }
    out.Release();
    Finish(*hosted);
  }
}

// With the curve on, "View Chosen Pixels" writes the map as the curve reshapes it, in every
// depth: the curve sampled at v x 256 between neighbouring entries, moved toward by amount.
TEST_F(PixChooserMap, ViewChosenWithTheCurveWritesTheCurvedMap) {
  Config().hasCurve = true;
  Config().extraRows = CurveRows();
  auto hosted = Hosted();
  hosted->SetPopup(kViewModeID, kViewOn);
  hosted->SetPopup(kShapeID, 8);  // a linear gradient across the frame gives every weight
  Point(*hosted, kPoint1ID, 0.0, 0.5);
  Slider(*hosted, kToID, 100);
  Slider(*hosted, kStretchID, 0);
  const Step plain = Run(*hosted);
  ASSERT_TRUE(plain.map);

  hosted->effect.Params().SetCheckbox(hosted->IndexOf(kCurveOnID), true);
  Slider(*hosted, kCurveAmountID, 60);
  hosted->SetPopup(kViewModeID, kViewChosen);
  GraphData curve;
  bool answer = false;
  testhost::OwnedWorld out;
  ASSERT_EQ(RenderWith(*hosted, out,
                       [&](ChooserRenderFilter& f, const PixWorld& source, const PixWorld& dest) {
                         auto* shape = dynamic_cast<FreehandCurveControl*>(f.GetParamControl(kCurveShapeID));
                         if (shape == nullptr) return PF_Err(PF_Err_INTERNAL_STRUCT_DAMAGED);
                         GraphData falling;
                         falling.Init(kCurveFalling);
                         EXPECT_TRUE(shape->StoreGraphData(falling));
                         shape->CopyGraphData(curve);
                         answer = f.MakePixChooserMap(source, dest, false, nullptr, false, false);
                         return PF_Err(0);
                       }),
            0);
  EXPECT_TRUE(answer);
  int changed = 0;
  for (int x = 0; x < kLayerWidth; ++x) {
    const double v = plain.cells[size_t(20 * kLayerWidth + x)];
    const double position = v * 256;
    const int at = std::min(int(position), 255), next = std::min(at + 1, 255);
    const double c = curve.mData[at] + (curve.mData[next] - curve.mData[at]) * (position - at);
    const double expected = std::clamp(v + (c - v) * 0.6, 0.0, 1.0);
    PF_PixelFloat got{};
    ASSERT_TRUE(testhost::ReadPixel(out.World(), x, 20, &got));
    EXPECT_NEAR(got.red, expected, 1.5 / 255) << x;
    EXPECT_NEAR(got.alpha, 1.0, 1e-6);
    changed += std::fabs(expected - v) > 0.01;
  }
  EXPECT_GT(changed, 10) << "the curve must reshape the map for the test to mean something";
  out.Release();

  // With the chooser "On" the curved map is left for the mix, within one level of the same
  // reference in every depth.
  hosted->SetPopup(kViewModeID, kViewOn);
  const Step curved = Run(*hosted);
  EXPECT_FALSE(curved.answer);
  ASSERT_TRUE(curved.map);
  for (size_t i = 0; i < plain.cells.size(); ++i) {
    const double v = plain.cells[i], position = v * 256;
    const int at = std::min(int(position), 255), next = std::min(at + 1, 255);
    const double c = curve.mData[at] + (curve.mData[next] - curve.mData[at]) * (position - at);
    ASSERT_NEAR(curved.cells[i], std::clamp(v + (c - v) * 0.6, 0.0, 1.0), 1.0 / 1024) << i;
  }
  Finish(*hosted);
}

// A closed square mask with corners (10.5, 10.5) and (30.5, 30.5) chosen on a 64 x 64 layer,
// "Path Blend" 0: its exact coverage, the complement with "Reverse Range", and moved by the
// path offset of "Point 1".
TEST_F(PixChooserMap, AMaskPathWeighsItsExactCoverage) {
  struct Case {
    bool reverse;
    double pointX;  // "Point 1" across; 0.5 leaves the path where it is
    int shift;      // columns the path moves
  } cases[] = {{false, 0.5, 0}, {true, 0.5, 0}, {false, 0.75, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shift + (c.reverse ? 100 : 0));
    auto hosted = Hosted();
    hosted->effect.Params().BindLayer(0, PatternLayer(64, 64, [](int, int) { return PF_PixelFloat{1, 0.5f, 0.5f, 0.5f}; }));
    hosted->effect.Masks().Add(3, testhost::PolygonShape({{10.5, 10.5}, {30.5, 10.5}, {30.5, 30.5}, {10.5, 30.5}}));
    PF_ParamDef mask = hosted->effect.Params().ValueAt(hosted->IndexOf(kMaskID), 0);
    mask.u.path_d.path_id = 3;
    hosted->effect.Params().SetRecord(hosted->IndexOf(kMaskID), mask);
    hosted->SetPopup(kViewModeID, kViewOn);
    hosted->SetPopup(kShapeID, 3);  // overridden by the path
    Slider(*hosted, kRegionBlendID, 0);
    Slider(*hosted, kScaleID, 100);
    Slider(*hosted, kStretchID, 0);
    hosted->effect.Params().SetCheckbox(hosted->IndexOf(kReverseRangeID), c.reverse);
    hosted->effect.Params().SetPoint(hosted->IndexOf(kPoint1ID), c.pointX * 64, 32);
    const Step step = Run(*hosted);
    ASSERT_TRUE(step.map);
    ASSERT_EQ(step.columns, 64);
    ASSERT_EQ(step.rows, 64);
    const auto cover = [&](int x, int y) {
      const double x0 = 10.5 + c.shift, x1 = 30.5 + c.shift;
      const double w = std::max(0.0, std::min<double>(x + 1, x1) - std::max<double>(x, x0));
      const double h = std::max(0.0, std::min<double>(y + 1, 30.5) - std::max<double>(y, 10.5));
      return w * h;
    };
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const double want = c.reverse ? 1 - cover(x, y) : cover(x, y);
        ASSERT_EQ(step.cells[size_t(y * 64 + x)], want) << x << "," << y;
      }
    EXPECT_EQ(step.cells[size_t(10 * 64 + 10 + c.shift)], c.reverse ? 0.75 : 0.25);
    EXPECT_EQ(step.cells[size_t(20 * 64 + 10 + c.shift)], 0.5);
    Finish(*hosted);
  }
}

// The shell's own key frame is used as it stands: it holds parameter values, never a path.
TEST_F(PixChooserMap, TheShellsKeyFrameCarriesNoMaskPath) {
  auto hosted = Hosted();
  hosted->effect.Masks().Add(3, testhost::PolygonShape({{10.5, 10.5}, {30.5, 10.5}, {30.5, 30.5}, {10.5, 30.5}}));
  PF_ParamDef mask = hosted->effect.Params().ValueAt(hosted->IndexOf(kMaskID), 0);
  mask.u.path_d.path_id = 3;
  hosted->effect.Params().SetRecord(hosted->IndexOf(kMaskID), mask);
  hosted->SetPopup(kViewModeID, kViewChosen);
  bool answer = false, carried = true;
  testhost::OwnedWorld out;
  ASSERT_EQ(RenderWith(*hosted, out,
                       [&](ChooserRenderFilter& f, const PixWorld& source, const PixWorld& dest) {
                         answer = f.MakePixChooserMap(source, dest, false, nullptr, false, true);
                         carried = f.GetKeyFrame()->GetMaskPathGroup() != nullptr;
                         return PF_Err(0);
                       }),
            0);
  EXPECT_TRUE(answer);
  EXPECT_FALSE(carried);
  PF_PixelFloat inside{}, outside{};
  ASSERT_TRUE(testhost::ReadPixel(out.World(), 20, 20, &inside));
  ASSERT_TRUE(testhost::ReadPixel(out.World(), 50, 40, &outside));
  EXPECT_EQ(inside.red, outside.red) << "no path shapes the view";
  out.Release();
  Finish(*hosted);
}

}  // namespace

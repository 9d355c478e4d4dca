// The mask-path provider over masks the test host draws on the layer: outlines of closed and
// open masks, one position per mask or one for the joined masks, the chosen mask, per-mask
// phases from the expansions, the reference offset of other callers, the scale, and host
// failures left in the shell's error status.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GlueGunTestFilter.h"
#include "filters/stylize/gluegun/AEMaskPositionProvider.h"
#include "filters/stylize/gluegun/GlueGunParamIds.h"
#include "testhost/LayerMasks.h"

namespace gluetest {
namespace {

using namespace gluegunids;

// The starting values -1 and -1.0f can't come from a layer without masks, which answers 0. A test
// that expects 0 therefore also proves that the render callback ran and filled the struct.
struct Answer {
  std::vector<Vector3> positions;
  int entities = -1;
  std::vector<float> lengths;
  float total = -1.0f;
  int32_t status = 0;
  ChooseMaskPath chooseAfter = kAllPathsSeparate;
  std::vector<PathInfo> firstOutline;
};

// The host is built after the base fixture's set-up and destroyed before its tear-down, so it
// exists only while the base fixture is set up.
class MaskProvider : public GlueFilterTest {
 protected:
  void SetUp() override {
    GlueFilterTest::SetUp();
    mHost = std::make_unique<GlueHost>(200, 150);
  }
  void TearDown() override {
    mHost.reset();
    GlueFilterTest::TearDown();
  }

  // Returns the host's own mask, so a test can go on to set its expansion or make one of its suite
  // calls fail.
  testhost::HostMask& AddMask(PF_PathID id, const std::vector<std::pair<double, double>>& points, bool open = false) {
    return mHost->effect.Masks().Add(id, testhost::PolygonShape(points, open));
  }

  // The provider lives only inside the render callback, so everything a test looks at is copied
  // into the answer there. Positions are asked for first. The path choice and the error status are
  // read after the queries, because the provider may change the choice and leaves host failures in
  // the shell. The callback itself returns 0, so such a failure shows only in `status`.
  Answer Ask(ChooseMaskPath choose, float scale = 1.0f, OffsetFromStart offset = kOffsetFromPathEnd,
             int positionID = int(kPositionID)) {
    Answer answer;
    mHost->RenderAt(0, [&](FilterShell& f, const PixWorld&) {
      AEMaskPositionProvider provider(&f, positionID, int(kSinglePhaseID), choose, int(kSinglePathID),
                                      int(kPathDirectionID), offset, scale, -1);
      provider.GetPositionsAtTime(answer.positions, 0.0f);
      provider.GetSeparateAEPathLengths(answer.lengths);
      answer.total = provider.GetTotalCombinedAEPathLength();
      // With no paths there is no outline 0 to read, and `firstOutline` stays empty.
      if (provider.Paths().Count() > 0) answer.firstOutline = provider.Paths().Outline(0).mSegments;
      answer.entities = provider.GetNumberOfEntities();
      answer.chooseAfter = provider.GetChooseMaskPath();
      answer.status = f.GetErrorStatus();
      return PF_Err(0);
    });
    return answer;
  }

  std::unique_ptr<GlueHost> mHost;
};

TEST_F(MaskProvider, ClosedRectangleGivesOnePositionOnItsOutline) {
  AddMask(1, {{0, 0}, {100, 0}, {100, 50}, {0, 50}});
  const Answer a = Ask(kAllPathsSeparate);
  ASSERT_EQ(a.positions.size(), 1u);
  ASSERT_EQ(a.lengths.size(), 1u);
  // The outline of a one-pixel stroke: half a pixel outside or inside the rectangle.
  EXPECT_GE(a.lengths[0], 296.0f);
  // The rectangle's perimeter is 2 * (100 + 50) = 300. Moving each side out by half a pixel adds 1
  // to each of the four sides, giving 304, and moving it in gives 296.
  EXPECT_LE(a.lengths[0], 304.0f);
  EXPECT_NEAR(a.positions[0].x, 0.0f, 0.51f);
  EXPECT_NEAR(a.positions[0].y, 0.0f, 0.51f);
  EXPECT_EQ(a.entities, 1);
}

TEST_F(MaskProvider, ThreeMasksSeparateAndJoined) {
  AddMask(1, {{0, 0}, {20, 0}, {20, 20}, {0, 20}});
  AddMask(2, {{50, 50}, {90, 50}, {90, 90}, {50, 90}});
  AddMask(3, {{120, 10}, {180, 10}, {180, 40}, {120, 40}});
  const Answer separate = Ask(kAllPathsSeparate);
  ASSERT_EQ(separate.positions.size(), 3u);
  EXPECT_EQ(separate.entities, 3);
  // With the position angle left alone, each mask answers near its first vertex. The tolerance of
  // 0.51 covers the half pixel between mask and stroke outline.
  const float starts[][2] = {{0, 0}, {50, 50}, {120, 10}};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_NEAR(separate.positions[k].x, starts[k][0], 0.51f) << k;
    EXPECT_NEAR(separate.positions[k].y, starts[k][1], 0.51f) << k;
  }
  const Answer joined = Ask(kAllPathsCombined);
  ASSERT_EQ(joined.positions.size(), 1u);
  EXPECT_EQ(joined.entities, 1);
  EXPECT_FLOAT_EQ(joined.total, separate.lengths[0] + separate.lengths[1] + separate.lengths[2]);

  // The mask is chosen by its ID, not its index: ID 2 is the second mask added, so the answer must
  // equal separate position 1.
  mHost->ChooseMask(kSinglePathID, 2);
  const Answer single = Ask(kChooseSinglePath);
  ASSERT_EQ(single.positions.size(), 1u);
  EXPECT_FLOAT_EQ(single.positions[0].x, separate.positions[1].x);
  EXPECT_FLOAT_EQ(single.positions[0].y, separate.positions[1].y);
  EXPECT_EQ(single.entities, 1);
  EXPECT_EQ(single.chooseAfter, kChooseSinglePath);
}

TEST_F(MaskProvider, NoChosenMaskTurnsToJoinedMasks) {
  AddMask(1, {{0, 0}, {20, 0}, {20, 20}, {0, 20}});
  // No mask has ID 9. The provider switches its choice to the joined masks, but this request still
  // yields no position, although mask 1 exists.
  mHost->ChooseMask(kSinglePathID, 9);
  const Answer a = Ask(kChooseSinglePath);
  EXPECT_TRUE(a.positions.empty());
  EXPECT_EQ(a.entities, 0);
  EXPECT_EQ(a.chooseAfter, kAllPathsCombined);
}

TEST_F(MaskProvider, OpenMaskIsWalkedAlongItsFirstHalf) {
  AddMask(1, {{0, 0}, {100, 0}}, true);
  mHost->SetAngle(kPositionID, 180.0);
  const Answer a = Ask(kAllPathsSeparate);
  ASSERT_EQ(a.firstOutline.size(), 4u);
  // The one-pixel stroke around the line is a 100 by 1 rectangle. Its corners run out along y =
  // 0.5 and back along y = -0.5. Points are 16.16 fixed, hence the division by 65536.
  const float corners[][2] = {{0, 0.5f}, {100, 0.5f}, {100, -0.5f}, {0, -0.5f}};
  for (size_t j = 0; j < 4; ++j) {
    EXPECT_NEAR(a.firstOutline[j].mPoints[0].x / 65536.0, corners[j][0], 1e-4) << j;
    EXPECT_NEAR(a.firstOutline[j].mPoints[0].y / 65536.0, corners[j][1], 1e-4) << j;
  }
  ASSERT_EQ(a.lengths.size(), 1u);
  // The whole outline measures 2 * (100 + 1) = 202 and an open mask counts half of it, 101: the
  // long side plus one end. At 180 degrees the position is half of that, 50.5 along the side at y
  // = 0.5.
  EXPECT_NEAR(a.lengths[0], 101.0f, 1e-3);
  ASSERT_EQ(a.positions.size(), 1u);
  EXPECT_NEAR(a.positions[0].x, 50.5f, 1e-3);
  EXPECT_NEAR(a.positions[0].y, 0.5f, 1e-3);
}

// A layer without masks is not an error: each choice answers zeros and empty lists, with the
// status still 0.
TEST_F(MaskProvider, LayerWithoutMasksGivesNothing) {
  for (ChooseMaskPath choose : {kAllPathsSeparate, kAllPathsCombined, kChooseSinglePath}) {
    const Answer a = Ask(choose);
    EXPECT_TRUE(a.positions.empty());
    EXPECT_EQ(a.entities, 0);
    EXPECT_TRUE(a.lengths.empty());
    EXPECT_EQ(a.total, 0.0f);
    EXPECT_EQ(a.status, 0);
  }
}

TEST_F(MaskProvider, ExpansionsGiveEachMaskItsPhase) {
  // The expansion serves as a percentage of the outline. On a perimeter of 400, 25 gives 100
  // pixels, the corner (100, 0), and 50 gives 200 pixels, the corner (100, 100).
  AddMask(1, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}).SetExpansion(25.0);
  AddMask(2, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}).SetExpansion(50.0);
  mHost->SetCheckbox(kSinglePhaseID, false);
  const Answer a = Ask(kAllPathsSeparate);
  ASSERT_EQ(a.positions.size(), 2u);
  // A quarter and half of the stroke's outline, which lies within a pixel of the square.
  EXPECT_NEAR(a.positions[0].x, 100.0f, 1.0f);
  EXPECT_NEAR(a.positions[0].y, 0.0f, 1.0f);
  EXPECT_NEAR(a.positions[1].x, 100.0f, 1.0f);
  EXPECT_NEAR(a.positions[1].y, 100.0f, 1.0f);
  // With the checkbox on, both take the position angle.
  mHost->SetCheckbox(kSinglePhaseID, true);
  const Answer single = Ask(kAllPathsSeparate);
  ASSERT_EQ(single.positions.size(), 2u);
  // The y of the second mask tells the two cases apart: its own expansion of 50 would put it near
  // 100, the shared angle keeps it near 0.
  EXPECT_NEAR(single.positions[1].y, 0.0f, 1.0f);
}

// A single vertex and two equal vertices have no length to walk, so both masks are passed over
// without an error. Separate positions therefore can't be matched to masks by index: position 0
// here belongs to mask 3. Its quarter turn is 100 of 400 pixels, the corner (100, 0), and joining
// the masks doesn't shift it.
TEST_F(MaskProvider, MasksOfNoLengthGiveNoPosition) {
  AddMask(1, {{5, 5}});
  AddMask(2, {{20, 20}, {20, 20}}, true);
  AddMask(3, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  mHost->SetAngle(kPositionID, 90.0);
  for (ChooseMaskPath choose : {kAllPathsSeparate, kAllPathsCombined}) {
    const Answer a = Ask(choose);
    EXPECT_EQ(a.status, 0);
    ASSERT_EQ(a.positions.size(), 1u) << choose;
    EXPECT_NEAR(a.positions[0].x, 100.0f, 1.0f) << choose;
    EXPECT_NEAR(a.positions[0].y, 0.0f, 1.0f) << choose;
  }
}

TEST_F(MaskProvider, FailingPathDataSuiteLeavesItsError) {
  // The host fails when asked for this mask's segments, and that same code must reach the shell's
  // status, with no position given.
  AddMask(1, {{0, 0}, {100, 0}, {100, 100}}).mErrors.mSegments = PF_Err_BAD_CALLBACK_PARAM;
  const Answer a = Ask(kAllPathsSeparate);
  EXPECT_EQ(a.status, PF_Err_BAD_CALLBACK_PARAM);
  EXPECT_TRUE(a.positions.empty());
}

TEST_F(MaskProvider, OtherCallersGetOffsetsAndEveryCallerTheScale) {
  AddMask(1, {{10, 10}, {110, 10}, {110, 60}, {10, 60}});
  mHost->SetAngle(kPositionID, 90.0);
  const Answer own = Ask(kAllPathsSeparate, 1.0f, kOffsetFromPathStart);
  ASSERT_EQ(own.positions.size(), 1u);
  const Answer doubled = Ask(kAllPathsSeparate, 2.0f, kOffsetFromPathStart);
  ASSERT_EQ(doubled.positions.size(), 1u);
  // The scale multiplies the finished position. A quarter of the 300 pixel perimeter is 75, so the
  // point near (85, 10) becomes about (170, 20).
  EXPECT_FLOAT_EQ(doubled.positions[0].x, 2.0f * own.positions[0].x);
  EXPECT_FLOAT_EQ(doubled.positions[0].y, 2.0f * own.positions[0].y);
  EXPECT_EQ(doubled.positions[0].z, 0.0f);

  mHost->SetAngle(kPositionID, 0.0);
  // The position at angle 0 is the reference for the last check, so it is taken before the
  // filter's name changes.
  const Answer start = Ask(kAllPathsSeparate);
  ASSERT_EQ(start.positions.size(), 1u);

  // The same request from a filter outside the suite: relative to the path's start.
  GlueFilter().name = "KRV Particle Test";
  mHost->SetAngle(kPositionID, 90.0);
  const Answer other = Ask(kAllPathsSeparate, 1.0f, kOffsetFromPathStart);
  ASSERT_EQ(other.positions.size(), 1u);
  // The other caller gets the distance from the path's start, here about (75, 0), where the
  // suite's own filter got the layer position for the same request.
  EXPECT_NEAR(other.positions[0].x, own.positions[0].x - start.positions[0].x, 1e-3);
  EXPECT_NEAR(other.positions[0].y, own.positions[0].y - start.positions[0].y, 1e-3);
}

TEST(MaskProviderScale, ProportionalScaleOnlyWithoutPositionParameter) {
  // A position parameter ID of 0 means there is none. Without it the provider must answer with no
  // positions and no entities even though its shell is null.
  AEMaskPositionProvider none(nullptr, 0, 0, kAllPathsSeparate, 0, 0, kOffsetFromPathEnd, 1.0f, -1);
  AEMaskPositionProvider some(nullptr, int(kPositionID), 0, kAllPathsSeparate, 0, 0, kOffsetFromPathEnd, 1.0f, -1);
  EXPECT_TRUE(none.UsesProportionalScale());
  EXPECT_FALSE(some.UsesProportionalScale());
  std::vector<Vector3> positions;
  none.GetPositionsAtTime(positions, 0.0f);
  EXPECT_TRUE(positions.empty());
  EXPECT_EQ(none.GetNumberOfEntities(), 0);
}

}  // namespace
}  // namespace gluetest

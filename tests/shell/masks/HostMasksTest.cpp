// The host's masks as a filter reads them through the test host: the mask a path parameter
// chooses, every mask of the layer, their expansions, and a path control's path group. Suites
// are withdrawn and host errors scripted to reach the fall-backs; every case checks that
// suites, path checkouts, mask references and streams balance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "draw/CFixedPathBuilder.h"
#include "draw/CPathGroup.h"
#include "shell/controls/GroupAndPathControls.h"
#include "shell/params/TableFilter.h"
#include "testhost/LayerMasks.h"
#include "testhost/Suites.h"

using namespace paramtest;

namespace {

// The most negative finite float, which the single, multiple and expansion readers take as a
// request for the host's current time. The path control's reader converts it like any other
// number.
constexpr float kCurrentTime = -std::numeric_limits<float>::max();
constexpr PF_PathID kMaskId = 7;
// Stands for a group pointer the readers must leave alone.
CPathGroup* const kUntouched = reinterpret_cast<CPathGroup*>(uintptr_t{0x5A5A5A50});

// Flattens the packed path into 32-bit words so that two paths can be compared whole, header and
// control points included, where checks on single points could miss a difference. The word count
// is the byte size divided by four.
std::vector<int32_t> PackedWords(const LPath& path) {
  const FixedPath* packed = path.GetFixedPath();
  const auto* words = reinterpret_cast<const int32_t*>(packed);
  return std::vector<int32_t>(words, words + packed->ByteSize() / 4);
}

// Tangents are given as absolute positions, not as offsets from the vertex: an in tangent of (40,
// 20) on the vertex (50, 20) is itself the control point.
PF_PathVertex Vertex(double x, double y, double inX, double inY, double outX, double outY) {
  return PF_PathVertex{x, y, inX, inY, outX, outY};
}

testhost::MaskShape Rectangle() { return testhost::PolygonShape({{0, 0}, {100, 0}, {100, 50}, {0, 50}}); }

// Each test gets its own hosted effect. The readers need a FilterShell, which exists only inside a
// host call, so the helpers below run them through OnCall and carry the answers out by captured
// reference.
class HostMasks : public TableFilterTest {
 protected:
  void SetUp() override {
    TableFilterTest::SetUp();
    Filter().descriptions = {{Id(1), Word(0, 22)}};
    Filter().table = {Entry(Id(1), "Mask")};
    mHosted = std::make_unique<HostedEffect>(testhost::HostProfile::AfterEffects());
    mHosted->host.SetRequireBalancedSuites(true);
  }
  // The effect is torn down first, so that what it still holds is released before leaks, problems
  // and live counts are examined. The host has to outlive those checks, which read it through
  // mHosted, and the base fixture goes last.
  void TearDown() override {
    mHosted->TearDownIfSetUp();
    mHosted->host.CheckLeaks();
    EXPECT_EQ(mHosted->host.Problems().Total(), 0u) << mHosted->host.Problems().Describe();
    EXPECT_EQ(testhost::LiveStreams(), 0);
    EXPECT_EQ(testhost::LivePathCheckouts(), 0);
    EXPECT_EQ(testhost::LiveMaskRefs(), 0);
    mHosted.reset();
    TableFilterTest::TearDown();
  }

  testhost::LayerMasks& Masks() { return mHosted->effect.Masks(); }
  testhost::EffectSettings& Settings() { return mHosted->effect.Settings(); }
  testhost::SuiteRegistry& Suites() { return mHosted->host.Suites(); }
  const testhost::MaskRequests& Requests() { return Masks().Requests(); }

  // The path parameter's value: the identifier of the mask it chooses.
  void ChooseMask(PF_PathID id) {
    // Setup has to come first, since the record copied below is the one declared for parameter 1.
    // Only path_id is changed in the copy, and a test may call this again to choose another mask.
    mHosted->EnsureSetUp();
    PF_ParamDef record = mHosted->effect.Params().Declared(1);
    record.u.path_d.path_id = id;
    mHosted->effect.Params().SetRecord(1, record);
  }

  PF_Err OnCall(const std::function<void(FilterShell&)>& work) { return mHosted->OnCall(work); }

  // Starts with values that no expected outcome uses. The group pointer can then tell three
  // outcomes apart: still kUntouched when the reader wrote nothing, null when it wrote an empty
  // answer, or a real group that the caller now owns.
  struct Answer {
    int result = -1;
    int32_t status = 0;
    CPathGroup* group = kUntouched;
    // Hands ownership to the caller and resets the pointer, so a second call yields null and the
    // group is not deleted twice. An untouched answer also becomes null, so tests that care about
    // the difference compare group directly before taking it.
    std::unique_ptr<CPathGroup> Take() {
      std::unique_ptr<CPathGroup> owned(group != kUntouched ? group : nullptr);
      group = kUntouched;
      return owned;
    }
  };
  // The error status is fetched in the same host call as the result, so both belong to this one
  // request. If the callback does not run, result stays -1 and a check for 0 fails.
  Answer Single(float seconds = kCurrentTime, bool toFullResolution = true) {
    Answer answer;
    OnCall([&](FilterShell& f) {
      answer.result = f.GetSingleAEPath(seconds, toFullResolution, Id(1), &answer.group);
      answer.status = f.GetErrorStatus();
    });
    return answer;
  }
  Answer Multiple(float seconds = kCurrentTime) {
    Answer answer;
    OnCall([&](FilterShell& f) {
      answer.result = f.GetMultipleAEPaths(seconds, true, &answer.group);
      answer.status = f.GetErrorStatus();
    });
    return answer;
  }
  // Both out pointers are optional. They are written only inside the host call, so a caller that
  // presets result to -1 can see whether the reader ran.
  std::vector<float> Expansions(float seconds, int* result = nullptr, int32_t* status = nullptr) {
    std::vector<float> values;
    OnCall([&](FilterShell& f) {
      const int answer = f.MaskHandle(values, seconds);
      if (result != nullptr) *result = answer;
      if (status != nullptr) *status = f.GetErrorStatus();
    });
    return values;
  }
  std::unique_ptr<CPathGroup> ControlGroup(float seconds, bool scale) {
    CPathGroup* group = nullptr;
    OnCall([&](FilterShell& f) {
      auto* control = dynamic_cast<AEPathControl*>(f.GetParamControl(Id(1)));
      // A failed assertion here leaves only the lambda, not the helper. The failure is recorded
      // and the group stays null, so a caller expecting null still has a failing test.
      ASSERT_NE(control, nullptr);
      group = control->GetPathGroup(seconds, scale);
    });
    return std::unique_ptr<CPathGroup>(group);
  }

  std::unique_ptr<HostedEffect> mHosted;
};

TEST_F(HostMasks, ClosedRectangleMasksAsBandThenAsArea) {
  Masks().Add(kMaskId, Rectangle());
  ChooseMask(kMaskId);
  Answer answer = Single();
  EXPECT_EQ(answer.result, 0);
  std::unique_ptr<CPathGroup> group = answer.Take();
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->GetPathCount(), 1);
  EXPECT_EQ(group->GetRecord(0).mode, 0);
  LPath& path = *group->GetPath(0);
  EXPECT_EQ(path.GetFillType(), kClosedFrameFill);
  const FixedContour* contour = path.GetFixedPath()->FirstContour();
  ASSERT_EQ(path.GetFixedPath()->contourCount, 1);
  ASSERT_EQ(contour->pointCount, 5);  // four straight cubics pack as their on-curve points
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(contour->IsOffCurve(i)) << i;

  // The sides are top, left, bottom, right: 54 rows of 104 columns, which leaves a margin of two
  // cells around the 100 by 50 mask to catch anything drawn outside it.
  const Rect device{-2, -2, 52, 102};
  constexpr int kWidth = 104, kHeight = 54;
  std::vector<Fixed> cells(kWidth * kHeight, 0);
  // The cells are cleared on each run because the mask is drawn twice, and the band from the first
  // pass must not show in the second.
  auto mask = [&] {
    std::fill(cells.begin(), cells.end(), 0);
    path.Mask(TBlitDevice{cells.data(), kWidth * 4u, device, 0}, kRenderAllRows);
  };
  // Shifts mask coordinates by the margin, so at(0, 0) reads cell 2 * 104 + 2 = 210.
  auto at = [&](int x, int y) { return cells[std::size_t(y + 2) * kWidth + std::size_t(x + 2)]; };
  mask();
  // The frame fill draws a band one unit wide centred on the edge at y = 0, so rows -1 and 0 each
  // get half coverage, 0x8000 of 0x10000, and row 25 in the interior gets none. The columns near
  // the corners are left out, where the vertical edges add their own band.
  for (int x = 2; x < 98; ++x) {
    EXPECT_EQ(at(x, -1), 0x8000) << x;
    EXPECT_EQ(at(x, 0), 0x8000) << x;
    EXPECT_EQ(at(x, 25), 0) << x;
  }
  // The same path filled as an area gives full coverage inside. Its edges lie on whole cells, so
  // no cell may hold a partial value.
  path.SetFillType(kEvenOddFill);
  mask();
  for (int y = -2; y < 52; ++y) {
    for (int x = -2; x < 102; ++x) {
      ASSERT_EQ(at(x, y), x >= 0 && x < 100 && y >= 0 && y < 50 ? 0x10000 : 0) << x << "," << y;
    }
  }
}

TEST_F(HostMasks, EveryMaskInOrderWithItsFillType) {
  Masks().Add(3, Rectangle());
  Masks().Add(4, testhost::PolygonShape({{0, 0}, {10, 10}, {20, 0}}, true));
  Answer answer = Multiple();
  EXPECT_EQ(answer.result, 0);
  std::unique_ptr<CPathGroup> group = answer.Take();
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->GetPathCount(), 2);
  EXPECT_EQ(group->GetPath(0)->GetFillType(), kClosedFrameFill);
  EXPECT_EQ(group->GetPath(1)->GetFillType(), kOpenFrameFill);
  // An open path adds no closing point, so three vertices stay three points, where the closed
  // rectangle's four become five.
  EXPECT_EQ(group->GetPath(1)->GetFixedPath()->FirstContour()->pointCount, 3);
}

TEST_F(HostMasks, NoChosenMaskLeavesTheAnswerUntouched) {
  Masks().Add(kMaskId, Rectangle());
  // Identifier 0 chooses nothing and 99 matches no mask that was added. Neither counts as an
  // error, so the result is 0 in both cases.
  for (PF_PathID chosen : {PF_PathID{0}, PF_PathID{99}}) {
    ChooseMask(chosen);
    Answer answer = Single();
    EXPECT_EQ(answer.result, 0);
    EXPECT_EQ(answer.group, kUntouched);
  }
}

TEST_F(HostMasks, MasksWhoseVerticesCoincideAreDropped) {
  Masks().Add(kMaskId, testhost::PolygonShape({{5, 5}, {5, 5}, {5, 5}}));
  Masks().Add(8, testhost::PolygonShape({{1, 2}, {1, 2}}, true));
  ChooseMask(kMaskId);
  Answer single = Single();
  EXPECT_EQ(single.result, 0);
  EXPECT_EQ(single.group, kUntouched);
  Answer multiple = Multiple();
  EXPECT_EQ(multiple.result, 0);
  // With nothing left to deliver, the reader of all masks writes null, while the single reader
  // above does not write to the pointer at all.
  EXPECT_EQ(multiple.group, nullptr);
}

TEST_F(HostMasks, HalfResolutionBringsVerticesToFullResolution) {
  testhost::MaskShape shape;
  shape.mOpen = true;
  shape.mVertices = {Vertex(0, 0, 0, 0, 0, 0), Vertex(50, 20, 40, 20, 50, 20)};
  Masks().Add(kMaskId, shape);
  ChooseMask(kMaskId);
  Settings().mDownsampleX = {1, 2};
  Settings().mDownsampleY = {1, 2};

  CFixedPathBuilder expected;
  expected.MoveTo(0, 0);
  // Doubling the host's half-resolution values gives the expected curve: the in tangent (40, 20)
  // becomes (80, 40), and the end point (50, 20) becomes (100, 40), which is 6553600 and 2621440
  // in 16.16 fixed point.
  expected.CurrentContour()->Curve3To(0, 0, 80 << 16, 40 << 16, 6553600, 2621440);
  std::unique_ptr<LPath> want = expected.GetLPath();

  std::unique_ptr<CPathGroup> scaled = Single().Take();
  ASSERT_NE(scaled, nullptr);
  EXPECT_EQ(PackedWords(*scaled->GetPath(0)), PackedWords(*want));

  // Without the request the host's downsampled coordinates stay.
  CFixedPathBuilder unscaled;
  unscaled.MoveTo(0, 0);
  unscaled.CurrentContour()->Curve3To(0, 0, 40 << 16, 20 << 16, 50 << 16, 20 << 16);
  std::unique_ptr<CPathGroup> kept = Single(kCurrentTime, false).Take();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(PackedWords(*kept->GetPath(0)), PackedWords(*unscaled.GetLPath()));
}

TEST_F(HostMasks, MissingSuitesDeliverNothing) {
  Masks().Add(kMaskId, Rectangle());
  ChooseMask(kMaskId);
  // One suite is withdrawn at a time and offered again before the next, so each absence is tested
  // with the other suite present. Unlike a layer whose masks are all dropped, a missing suite
  // leaves the multiple answer untouched too.
  for (const char* suite : {kPFPathQuerySuite, kPFPathDataSuite}) {
    const int32_t version = 1;
    Suites().Withdraw(suite, version);
    Answer single = Single();
    EXPECT_EQ(single.result, 0) << suite;
    EXPECT_EQ(single.group, kUntouched) << suite;
    Answer multiple = Multiple();
    EXPECT_EQ(multiple.result, 0) << suite;
    EXPECT_EQ(multiple.group, kUntouched) << suite;
    EXPECT_EQ(ControlGroup(0.0f, true), nullptr) << suite;
    // The name is compared as a string because comparing two character pointers would compare
    // addresses. The table offered must match the name, or the later reads would call through the
    // wrong layout.
    Suites().Offer(suite, version, suite == std::string(kPFPathQuerySuite)
                                       ? static_cast<const void*>(testhost::PathQuerySuite())
                                       : static_cast<const void*>(testhost::PathDataSuite()));
  }
  struct Withdrawn {
    const char* name;
    int32_t version;
    const void* table;
  };
  // The expansion reader depends on these three suites. Without any one of them it reports success
  // with an empty list, and the preset -1 proves that it ran.
  for (const Withdrawn& suite : {Withdrawn{kAEGPPFInterfaceSuite, 1, testhost::PFInterfaceSuite()},
                                 Withdrawn{kAEGPMaskSuite, 4, testhost::MaskSuite()},
                                 Withdrawn{kAEGPStreamSuite, 4, testhost::StreamSuite()}}) {
    Suites().Withdraw(suite.name, suite.version);
    int result = -1;
    EXPECT_TRUE(Expansions(0.0f, &result).empty()) << suite.name;
    EXPECT_EQ(result, 0) << suite.name;
    Suites().Offer(suite.name, suite.version, suite.table);
  }
  // A table without an entry the readers call counts as missing.
  PF_PathDataSuite1 pathData = *testhost::PathDataSuite();
  // Only the local copy is altered, so the host's own table stays whole. The copy lives on the
  // stack and is replaced by the real table before the test ends, ahead of the calls made in
  // TearDown.
  pathData.path_vertex_info = nullptr;
  Suites().Offer(kPFPathDataSuite, kPFPathDataSuiteVersion1, &pathData);
  Answer partial = Multiple();
  EXPECT_EQ(partial.result, 0);
  EXPECT_EQ(partial.group, kUntouched);
  EXPECT_EQ(ControlGroup(0.0f, true), nullptr);
  Suites().Offer(kPFPathDataSuite, kPFPathDataSuiteVersion1, testhost::PathDataSuite());
  AEGP_MaskSuite4 masks = *testhost::MaskSuite();
  // Without the entry that disposes of a mask the list has to come back empty, even though masks
  // could still be fetched. TearDown's count of mask references would expose one that was taken
  // and not released.
  masks.AEGP_DisposeMask = nullptr;
  Suites().Offer(kAEGPMaskSuite, kAEGPMaskSuiteVersion4, &masks);
  EXPECT_TRUE(Expansions(0.0f).empty());
  Suites().Offer(kAEGPMaskSuite, kAEGPMaskSuiteVersion4, testhost::MaskSuite());

  // Everything offered again: the mask reads.
  EXPECT_EQ(Expansions(0.0f).size(), 1u);
  EXPECT_NE(Single().Take(), nullptr);
}

TEST_F(HostMasks, HostErrorsAreStoredAndReturned) {
  Masks().Add(kMaskId, Rectangle());
  ChooseMask(kMaskId);
  // Each case names one scripted error by member pointer, so the same loop body drives every step
  // of reading a path.
  struct Case {
    A_Err testhost::MaskErrors::*error;
    bool keepsPath;
  };
  // Only a failing check-in keeps the path, because by then its vertices have been read. An error
  // at an earlier step discards the path, even when some vertices were already delivered.
  const Case cases[] = {{&testhost::MaskErrors::mPathInfo, false}, {&testhost::MaskErrors::mCheckout, false},
                        {&testhost::MaskErrors::mIsOpen, false},   {&testhost::MaskErrors::mSegments, false},
                        {&testhost::MaskErrors::mVertex, false},   {&testhost::MaskErrors::mCheckin, true}};
  int code = 40;
  for (const Case& c : cases) {
    testhost::HostMask& mask = *Masks().At(0);
    // Clears the error set by the previous case. The codes run from 41 to 46, so a status left
    // over from an earlier case cannot pass for the current one.
    mask.mErrors = {};
    mask.mErrors.mVertexErrorFrom = 2;  // the path is cut short after two vertices
    mask.mErrors.*c.error = ++code;
    Answer single = Single();
    EXPECT_EQ(single.result, code);
    EXPECT_EQ(single.status, code);
    std::unique_ptr<CPathGroup> group = single.Take();
    EXPECT_EQ(group != nullptr, c.keepsPath) << code;
    Answer multiple = Multiple();
    EXPECT_EQ(multiple.result, code);
    EXPECT_EQ(multiple.status, code);
    group = multiple.Take();
    EXPECT_EQ(group != nullptr, c.keepsPath) << code;
  }
  Masks().At(0)->mErrors = {};
}

TEST_F(HostMasks, FirstErrorEndsTheLayerKeepingWhatWasRead) {
  Masks().Add(1, Rectangle());
  // The failure sits between two good masks. One path in the group shows that the first was kept
  // and that the third was not read after the error.
  Masks().Add(2, Rectangle()).mErrors.mCheckout = 77;
  Masks().Add(3, Rectangle());
  Answer answer = Multiple();
  EXPECT_EQ(answer.result, 77);
  std::unique_ptr<CPathGroup> group = answer.Take();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetPathCount(), 1);
}

TEST_F(HostMasks, RequestTimesConvertWithSaturation) {
  Masks().Add(kMaskId, testhost::PolygonShape({{0, 0}, {10, 0}, {10, 10}}));
  // The closed triangle packs as four points and the key-framed quadrilateral as five, so the
  // point count reveals which shape the host served.
  Masks().At(0)->SetShape(testhost::PolygonShape({{0, 0}, {20, 0}, {20, 20}, {0, 20}}), 1.5);
  ChooseMask(kMaskId);
  Settings().mTimeScale = 30;
  Settings().mTimeStep = 1;
  mHosted->dispatcher.SetTime(12);
  struct Case {
    float seconds;
    int32_t hostTime;
  };
  // At 30 units per second, 1.5 seconds is host time 45. Not-a-number falls back to the current
  // time of 12, and 1e30 in either direction stops at the nearest 32-bit limit instead of
  // overflowing the conversion.
  const Case cases[] = {{kCurrentTime, 12},
                        {1.5f, 45},
                        {std::numeric_limits<float>::quiet_NaN(), 12},
                        {1e30f, std::numeric_limits<int32_t>::max()},
                        {-1e30f, std::numeric_limits<int32_t>::min()}};
  for (const Case& c : cases) {
    std::unique_ptr<CPathGroup> group = Single(c.seconds).Take();
    EXPECT_EQ(Requests().mCheckoutTime, c.hostTime) << c.seconds;
    EXPECT_EQ(Requests().mCheckoutStep, 1);
    EXPECT_EQ(Requests().mCheckoutScale, 30u);
    ASSERT_NE(group, nullptr);
    // The shape key-framed at 1.5 seconds shows from host time 45 on.
    EXPECT_EQ(group->GetPath(0)->GetFixedPath()->FirstContour()->pointCount, c.hostTime >= 45 ? 5 : 4) << c.seconds;
    group = Multiple(c.seconds).Take();
    EXPECT_EQ(Requests().mCheckoutTime, c.hostTime) << c.seconds;
  }
  // Just before the key the earlier shape shows.
  std::unique_ptr<CPathGroup> before = Single(44.0f / 30.0f).Take();
  EXPECT_EQ(Requests().mCheckoutTime, 44);
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->GetPath(0)->GetFixedPath()->FirstContour()->pointCount, 4);
}

TEST_F(HostMasks, FarVerticesSaturateAndNonFiniteOnesSkipTheirPath) {
  // A 16.16 value ends just below 32768, so 40000 and -40000 cannot be represented. Each
  // coordinate is limited on its own: the second point keeps y = 10 while its x is clamped.
  Masks().Add(1, testhost::PolygonShape({{-40000, 0}, {40000, 10}, {0, 40000.5}}, true));
  testhost::MaskShape broken = testhost::PolygonShape({{0, 0}, {10, 0}, {10, 10}});
  broken.mVertices[1].tan_in_y = std::numeric_limits<double>::quiet_NaN();
  Masks().Add(2, broken);
  // The tangent is restored first, so the third mask is broken by its infinite x alone. One bad
  // value, in a tangent or in a vertex, is enough to drop the whole path without raising an error.
  broken.mVertices[1].tan_in_y = 0;
  broken.mVertices[2].x = std::numeric_limits<double>::infinity();
  Masks().Add(3, broken);
  Answer answer = Multiple();
  EXPECT_EQ(answer.result, 0);
  std::unique_ptr<CPathGroup> group = answer.Take();
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->GetPathCount(), 1);
  const FixedContour* contour = group->GetPath(0)->GetFixedPath()->FirstContour();
  ASSERT_EQ(contour->pointCount, 3);
  const FixedPoint* points = contour->Points();
  EXPECT_EQ(points[0], (FixedPoint{std::numeric_limits<Fixed>::min(), 0}));
  EXPECT_EQ(points[1], (FixedPoint{std::numeric_limits<Fixed>::max(), 10 << 16}));
  EXPECT_EQ(points[2], (FixedPoint{0, std::numeric_limits<Fixed>::max()}));

  // Full-resolution scaling of an on-layer vertex reaches the limit too.
  Masks().Clear();
  // 20000 fits the fixed-point range as it stands, but scaling from half resolution doubles it to
  // 40000. The limit therefore has to hold after the scaling, not just on the host's value.
  Masks().Add(kMaskId, testhost::PolygonShape({{0, 0}, {20000, -20000}}, true));
  ChooseMask(kMaskId);
  Settings().mDownsampleX = {1, 2};
  Settings().mDownsampleY = {1, 2};
  group = Single().Take();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetPath(0)->GetFixedPath()->FirstContour()->Points()[1],
            (FixedPoint{std::numeric_limits<Fixed>::max(), std::numeric_limits<Fixed>::min()}));
}

TEST_F(HostMasks, BrokenSegmentCountsSkipThePath) {
  testhost::HostMask& huge = Masks().Add(1, Rectangle());
  // No vertex error would end a walk over this count, so the reader has to refuse the count
  // itself.
  huge.mReportedSegments = std::numeric_limits<int32_t>::max();  // every index answers
  testhost::HostMask& negative = Masks().Add(2, Rectangle());
  negative.mReportedSegments = -5;
  // This checkout reports no error but delivers a null path, which has to be skipped like the two
  // bad counts. With all three skipped, the result is 0 and the group null.
  Masks().Add(3, Rectangle()).mNullCheckout = true;
  Answer answer = Multiple();
  EXPECT_EQ(answer.result, 0);
  EXPECT_EQ(answer.group, nullptr);
}

TEST_F(HostMasks, ExpansionsAtTheTimeWithAFailingMaskEndingTheList) {
  Masks().Add(1, Rectangle()).SetExpansion(3.5);
  testhost::HostMask& second = Masks().Add(2, Rectangle());
  second.SetExpansion(-2.0);
  second.SetExpansion(6.25, 2.0);
  Masks().Add(3, Rectangle()).SetExpansion(1.0);
  Settings().mTimeScale = 30;
  mHosted->dispatcher.SetTime(15);
  int result = -1;
  // Host time 15 at scale 30 is half a second, before the second mask's key at 2 seconds, so it
  // still reads -2. The request at 2 seconds below reaches the key and reads 6.25.
  EXPECT_EQ(Expansions(kCurrentTime, &result), (std::vector<float>{3.5f, -2.0f, 1.0f}));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Requests().mValueTime.value, 15);
  EXPECT_EQ(Requests().mValueTime.scale, 30u);
  EXPECT_EQ(Expansions(2.0f), (std::vector<float>{3.5f, 6.25f, 1.0f}));
  EXPECT_EQ(Requests().mValueTime.value, 60);

  // The failing mask leaves a 0 in its place, and the third mask's 1.0 is absent because the list
  // ends there. When the stream or value step fails, a mask reference is already held, and
  // TearDown checks that it was released.
  for (A_Err testhost::MaskErrors::*error :
       {&testhost::MaskErrors::mMaskRef, &testhost::MaskErrors::mStream, &testhost::MaskErrors::mValue}) {
    second.mErrors = {};
    second.mErrors.*error = 33;
    int32_t status = 0;
    EXPECT_EQ(Expansions(kCurrentTime, &result, &status), (std::vector<float>{3.5f, 0.0f}));
    EXPECT_EQ(result, 33);
    EXPECT_EQ(status, 33);
  }
}

TEST_F(HostMasks, ExpansionsReadAtCompositionTime) {
  // The layer starts 2 seconds into the composition: the value is asked for at the composition
  // time the request converts to, in composition-time mode.
  testhost::HostMask& mask = Masks().Add(1, Rectangle());
  mask.SetExpansion(1.0);
  mask.SetExpansion(9.0, 1.0);
  Settings().mTimeScale = 30;
  Settings().mLayerOffset = 60;
  // One second is 30 units and the layer offset adds 60, giving 90. That is one second into the
  // layer, where the key sets 9. Half a second converts to 75, still before the key, and reads 1.
  EXPECT_EQ(Expansions(1.0f), (std::vector<float>{9.0f}));
  EXPECT_EQ(Requests().mValueMode, AEGP_LTimeMode_CompTime);
  EXPECT_EQ(Requests().mValueTime.value, 90);
  EXPECT_EQ(Expansions(0.5f), (std::vector<float>{1.0f}));
}

TEST_F(HostMasks, PathControlGroupKeepsClosedMasksAtFillTypeZero) {
  testhost::MaskShape open;
  open.mOpen = true;
  open.mVertices = {Vertex(0, 0, 0, 0, 0, 0), Vertex(50, 20, 40, 20, 50, 20)};
  Masks().Add(kMaskId, open);
  Masks().Add(8, Rectangle());
  Masks().Add(9, testhost::PolygonShape({{5, 5}, {5, 5}, {5, 5}}));
  Settings().mDownsampleX = {1, 2};
  Settings().mDownsampleY = {1, 2};
  Settings().mTimeScale = 30;

  ChooseMask(kMaskId);
  std::unique_ptr<CPathGroup> group = ControlGroup(1.5f, true);
  EXPECT_EQ(Requests().mCheckoutTime, 45);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->GetPathCount(), 1);
  EXPECT_EQ(group->GetPath(0)->GetFillType(), kOpenFrameFill);
  const FixedContour* contour = group->GetPath(0)->GetFixedPath()->FirstContour();
  // The last vertex (50, 20) is doubled to (100, 40), so the control's own reader applies the
  // full-resolution scaling as well.
  EXPECT_EQ(contour->Points()[contour->pointCount - 1], (FixedPoint{6553600, 2621440}));

  ChooseMask(8);
  group = ControlGroup(0.0f, false);
  ASSERT_NE(group, nullptr);
  // The single and multiple readers give this same closed rectangle kClosedFrameFill; here it
  // keeps the winding fill, while the open mask above was still marked as an open frame.
  EXPECT_EQ(group->GetPath(0)->GetFillType(), kWindingFill);

  // A mask whose vertices coincide is kept; the most negative float is no special time here.
  ChooseMask(9);
  group = ControlGroup(kCurrentTime, true);
  EXPECT_EQ(Requests().mCheckoutTime, std::numeric_limits<int32_t>::min());
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetPathCount(), 1);

  ChooseMask(0);
  EXPECT_EQ(ControlGroup(0.0f, true), nullptr);
  // Index 1 is the second mask added, the one with identifier 8 chosen next. A vertex error gives
  // null and no partial group.
  Masks().At(1)->mErrors.mVertex = 5;
  ChooseMask(8);
  EXPECT_EQ(ControlGroup(0.0f, true), nullptr);
}

}  // namespace

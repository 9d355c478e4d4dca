// The freehand curve control on its parameter's value handle, called directly: the widget
// actions, the curve for filters, and reading the stream form (a stream in error is no
// change). Events through the host are in HostedFreehandCurveTest.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "compat/MemoryHandles.h"
#include "params/curve/CurveEdits.h"
#include "params/curve/CurveStreamForm.h"
#include "pixelops/blur/Noise2.h"
#include "platform/streams/StreamInPointer.h"
#include "platform/streams/StreamOutHandle.h"
#include "shell/common/HostIdentification.h"
#include "shell/curve/FreehandCurveControl.h"

namespace {

// Builds the curve to compare with through GraphData's own Init, so the tests state shape numbers
// and not sample values.
GraphData Shape(int32_t kind) {
  GraphData curve;
  curve.Init(kind);
  return curve;
}

class FreehandControl : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetHostIdentification();
    // The edit mode, the shape choice and the random seed are static and shared by all controls.
    // Without this reset a test's result would depend on the tests run before it.
    FreehandCurveControl::s_EditMode = 0;
    FreehandCurveControl::s_MouseRelative = 2;
    FreehandCurveControl::s_CurrentFreehandChoice = 0;
    FreehandCurveControl::sRandomSeed = 0;
    SetValue(Shape(0));
  }
  // The value handle belongs to the fixture. The default handle exists only after Param_Setup has
  // run, hence the check.
  void TearDown() override {
    if (mValue != nullptr) DisposeHandle(mValue);
    if (PF_ArbitraryH d = mControl.OwnRecord().u.arb_d.dephault) DisposeHandle(d);
  }

  // Replaces the value handle and clears the change flag, so Changed() reports only what happens
  // afterwards. The usual 1028 bytes are 257 floats; a smaller size makes a handle too short for a
  // curve, and the copy is cut to fit it.
  void SetValue(const GraphData& curve, Size size = 1028) {
    if (mValue != nullptr) DisposeHandle(mValue);
    mValue = NewHandle(size);
    std::memcpy(*mValue, &curve, std::min<size_t>(size_t(size), sizeof curve));
    mControl.OwnRecord().u.arb_d.value = mValue;
    mControl.OwnRecord().uu.change_flags = 0;
  }
  // Copies a whole curve, so the handle must have its full size; don't call this after SetValue
  // with a smaller one.
  GraphData Value() const {
    GraphData curve;
    std::memcpy(&curve, *mValue, sizeof curve);
    return curve;
  }
  bool Changed() const { return mControl.OwnRecord().uu.change_flags == PF_ChangeFlag_CHANGED_VALUE; }
  void ClearChanged() { mControl.OwnRecord().uu.change_flags = 0; }

  FreehandCurveControl mControl{3, "Curve", 0x610026, 6, true};
  Handle mValue = nullptr;
};

TEST_F(FreehandControl, DeclaresAnArbitraryDataParameterWithItsDefaultCurve) {
  EXPECT_EQ(mControl.OwnRecord().param_type, PF_Param_ARBITRARY_DATA);
  EXPECT_EQ(mControl.GetWidth(), 319);
  EXPECT_EQ(mControl.GetHeight(), 162);
  EXPECT_EQ(mControl.OwnRecord().flags & PF_ParamFlag_START_COLLAPSED, 0);
  EXPECT_TRUE(mControl.IsPictureSeparator());
  // The last argument decides whether the group starts open: false sets the collapsed flag, true
  // leaves it clear.
  FreehandCurveControl collapsed{4, "Curve", 7, 0, false};
  EXPECT_NE(collapsed.OwnRecord().flags & PF_ParamFlag_START_COLLAPSED, 0);

  EXPECT_EQ(mControl.Param_Setup(), 0);
  PF_ArbitraryH dephault = mControl.OwnRecord().u.arb_d.dephault;
  ASSERT_NE(dephault, nullptr);
  EXPECT_EQ(GetHandleSize(dephault), 1028);
  // The 6 given to the constructor is the shape of the default curve. All 257 samples are compared
  // here, unlike in the tests of the actions.
  EXPECT_EQ(std::memcmp(*dephault, Shape(6).mData, 1028), 0);
  EXPECT_EQ(mControl.OwnRecord().u.arb_d.id, 3);
}

TEST_F(FreehandControl, WidgetActionsActOncePerPressAndMarkTheParameterChanged) {
  struct Case {
    int32_t widget;
    int32_t shape;  // -1: compare with the edit below
  };
  const Case shapes[] = {{86, 2}, {87, 3}, {88, 0}, {89, 1}};
  for (const Case& c : shapes) {
    // Shape 9 is not among the expected results, so an action that did nothing would be noticed.
    SetValue(Shape(9));
    mControl.UpdateControlValue(c.widget, 0.0f, false);
    // 1024 bytes are the first 256 samples; the one at index 256 is left out of the comparison.
    EXPECT_EQ(std::memcmp(*mValue, Shape(9).mData, 1024), 0) << "no action without the press";
    EXPECT_FALSE(Changed());
    mControl.UpdateControlValue(c.widget, 0.0f, true);
    EXPECT_EQ(std::memcmp(*mValue, Shape(c.shape).mData, 1024), 0) << c.widget;
    EXPECT_TRUE(Changed()) << c.widget;
  }

  SetValue(Shape(9));
  mControl.UpdateControlValue(42, 0.0f, true);
  // The expected curve comes from the edit function itself, so this checks that the widget is tied
  // to the right edit, not the edit's arithmetic.
  GraphData mirrored = Shape(9);
  freehand::MirrorCurve(mirrored);
  EXPECT_EQ(std::memcmp(*mValue, mirrored.mData, 1024), 0);
  EXPECT_TRUE(Changed());

  SetValue(Shape(9));
  mControl.UpdateControlValue(43, 0.0f, true);
  GraphData inverted = Shape(9);
  freehand::InvertCurve(inverted);
  EXPECT_EQ(std::memcmp(*mValue, inverted.mData, 1024), 0);

  SetValue(Shape(2));  // largest value 1: normalising changes nothing
  mControl.UpdateControlValue(44, 0.0f, true);
  EXPECT_FALSE(Changed());

  mControl.UpdateControlValue(85, 0.0f, true);
  EXPECT_EQ(FreehandCurveControl::s_EditMode, 1);
  EXPECT_FALSE(Changed()) << "the edit-mode switch is no change of the curve";
  // A second press switches back, so the mode alternates between 0 and 1.
  mControl.UpdateControlValue(85, 0.0f, true);
  EXPECT_EQ(FreehandCurveControl::s_EditMode, 0);
}

TEST_F(FreehandControl, TwentyNextShapePressesRunThroughShapes4To22AndBackTo4) {
  for (int press = 0; press < 20; ++press) {
    mControl.UpdateControlValue(90, 0.0f, true);
    // Shapes 4 to 22 are 19 steps: press 0 gives 4, press 18 gives 22, and press 19 starts again
    // at 4.
    const int32_t expected = press < 19 ? 4 + press : 4;
    EXPECT_EQ(std::memcmp(*mValue, Shape(expected).mData, 1024), 0) << press;
  }
}

TEST_F(FreehandControl, SoftenDragsFromTheSnapshotTakenAtThePress) {
  GraphData jagged;
  // Neighbouring samples alternate between 0 and 1, so softening by different amounts gives
  // clearly different curves.
  for (int i = 0; i <= 256; ++i) jagged.mData[i] = i % 2 == 0 ? 0.0f : 1.0f;
  SetValue(jagged);
  // The press only takes the snapshot; the curve itself stays as it was.
  mControl.UpdateControlValue(41, 0.0f, true);
  EXPECT_EQ(std::memcmp(*mValue, jagged.mData, 1024), 0);
  mControl.UpdateControlValue(41, 5.0f, false);
  GraphData five = jagged;
  freehand::SoftenCurve(five, jagged, 5.0f);
  EXPECT_EQ(std::memcmp(*mValue, five.mData, 1024), 0);
  // Going back from 5 to 2 must give the original softened by 2. If each drag worked on the
  // previous result, the curve would only get smoother and the user couldn't undo part of a drag.
  mControl.UpdateControlValue(41, 2.0f, false);
  GraphData two = jagged;
  freehand::SoftenCurve(two, jagged, 2.0f);
  EXPECT_EQ(std::memcmp(*mValue, two.mData, 1024), 0);
  EXPECT_TRUE(Changed());
}

TEST_F(FreehandControl, RandomCurvesFollowTheSeedCounterAndStayInRange) {
  mControl.UpdateControlValue(91, 0.0f, true);
  const GraphData first = Value();
  GraphData expected;
  // The counter starts at 0 and is raised before use, so the first press draws with seed 1.
  freehand::RandomCurve(expected, 1, Noise2);
  EXPECT_EQ(std::memcmp(first.mData, expected.mData, 1024), 0);
  mControl.UpdateControlValue(91, 0.0f, true);
  EXPECT_NE(std::memcmp(Value().mData, first.mData, 1024), 0);
  for (int i = 0; i < 256; ++i) EXPECT_TRUE(first.mData[i] >= 0.0f && first.mData[i] <= 1.0f);
  EXPECT_TRUE(Changed());
}

TEST_F(FreehandControl, WithoutAValueTheActionsChangeNothingAndFiltersSeeOnes) {
  // Only the record loses the handle; mValue still holds it, so it is disposed of later.
  mControl.OwnRecord().u.arb_d.value = nullptr;
  mControl.UpdateControlValue(88, 0.0f, true);
  mControl.UpdateControlValue(91, 0.0f, true);
  EXPECT_FALSE(Changed());
  // Starts from another shape so that the ones must have been written by the call. The sample at
  // index 256 becomes 0, not 1.
  GraphData curve = Shape(3);
  mControl.CopyGraphData(curve);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(curve.mData[i], 1.0f);
  EXPECT_EQ(curve.mData[256], 0.0f);

  // A value handle shorter than a curve is no value either.
  SetValue(Shape(0), 512);
  curve = Shape(3);
  mControl.CopyGraphData(curve);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(curve.mData[i], 1.0f);
}

TEST_F(FreehandControl, FiltersGetTheCurveWithinRangeAndStoreItBack) {
  GraphData damaged = Shape(0);
  // Samples are brought into 0 to 1 on the way to a filter: NaN becomes 0 and 9 becomes 1, while a
  // good neighbour passes unchanged.
  damaged.mData[5] = std::nanf("");
  damaged.mData[6] = 9.0f;
  SetValue(damaged);
  GraphData curve;
  mControl.CopyGraphData(curve);
  EXPECT_EQ(curve.mData[5], 0.0f);
  EXPECT_EQ(curve.mData[6], 1.0f);
  EXPECT_EQ(curve.mData[7], damaged.mData[7]);
  mControl.StoreGraphData(Shape(13));
  EXPECT_EQ(std::memcmp(*mValue, Shape(13).mData, 1024), 0);
  // Storing replaces the first 256 samples and leaves the last one in the handle as it was.
  EXPECT_EQ(Value().mData[256], damaged.mData[256]);
}

TEST_F(FreehandControl, AStreamAlreadyInErrorIsNoChangeOfTheParameter) {
  Handle written = nullptr;
  {
    // The inner scope ends the stream before the handle's size is read below.
    StreamOutHandle<BigEndian> out(&written, 64);
    SetValue(Shape(16));
    EXPECT_EQ(mControl.Write(out), 0);
  }
  ASSERT_EQ(GetHandleSize(written), 1032);
  // A different shape from the one written, so the curve in the handle shows whether a read took
  // effect; this also clears the change flag.
  SetValue(Shape(3));
  StreamInPointer<BigEndian> in(*written, GetHandleSize(written));
  // The bytes are sound and only the stream's state is bad. Read must return that error and touch
  // neither the curve nor the flag.
  in.SetError(-39);
  EXPECT_EQ(mControl.Read(in), -39);
  EXPECT_FALSE(Changed());
  EXPECT_EQ(std::memcmp(*mValue, Shape(3).mData, 1024), 0);

  // A new stream over the same bytes, without the error, shows that the refusal above came from
  // the error alone.
  StreamInPointer<BigEndian> good(*written, GetHandleSize(written));
  EXPECT_EQ(mControl.Read(good), 0);
  EXPECT_TRUE(Changed());
  EXPECT_EQ(std::memcmp(*mValue, Shape(16).mData, 1024), 0);
  DisposeHandle(written);
}

}  // namespace

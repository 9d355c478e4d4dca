/*
 * Checks the parameter side of the spot-shape group: the default record, the descriptions
 * InitParameterMap writes from such a record, and which controls each shape uses. The description
 * tests read the finished map back by id, so they cover types, ranges and defaults without a host.
 * The ids and type numbers are mostly written as literals, so a renumbered constant fails here
 * instead of passing unnoticed.
 */
#include <gtest/gtest.h>

#include "params/ParamDescription.h"
#include "params/ParamDescriptor.h"
#include "ui/spot/KRVSpotShapeUI.h"
#include "ui/spot/SpotShapeTypes.h"

namespace {

using namespace SpotShapeParams;

TEST(SpotShapeParams, DefaultRecord) {
  const KRVSpotShapeParamInitData d;
  EXPECT_EQ(d.mShape, 2);
  // Each pair is read Y before X, so Position 2 is y = 0.8 and x = 0.69. The description rows in
  // the next test list the same pairs with X first.
  const float positions[8] = {d.mPosition1Y, d.mPosition1X, d.mPosition2Y, d.mPosition2X,
                              d.mPosition3Y, d.mPosition3X, d.mPosition4Y, d.mPosition4X};
  const float expected[8] = {0.5f, 0.5f, 0.8f, 0.69f, 0.5f, 0.88f, 0.1f, 0.52f};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(positions[i], expected[i]) << i;
  EXPECT_EQ(d.mBorderWidth, 50.0f);
  EXPECT_EQ(d.mBorderPosition, 1);
  EXPECT_EQ(d.mAngle, 0.0f);
  EXPECT_EQ(d.mRotateAbout, 0);
  EXPECT_EQ(d.mCornerRounding, 0.0f);
}

TEST(SpotShapeParams, DescriptionsRowByRow) {
  ParamDescription map(false);
  KRVSpotShapeParamInitData init;
  // These three differ from the record's own defaults of 50, 0 and 0, which shows that the
  // descriptions take their defaults from the record passed in.
  init.mBorderWidth = 30.0f;
  init.mCornerRounding = 20.0f;
  init.mAngle = 45.0f;
  KRVSpotShapeUI::InitParameterMap(map, init, 0);

  struct Row {
    uint32_t id;
    uint8_t type;
    float min, max, sliderMin, sliderMax;
    uint32_t defaultBits;
  };
  // Defaults are compared as raw bits, so float and integer parameters can share one column of the
  // table.
  auto f = [](float v) { return ParameterValue::FromFloat(v).Bits(); };
  const Row rows[] = {
      {kGroupStart, 23, 0, 0, 0, 0, 0},
      {kShape, 18, 0, 0, 0, 0, 2},
      {0x92002A, 2, 0, 1, 0, 1, f(0.5f)},
      {0x92002B, 3, 0, 1, 0, 1, f(0.5f)},
      {0x92002C, 2, 0, 1, 0, 1, f(0.69f)},
      {0x92002D, 3, 0, 1, 0, 1, f(0.8f)},
      {0x92002E, 2, 0, 1, 0, 1, f(0.88f)},
      {0x92002F, 3, 0, 1, 0, 1, f(0.5f)},
      {0x920030, 2, 0, 1, 0, 1, f(0.52f)},
      {0x920031, 3, 0, 1, 0, 1, f(0.1f)},
      {0x92008D, 2, 0, 1, 0, 1, f(0.5f)},
      {0x92008E, 3, 0, 1, 0, 1, f(0.5f)},
      {0x920032, 0, 0, 1000, 0, 100, f(30.0f)},
      {0x920033, 18, 0, 0, 0, 0, 1},
      {0x920034, 1, -35999, 35999, -360, 360, f(45.0f)},
      {0x920035, 18, 0, 0, 0, 0, 0},
      {0x920036, 0, 0, 1000, 0, 100, f(20.0f)},
      {kGroupEnd, 24, 0, 0, 0, 0, 0},
      {kShowOverlayControls, 17, 0, 0, 0, 0, 1},
  };
  // Catches a description that is added without a row here, which the lookup by id alone would
  // miss.
  EXPECT_EQ(map.size(), std::size(rows));
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << std::hex << row.id);
    const std::optional<ParamDescriptor> d = map.Find(row.id);
    // Must be an ASSERT, because the lines below dereference the optional.
    ASSERT_TRUE(d);
    EXPECT_EQ(d->mParameterType, row.type);
    EXPECT_EQ(d->mDefaultValue.Bits(), row.defaultBits);
    // A maximum of 0 marks a row without a range, such as a popup or a group bound; its limits are
    // not compared.
    if (row.max != 0) {
      EXPECT_EQ(d->mMinFloat, row.min);
      EXPECT_EQ(d->mMaxFloat, row.max);
      EXPECT_EQ(d->mMinSliderFloat, row.sliderMin);
      EXPECT_EQ(d->mMaxSliderFloat, row.sliderMax);
    }
  }
}

TEST(SpotShapeParams, FilterDescriptionsWinExceptTheGroupBounds) {
  ParamDescription map(false);
  const ParamDescriptor ownWidth(0.0f, 10.0f, 0.0f, 5.0f, 3.0f, kParamTypeSlider, 0);
  // Declared before InitParameterMap runs, as a filter with its own settings would do. The width
  // keeps its 0 to 10 range and the overlay checkbox its default of 0, while the group start is
  // replaced: type 23 and default 0 instead of a popup with 7.
  map.Declare(kBorderWidth, ownWidth);
  map.Declare(kGroupStart, ParamDescriptor(7u, kParamTypePopup, true));
  map.Declare(kShowOverlayControls, ParamDescriptor(0u, kParamTypeCheckbox, true));
  KRVSpotShapeUI::InitParameterMap(map, KRVSpotShapeParamInitData(), 0);
  EXPECT_EQ(*map.Find(kBorderWidth), ownWidth);
  EXPECT_EQ(map.Find(kGroupStart)->mParameterType, 23);
  EXPECT_EQ(map.Find(kGroupStart)->mDefaultValue.Bits(), 0u);
  EXPECT_EQ(map.Find(kShowOverlayControls)->mDefaultValue.Bits(), 0u);
}

}  // namespace

namespace {

// A position is 1 where the shape uses it and 0 where it does not. Shape 6 and numbers outside the
// list give -1 for all four positions, so callers must treat the field as three-valued and not as
// a bool. The circle, shape 3, takes two positions and no rounding.
TEST(SpotShapeParams, ShapeChoosesTheControlsItUses) {
  struct Row {
    int shape;
    int positions[4];
    bool rounding;
  };
  const Row rows[] = {
      {0, {1, 1, 1, 0}, true},   {1, {1, 1, 1, 1}, true},     {2, {1, 1, 1, 0}, false},
      {3, {1, 1, 0, 0}, false},  {4, {1, 1, 0, 0}, true},     {5, {1, 1, 1, 0}, true},
      {6, {-1, -1, -1, -1}, true}, {-1, {-1, -1, -1, -1}, true}, {99, {-1, -1, -1, -1}, true},
  };
  for (const Row& row : rows) {
    const SpotShapeControlStates states = SpotShapeControlStatesFor(row.shape);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(states.mPosition[i], row.positions[i]) << row.shape;
    EXPECT_EQ(states.mCornerRounding, row.rounding) << row.shape;
  }
}

}  // namespace

// Counts read from key frames: held to the described valid range, a value that is not a number
// read as the described default, rounded halves away from zero and held within what the
// renderer serves; an undescribed identifier held by the latter alone. Each expectation is
// worked out by hand from the range [1, 5000] with default 64.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "ParamsFixture.h"
#include "ParamsTestHost.h"
#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "params/ValidCount.h"

namespace {

constexpr uint32_t kCountID = 0xEE0001;       // a slider of 1 to 5000, default 64
constexpr uint32_t kUndescribedID = 0xEE0002;  // nothing declared

class ValidCountTest : public ParamSlotsTest {
 protected:
  void SetUp() override {
    ParamSlotsTest::SetUp();
    GetCurrentParamDescription()->Declare(kCountID, ParamDescriptor(1.0f, 5000.0f, 0.0f, 200.0f, 64.0f, 0, 0));
  }
  int32_t Count(uint32_t id, float value, CountBounds serves = {}) {
    KeyFrame key(&mHost);
    key.SetParamValue(id, ParameterValue::FromFloat(value));
    return ValidCount(key, id, serves);
  }
  ParamsTestHost mHost;
};

TEST_F(ValidCountTest, DescribedCountsKeepToTheirRange) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const struct {
    float value;
    CountBounds serves;
    int32_t want;
  } cases[] = {
      {1e30f, {}, 5000},    {-1e30f, {}, 1},      {inf, {}, 5000},      {-inf, {}, 1},       {nan, {}, 64},
      {2.5f, {}, 3},        {63.49f, {}, 63},     {4999.5f, {}, 5000},  {0.0f, {}, 1},       {1e30f, {0, 50}, 50},
      {nan, {0, 50}, 50},   {nan, {100, 200}, 100}, {-1e30f, {3, 9}, 3}, {7.0f, {3, 9}, 7},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Count(kCountID, c.value, c.serves), c.want) << c.value << " within " << c.serves.low << ".." << c.serves.high;
  // A key frame that holds nothing reads the default.
  KeyFrame empty(&mHost);
  EXPECT_EQ(ValidCount(empty, kCountID), 64);
}

TEST_F(ValidCountTest, UndescribedCountsKeepToWhatTheRendererServes) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float value;
    CountBounds serves;
    int32_t want;
  } cases[] = {
      {1e30f, {}, std::numeric_limits<int32_t>::max()}, {-1e30f, {}, 0}, {nan, {}, 0},  {-2.5f, {-5, 5}, -3},
      {1e30f, {1, 100}, 100},                            {nan, {1, 100}, 1}, {42.5f, {}, 43},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Count(kUndescribedID, c.value, c.serves), c.want) << c.value << " within " << c.serves.low << ".." << c.serves.high;
}

}  // namespace

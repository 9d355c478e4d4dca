// One entry of a distort filter's description map against its published form.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "params/ParamDescription.h"

namespace distorttest {

struct Range {
  float min, max;
};

// The entry of `id`: its type, no master and precision 0; for ranged kinds the valid and
// slider ranges and the float default, for the others the default word.
inline void ExpectDescription(const ParamDescription& map, uint32_t id, uint8_t type, std::optional<Range> valid,
                              std::optional<Range> slider, float dephault, uint32_t word = 0) {
  SCOPED_TRACE(testing::Message() << std::hex << id);
  const std::optional<ParamDescriptor> d = map.Find(id);
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ(d->mParameterType, type);
  EXPECT_EQ(d->mMasterParamNo, 0u);
  EXPECT_EQ(d->mReservedByte, 0) << "precision 0";
  if (!valid) {
    EXPECT_EQ(d->mDefaultValue.Bits(), word);
    return;
  }
  EXPECT_EQ(d->mMinFloat, valid->min);
  EXPECT_EQ(d->mMaxFloat, valid->max);
  EXPECT_EQ(d->mMinSliderFloat, slider->min);
  EXPECT_EQ(d->mMaxSliderFloat, slider->max);
  EXPECT_EQ(d->mDefaultValue.Float(), dephault);
}

}  // namespace distorttest

// The fixed answers of a two-layer "KRV Stylize" filter on the newer pixel-chooser scheme,
// shared by the stylize filters' identity tests.
#pragma once

#include <gtest/gtest.h>

namespace stylizetest {

// `filter`'s flags, name, category, thumbnail, layer count, field default, chooser scheme and
// pre-geometry answers, with its own name string `nameStringID`, `name` and `params` rows and
// the chooser's centring control `specialControl`.
template <class Filter>
void ExpectStylizeIdentity(Filter& filter, int nameStringID, const char* name, int params, int specialControl = 4) {
  EXPECT_EQ(filter.GetMyOutFlags(), 0);
  EXPECT_EQ(filter.GetOutFlags2(), 0x1000);
  EXPECT_EQ(filter.GetFilterNameStringID(), nameStringID);
  EXPECT_EQ(filter.GetThumbnailId(), 9000);
  EXPECT_STREQ(filter.GetFilterName(), name);
  EXPECT_STREQ(filter.GetFilterCategory(), "KRV Stylize");
  EXPECT_EQ(filter.GetNumberOfParams(), params);
  EXPECT_EQ(filter.GetNumberRTLayersinAVX(), 2);
  EXPECT_EQ(filter.GetFieldRenderDefaultValue(), 0);
  EXPECT_TRUE(filter.UsesNewPCScheme());
  EXPECT_FALSE(filter.NeedsTransparentDestImage());
  bool first = true, second = true;
  filter.HasAVXPreGeometrics(first, second);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  EXPECT_EQ(filter.GetPCSpecialControlNumber(), specialControl);
}

}  // namespace stylizetest

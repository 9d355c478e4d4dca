// What the lit-particle filter tests check alike: the descriptions of ranged and of plain
// parameters, the rows the tables share, three masks on a small layer, a hard-edged chooser
// over the left part of the layer, and a host light.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/DistortDescriptionCheck.h"
#include "filters/particle/ParticleSharedRows.h"
#include "params/ParamDescription.h"
#include "testhost/LayerMasks.h"
#include "testhost/Scene.h"

namespace particletest {

// A row of a table as published: identifier, name, count, popup items (null: none), flags.
struct TableRow {
  uint32_t id;
  const char* name;
  int64_t number;
  const char* items;
  int64_t flags = 0x20;
};

// Rows 0 and 1 by identifier only (the input layer and the preset header), the others whole.
inline void ExpectTableRows(std::span<const AEParamInfo> table, std::span<const TableRow> rows) {
  ASSERT_GE(table.size(), rows.size());
  auto text = [](const char* t) { return std::string(t != nullptr ? t : ""); };
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(testing::Message() << i << " " << rows[i].name);
    const AEParamInfo& row = table[i];
    EXPECT_EQ(row.mParamID, rows[i].id);
    if (i < 2) continue;
    EXPECT_EQ(text(row.mName), rows[i].name);
    EXPECT_EQ(row.mNumber, rows[i].number);
    EXPECT_EQ(text(row.mText), text(rows[i].items));
    EXPECT_EQ(row.mText != nullptr, rows[i].items != nullptr);
    EXPECT_EQ(row.mFlags, rows[i].flags);
    EXPECT_FALSE(row.mHasDefault);
  }
}

// A slider, angle or point: its type, valid range, both slider ranges and default.
struct Ranged {
  uint32_t id;
  uint8_t type;
  distorttest::Range valid, slider, limitedSlider;
  float dephault;
};

inline void ExpectRanged(const ParamDescription& map, std::span<const Ranged> ranged, bool limited) {
  for (const Ranged& r : ranged) {
    SCOPED_TRACE(testing::Message() << std::hex << r.id);
    const std::optional<ParamDescriptor> d = map.Find(r.id);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->mParameterType, r.type);
    EXPECT_EQ(d->mMinFloat, r.valid.min);
    EXPECT_EQ(d->mMaxFloat, r.valid.max);
    const distorttest::Range slider = limited ? r.limitedSlider : r.slider;
    EXPECT_EQ(d->mMinSliderFloat, slider.min);
    EXPECT_EQ(d->mMaxSliderFloat, slider.max);
    EXPECT_FLOAT_EQ(d->mDefaultValue.Float(), r.dephault);
  }
}

// A checkbox, popup or group row: its type and default word.
struct Word {
  uint32_t id;
  uint8_t type;
  uint32_t word;
};

inline void ExpectWords(const ParamDescription& map, std::span<const Word> words) {
  for (const Word& w : words) {
    SCOPED_TRACE(testing::Message() << std::hex << w.id);
    const std::optional<ParamDescriptor> d = map.Find(w.id);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->mParameterType, w.type);
    EXPECT_EQ(d->mDefaultValue.Bits(), w.word);
  }
}

// The tracker's and the chooser's rows from `first` on.
inline void ExpectSharedRows(std::span<const AEParamInfo> table, size_t first) {
  ASSERT_EQ(std::size(kShared), 67u);
  ASSERT_EQ(table.size(), first + std::size(kShared));
  for (size_t i = 0; i < std::size(kShared); ++i) {
    const AEParamInfo& row = table[first + i];
    SCOPED_TRACE(testing::Message() << (first + i) << " " << std::hex << kShared[i].id);
    EXPECT_EQ(row.mParamID, kShared[i].id);
    EXPECT_EQ(row.mFlags, kShared[i].flags);
    EXPECT_EQ(row.mHasDefault != 0, kShared[i].id == 0x400001);
  }
}

// Three rectangles on a layer of at least 48 × 36.
using Polygon = std::vector<std::pair<double, double>>;
inline const Polygon kThreeMasks[] = {{{4, 4}, {20, 4}, {20, 14}, {4, 14}},
                                      {{28, 4}, {44, 4}, {44, 14}, {28, 14}},
                                      {{8, 22}, {40, 22}, {40, 32}, {8, 32}}};

inline void AddThreeMasks(filtertest::HostedFilter& h) {
  for (int i = 0; i < 3; ++i) h.effect.Masks().Add(PF_PathID(i + 1), testhost::PolygonShape(kThreeMasks[i], false));
}

// Chooser "Inside Rectangle" from the top left to (right, bottom), hard edged.
inline void ChooseRectangle(filtertest::HostedFilter& h, double right, double bottom) {
  constexpr uint32_t kRegionBlendID = 0x61000B;
  h.SetPopup(pixelchooser::kViewModeID, 1);
  h.SetSlider(kRegionBlendID, 0);
  h.SetPopup(pixelchooser::kShapeID, 1);
  h.effect.Params().SetPoint(h.IndexOf(pixelchooser::kPoint1ID), 0, 0);
  h.effect.Params().SetPoint(h.IndexOf(pixelchooser::kPoint2ID), right, bottom);
}

// A point light of the composition, at full intensity.
inline void AddHostLight(filtertest::HostedFilter& h) {
  testhost::SceneLayer& light = h.host.GetScene().AddLayer(AEGP_ObjectType_LIGHT, "Key");
  light.mLightType = AEGP_LightType_POINT;
  light.SetNumber(AEGP_LayerStream_INTENSITY, 100.0);
}

}  // namespace particletest

// One frame of a lit-particle filter through the test host at 1 s (time scale 600), the
// output's pixels, and the checks the particle filter tests share: transparency, coverage,
// bit equality, a hard-edged chooser over the left half, the three masks the mask road paints
// and the shared rows after the own ones.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/DistortDescriptionCheck.h"
#include "filters/particle/common/ParticleMaskRoad.h"
#include "params/ParamDescription.h"
#include "filters/stylize/gluegun/GlueGunParamIds.h"
#include "image/BuildPixel.h"
#include "shell/params/ShellParamTypes.h"
#include "shell/registry/AERegistry.h"
#include "compat/Multiprocessing.h"
#include "testhost/LayerMasks.h"
#include "testhost/Scene.h"

namespace particletest {

using filtertest::HostedFilter;
using Setting = std::function<void(HostedFilter&)>;

inline constexpr int32_t kSecond = 600;

struct Rendered {
  PF_Err err = 0;
  std::vector<Pix> pixels;
};

// The rows of a rendered world, one after another.
inline std::vector<Pix> ReadPixels(const PF_LayerDef& w) {
  std::vector<Pix> pixels;
  for (int y = 0; y < w.height; ++y) {
    const Pix* row = reinterpret_cast<const Pix*>(static_cast<const char*>(w.data) + ptrdiff_t(y) * w.rowbytes);
    pixels.insert(pixels.end(), row, row + w.width);
  }
  return pixels;
}

// A width × height layer whose red runs along x and green down y, blue half, opaque.
inline testhost::LayerSource GradientLayer(int32_t width, int32_t height) {
  testhost::LayerSource layer;
  layer.mWidth = width;
  layer.mHeight = height;
  layer.mPixel = [width, height](int32_t, int32_t x, int32_t y) {
    return PF_PixelFloat{1.0f, float(x) / float(width), float(y) / float(height), 0.5f};
  };
  return layer;
}

inline Rendered RenderFilter(uint32_t filterId, const Setting& set, const testhost::LayerSource& layer) {
  HostedFilter hosted(filterId);
  hosted.BindSource(layer);
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  testhost::EffectSettings& s = hosted.effect.Settings();
  s.mTimeScale = kSecond;
  s.mTimeStep = 100;
  s.mLocalTimeStep = 100;
  s.mTotalTime = 10 * kSecond;
  s.mCurrentTime = kSecond;
  set(hosted);
  testhost::OwnedWorld out;
  Rendered r;
  r.err = hosted.dispatcher.Render(s.mCurrentTime, &out);
  r.pixels = ReadPixels(out.World());
  out.Release();
  hosted.Finish();
  return r;
}

// A frame through the test host with the registry's factory swapped for a watched subclass
// while it renders: the layer's size, the times and the downsampling.
struct Stage {
  int width = 64, height = 48;
  uint32_t timeScale = 3000;
  int32_t step = 100;
  int32_t time = 3000;
  PF_RationalScale downsample{1, 1};
};

// `abort` points at the host's stop script during the render, else null.
inline Rendered RenderWatched(int32_t filterId, FilterShell* (*create)(), const Stage& stage,
                                            const Setting& set, testhost::AbortScript*& abort) {
  {
    // The registry is filled by the first call into the module.
    filtertest::HostedFilter first{uint32_t(filterId)};
    first.Finish();
  }
  const AEFilterFunctions real = AERegistry::sAEFilterMap().at(filterId);
  AERegistry::RegisterFilter(filterId, create, real.callbacks);
  Rendered r;
  {
    filtertest::HostedFilter hosted{uint32_t(filterId)};
    hosted.BindSource(GradientLayer(std::max(stage.width, 0), std::max(stage.height, 0)));
    EXPECT_EQ(hosted.dispatcher.Setup(), 0);
    testhost::EffectSettings& s = hosted.effect.Settings();
    s.mTimeScale = stage.timeScale;
    s.mTimeStep = stage.step;
    s.mLocalTimeStep = stage.step;
    s.mTotalTime = std::max(20 * 3000, stage.time + 10 * stage.step);
    s.mCurrentTime = stage.time;
    s.mDownsampleX = s.mDownsampleY = stage.downsample;
    set(hosted);
    abort = &hosted.host.Abort();
    testhost::OwnedWorld out;
    r.err = hosted.dispatcher.Render(s.mCurrentTime, &out);
    r.pixels = ReadPixels(out.World());
    out.Release();
    hosted.host.Abort().WatchStop(nullptr);
    abort = nullptr;
    hosted.Finish();
  }
  AERegistry::RegisterFilter(filterId, real.create, real.callbacks);
  return r;
}

// The frame on `workers` workers at high or low quality.
inline Rendered RenderOnWorkers(uint32_t filterId, unsigned workers, bool highQuality, const Setting& set,
                                const testhost::LayerSource& layer) {
  MPSetProcessorsForTesting(workers);
  const Rendered r = RenderFilter(filterId, [&](HostedFilter& h) {
    h.effect.Settings().mQuality = highQuality ? PF_Quality_HI : PF_Quality_LO;
    set(h);
  }, layer);
  MPSetProcessorsForTesting(0);
  return r;
}

// A point light of the composition, at full intensity.
inline void AddHostLight(HostedFilter& h) {
  testhost::SceneLayer& light = h.host.GetScene().AddLayer(AEGP_ObjectType_LIGHT, "Key");
  light.mLightType = AEGP_LightType_POINT;
  light.SetNumber(AEGP_LayerStream_INTENSITY, 100.0);
}

// "Use Host Lights" on with one point light of full intensity in the composition.
inline void UseOnePointLight(HostedFilter& h, uint32_t useHostLightsID) {
  h.SetCheckbox(useHostLightsID, true);
  AddHostLight(h);
}

inline bool Transparent(const Pix& p) { return p.alpha == 0 && p.red == 0 && p.green == 0 && p.blue == 0; }
inline int Covered(const Rendered& r) {
  int n = 0;
  for (const Pix& p : r.pixels) n += p.alpha != 0;
  return n;
}
inline bool SameBits(const Rendered& a, const Rendered& b) {
  return a.pixels.size() == b.pixels.size() &&
         std::memcmp(a.pixels.data(), b.pixels.data(), a.pixels.size() * sizeof(Pix)) == 0;
}

// Chooser "Inside Rectangle" from the top left to (right, bottom), hard edged.
inline void ChooseRectangle(HostedFilter& h, double right, double bottom) {
  constexpr uint32_t kRegionBlendID = 0x61000B;
  h.SetPopup(pixelchooser::kViewModeID, 1);
  h.SetSlider(kRegionBlendID, 0);
  h.SetPopup(pixelchooser::kShapeID, 1);
  h.effect.Params().SetPoint(h.IndexOf(pixelchooser::kPoint1ID), 0, 0);
  h.effect.Params().SetPoint(h.IndexOf(pixelchooser::kPoint2ID), right, bottom);
}

// Chooser "Inside Rectangle" over the left half of a width × height layer, hard edged.
inline void ChooseLeftHalf(HostedFilter& h, int width, int height) { ChooseRectangle(h, width / 2.0, height); }

// Masks as polygons, "Apply AE Mask" on, and "Position" keyed from 0° at 0 s to 360° at 1 s (or
// left still), strokes of the given width.
using Polygon = std::vector<std::pair<double, double>>;
inline void PaintMasks(HostedFilter& h, std::span<const Polygon> masks, bool keyed, double strokeWidth) {
  for (size_t i = 0; i < masks.size(); ++i)
    h.effect.Masks().Add(PF_PathID(i + 1), testhost::PolygonShape(masks[i], false));
  h.SetCheckbox(particlemask::kApplyAEMaskID, true);
  if (keyed) {
    h.effect.Params().SetFixed(h.IndexOf(gluegunids::kPositionID), 0, 0);
    h.effect.Params().SetFixed(h.IndexOf(gluegunids::kPositionID), 360, kSecond);
  }
  h.SetSlider(gluegunids::kStrokeWidthID, strokeWidth);
}

// Three rectangles on a layer of at least 48 × 36, as plain masks.
inline const Polygon kThreeMasks[] = {{{4, 4}, {20, 4}, {20, 14}, {4, 14}},
                                      {{28, 4}, {44, 4}, {44, 14}, {28, 14}},
                                      {{8, 22}, {40, 22}, {40, 32}, {8, 32}}};
inline void AddThreeMasks(HostedFilter& h) {
  for (int i = 0; i < 3; ++i) h.effect.Masks().Add(PF_PathID(i + 1), testhost::PolygonShape(kThreeMasks[i], false));
}

// The tracker's and the chooser's rows from `first` on: identifiers and host flags.
struct SharedRow {
  uint32_t id;
  int64_t flags;
};
// The tracker's 37 rows and the chooser's 30, with "Apply PixelChooser" after the chooser's
// popup where the chooser variant has it (31).
inline std::vector<SharedRow> TrackerAndChooserRows(bool applyPopup) {
  std::vector<SharedRow> rows = {
      {0x400828, 0x20}, {0x400015, 0x20}, {0x400084, 0x42}, {0x400085, 0x20}, {0x400086, 0x20}, {0x400087, 0x02},
      {0x400045, 0x20}, {0x40004E, 0x20}, {0x400030, 0},    {0x400031, 0},    {0x400032, 0},    {0x400033, 0},
      {0x400046, 0x20}, {0x400001, 0x20}, {0x40082A, 0x20}, {0x40006C, 0x20}, {0x40005D, 0x20}, {0x40005F, 0x02},
      {0x400002, 0x20}, {0x400805, 0x20}, {0x400806, 0x20}, {0x400027, 0x02}, {0x40002B, 0x02}, {0x40000A, 0x04},
      {0x400059, 0x04}, {0x40082F, 0x20}, {0x400006, 0x20}, {0x400007, 0x20}, {0x400048, 0x20}, {0x400049, 0x20},
      {0x40004D, 0x20}, {0x400077, 0x20}, {0x400079, 0x20}, {0x40004F, 0},    {0x400050, 0x20}, {0x400023, 0x20},
      {0x400829, 0x20}, {0x610021, 0x20}, {0x610001, 0x20}, {0x610002, 5001}, {0x61001D, 0x20}, {0x610003, 0},
      {0x610023, 0x20}, {0x610004, 0x20}, {0x610005, 0x820}, {0x610007, 0x820}, {0x610009, 0x820}, {0x61000A, 0x820},
      {0x61001F, 0x820}, {0x61000C, 0x820}, {0x61000B, 0x820}, {0x61000D, 0x20}, {0x61002F, 0x20}, {0x61000E, 0x20},
      {0x61000F, 0},    {0x610010, 0x20}, {0x610011, 0x20}, {0x610012, 0x20}, {0x610013, 0x20}, {0x610014, 0x20},
      {0x610015, 0x20}, {0x610016, 0x20}, {0x610017, 0x20}, {0x610018, 0x20}, {0x610019, 0x20}, {0x61001A, 0x20},
      {0x61001C, 0x20},
  };
  if (applyPopup) rows.insert(rows.begin() + 38, SharedRow{0x610022, 0x20});
  return rows;
}

inline void ExpectSharedRows(std::span<const AEParamInfo> table, size_t first, std::span<const SharedRow> rows) {
  ASSERT_EQ(table.size(), first + rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const AEParamInfo& row = table[first + i];
    SCOPED_TRACE(testing::Message() << (first + i) << " " << std::hex << rows[i].id);
    EXPECT_EQ(row.mParamID, rows[i].id);
    EXPECT_EQ(row.mFlags, rows[i].flags);
    EXPECT_EQ(row.mHasDefault != 0, rows[i].id == 0x400001);
  }
}

// An own row of a table as published: identifier, name, digits or item count, items (null:
// none), flags.
struct OwnRowText {
  uint32_t id;
  const char* name;
  int64_t number;
  const char* items;
  int64_t flags = 0x20;
};
inline std::string Text(const char* text) { return text != nullptr ? text : ""; }
// Rows 0 on: identifiers; from row 1 on names; from row `firstWhole` on (2 past a preset header,
// 1 without one) counts, items, flags and no default.
inline void ExpectOwnRows(std::span<const AEParamInfo> table, std::span<const OwnRowText> rows,
                          size_t firstWhole = 2) {
  ASSERT_GE(table.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(testing::Message() << i << " " << rows[i].name);
    const AEParamInfo& row = table[i];
    EXPECT_EQ(row.mParamID, rows[i].id);
    if (i >= 1) EXPECT_EQ(Text(row.mName), rows[i].name);
    if (i >= firstWhole) {
      EXPECT_EQ(row.mNumber, rows[i].number);
      EXPECT_EQ(Text(row.mText), Text(rows[i].items));
      EXPECT_EQ(row.mText != nullptr, rows[i].items != nullptr);
      EXPECT_EQ(row.mFlags, rows[i].flags);
      EXPECT_FALSE(row.mHasDefault);
    }
  }
}

// A slider's or angle's description, with the slider range Final Cut gets.
struct RangedRow {
  uint32_t id;
  uint8_t type;
  distorttest::Range valid, slider, limitedSlider;
  float dephault;
};
inline void ExpectRanged(const ParamDescription& map, std::span<const RangedRow> rows, bool limited) {
  for (const RangedRow& r : rows) {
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

// A description held as a type and a value word.
struct WordRow {
  uint32_t id;
  uint8_t type;
  uint32_t word;
};
inline void ExpectWords(const ParamDescription& map, std::span<const WordRow> rows) {
  for (const WordRow& w : rows) {
    SCOPED_TRACE(testing::Message() << std::hex << w.id);
    const std::optional<ParamDescriptor> d = map.Find(w.id);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->mParameterType, w.type);
    EXPECT_EQ(d->mDefaultValue.Bits(), w.word);
  }
}

// "Apply AE Mask" to the mask group's end as both mask-road tables publish them (rows 3 to 19).
inline const std::vector<OwnRowText>& MaskRoadRows() {
  static const std::vector<OwnRowText> rows = {
      {0x7A011F, "Apply AE Mask", 0, nullptr},
      {0x7A0118, "AE Mask", 0, nullptr},
      {0x870008, "Paint Style", 0, nullptr},
      {0x870009, "Paint Action", 2, "Plain|Wobbly"},
      {0x87000A, "Wobble Width", 2, nullptr},
      {0x87000B, "Wobble Height", 2, nullptr},
      {0x87000C, "Wobble Speed", 2, nullptr},
      {0x84001B, "Random Seed", 0, nullptr},
      {0x87000D, "", 0, nullptr},
      {0x7A0119, "Choose Path", 3, "All Paths Separate|All Paths Combined|Choose Single Path"},
      {0x7A011A, "Single Path", 0, nullptr},
      {0x7A011C, "Position", 2, nullptr},
      {0x7A011D, "Path Direction", 4, "Forward|Backward|Forward_Backward|Backward_Forward"},
      {0x870003, "Stroke Width", 2, nullptr},
      {0x870004, "Density", 2, nullptr},
      {0x870005, "Time Span (secs)", 2, nullptr},
      {0x7A011E, "", 0, nullptr},
  };
  return rows;
}
// The light group's geometry and properties as the particle tables publish them.
inline const std::vector<OwnRowText>& LightGroupRows() {
  static const std::vector<OwnRowText> rows = {
      {0x840002, "Light Geometry", 0, nullptr},  {0x840003, "Light Type", 2, "Distant|Point"},
      {0x840004, "Elevation", 2, nullptr},       {0x840005, "Direction", 2, nullptr},
      {0x840006, "Position", 0, nullptr},        {0x840008, "", 0, nullptr},
      {0x840009, "Light Properties", 0, nullptr}, {0x84000A, "Light Intensity", 2, nullptr},
      {0x84000B, "Light Color", 0, nullptr},     {0x84000C, "Ambient", 2, nullptr},
      {0x84000D, "Diffuse", 2, nullptr},         {0x84000E, "Specular", 2, nullptr},
      {0x84000F, "Specular Spread", 2, nullptr}, {0x840010, "Metallic", 2, nullptr},
      {0x840011, "Noise", 1, nullptr},           {0x840012, "", 0, nullptr},
  };
  return rows;
}

// Rows 0 to 2, the mask road, the class's own rows, the light group, then the rest.
inline std::vector<OwnRowText> WithMaskRoad(std::initializer_list<OwnRowText> head,
                                            std::initializer_list<OwnRowText> own,
                                            std::initializer_list<OwnRowText> afterLight) {
  std::vector<OwnRowText> rows(head);
  rows.insert(rows.end(), MaskRoadRows().begin(), MaskRoadRows().end());
  rows.insert(rows.end(), own);
  rows.insert(rows.end(), LightGroupRows().begin(), LightGroupRows().end());
  rows.insert(rows.end(), afterLight);
  return rows;
}

// The mask road's descriptions, 0x7A0117 and 0x7A011B (no control), 0x870006 and 0x870007 included.
inline std::vector<RangedRow> MaskRoadRanged() {
  const distorttest::Range angle{-35999, 35999}, dial{-360, 360};
  return {
      {0x87000A, kParamTypeSlider, {0, 1024}, {0, 10}, {0, 10}, 2.5f},
      {0x87000B, kParamTypeSlider, {0, 1024}, {0, 10}, {0, 10}, 2.5f},
      {0x87000C, kParamTypeSlider, {0, 500}, {0, 100}, {0, 100}, 25},
      {0x84001B, kParamTypeSlider, {0, 32000}, {0, 32000}, {0, 32000}, 0},
      {0x7A011C, kParamTypeAngle, angle, dial, dial, 0},
      {0x870003, kParamTypeSlider, {0, 1024}, {0, 25}, {0, 500}, 4},
      {0x870004, kParamTypeSlider, {0, 200}, {2, 100}, {2, 100}, 25},
      {0x870005, kParamTypeSlider, {0, 3000}, {0, 20}, {0, 20}, 0},
      {0x870006, kParamTypeSlider, {0, 200}, {0, 150}, {0, 200}, 100},
      {0x870007, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 100},
  };
}
inline std::vector<WordRow> MaskRoadWords() {
  return {
      {0x7A011F, kParamTypeCheckbox, 0}, {0x7A0118, 23, 0}, {0x870008, 23, 0}, {0x870009, kParamTypePopup, 0},
      {0x87000D, 24, 0}, {0x7A0119, kParamTypePopup, 0}, {0x7A011A, 22, 0}, {0x7A011D, kParamTypePopup, 0},
      {0x7A011E, 24, 0}, {0x7A0117, kParamTypePopup, 0}, {0x7A011B, kParamTypeCheckbox, 1},
  };
}

// The supervision enables the mask road by "Apply AE Mask", "Choose Path" and "Paint Action", and
// names "Path Direction" "Direction".
inline void ExpectMaskRoadEnabling(HostedFilter& hosted) {
  const uint32_t maskRows[] = {0x7A0118, 0x7A0119, 0x7A011C, 0x7A011D, 0x7A011E, 0x870008,
                               0x870009, 0x87000D, 0x870003, 0x870004, 0x870005};
  const uint32_t wobbleRows[] = {0x87000A, 0x87000B, 0x87000C, 0x84001B};
  struct Case {
    bool mask;
    int choose, action;
  };
  for (const Case& c : {Case{false, 0, 0}, Case{true, 0, 0}, Case{true, 2, 0}, Case{true, 2, 1}, Case{false, 2, 1}}) {
    SCOPED_TRACE(testing::Message() << c.mask << " " << c.choose << " " << c.action);
    hosted.SetPopup(0x7A0119, c.choose);
    hosted.SetPopup(0x870009, c.action);
    hosted.ChangeCheckbox(particlemask::kApplyAEMaskID, !c.mask);
    hosted.ChangeCheckbox(particlemask::kApplyAEMaskID, c.mask);
    for (uint32_t id : maskRows) EXPECT_EQ(hosted.Enabled(id), c.mask) << std::hex << id;
    EXPECT_EQ(hosted.Enabled(0x7A011A), c.mask && c.choose == 2);
    for (uint32_t id : wobbleRows) EXPECT_EQ(hosted.Enabled(id), c.mask && c.action == 1) << std::hex << id;
  }
  EXPECT_STREQ(hosted.Declared(0x7A011D).name, "Direction");
}

// A filter class that keeps its last render's stroke count where a test can read it, and the
// registry's factory swapped for it while the watch lives.
inline int32_t gMaskPathCount = -1;
template <class Filter>
class Watched : public Filter {
 public:
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override {
    const PF_Err err = Filter::Render(source, dest);
    gMaskPathCount = this->MaskPathCount();
    return err;
  }
};
template <class Filter>
class StrokeCountWatch {
 public:
  explicit StrokeCountWatch(uint32_t filterId) : mId(filterId) {
    {
      // The registry is filled by the first call into the module.
      HostedFilter first(filterId);
      EXPECT_EQ(first.dispatcher.Setup(), 0);
      first.Finish();
    }
    mReal = AERegistry::sAEFilterMap().at(int32_t(filterId));
    AERegistry::RegisterFilter(int32_t(filterId), [] () -> FilterShell* { return new Watched<Filter>(); },
                               mReal.callbacks);
  }
  ~StrokeCountWatch() { AERegistry::RegisterFilter(int32_t(mId), mReal.create, mReal.callbacks); }
  StrokeCountWatch(const StrokeCountWatch&) = delete;
  StrokeCountWatch& operator=(const StrokeCountWatch&) = delete;

 private:
  uint32_t mId;
  AEFilterFunctions mReal;
};

}  // namespace particletest

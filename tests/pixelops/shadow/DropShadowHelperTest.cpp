/*
 * Drives DropShadowHelper from a fake filter on one side and a recording renderer on the other.
 * The first tests cover how the group's parameters are declared and enabled. The rest follow a
 * render: InitForDropShadow picks the image to draw into, the filter draws into RenderTarget, and
 * RenderDropShadow passes that image on to the renderer, or copies it when there is none. The
 * renderer is installed through a free function and so is shared between tests, which is why each
 * test that sets one must also take it away.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "image/DepthTestSupport.h"
#include "params/BaseKeyFrame.h"
#include "params/ParamDescription.h"
#include "params/ParamsTestHost.h"
#include "pixelops/shadow/DropShadowHelper.h"
#include "params/geometry/Matrix4.h"

namespace {

using H = DropShadowHelper;

// Stands in for a filter: parameter reads come from two maps that a test fills, and calls to
// enable controls are logged in order. An id that is not in its map gives a default
// ParameterValue, so a test sets only what it needs.
struct FakeFilter : DropShadowFilter {
  ParamsTestHost host;
  std::map<uint32_t, ParameterValue> options, values;
  // Runs parallel to enableStates: entry i of both comes from the same call.
  std::vector<std::pair<long, std::string>> enabled;
  std::vector<bool> enableStates;
  bool transparent = true, limited = false;
  // The interface hands out a mutable host from a const method, hence the cast on the member.
  Host* GetHost() const override { return const_cast<ParamsTestHost*>(&host); }
  ParameterValue GetOption(uint32_t id) const override {
    auto it = options.find(id);
    return it == options.end() ? ParameterValue() : it->second;
  }
  ParameterValue GetCurrentValue(uint32_t id) const override {
    auto it = values.find(id);
    return it == values.end() ? ParameterValue() : it->second;
  }
  bool EnableParameter(long id, const char* name, bool enable, bool rename) override {
    EXPECT_TRUE(rename);
    enabled.emplace_back(id, name);
    enableStates.push_back(enable);
    return true;
  }
  bool NeedsTransparentDestImage() const override { return transparent; }
  bool ValuesLimitedToSliderRange() const override { return limited; }
};

// Records what the renderer is handed, reading the key frame while it is alive.
struct RecordingRendering : DropShadowRendering {
  int calls = 0;
  std::map<uint32_t, ParameterValue> params;
  DropShadowRenderRequest request;
  void Render(const DropShadowRenderRequest& r) override {
    ++calls;
    // Copies the request, but the pointers in it still refer to the caller's objects. After the
    // call the tests only compare addresses, and the parameter values are read here instead.
    request = r;
    for (uint32_t id : {1u, 2u, 3u, 4u, 5u, 14u, 15u, 16u, 17u, 23u}) params[id] = r.keyFrame->GetParamValue(id);
    EXPECT_NE(r.matrix, nullptr);
  }
};
// Installs a renderer for one scope. Declare it after the renderer it points to, so that it is
// destroyed first and the shared pointer never outlives its target; later tests then start without
// a renderer.
struct Installed {
  explicit Installed(DropShadowRendering* r) { SetDropShadowRendering(r); }
  ~Installed() { SetDropShadowRendering(nullptr); }
};

TEST(DropShadowHelper, DeclaresTheGroup) {
  // Limiting values to the slider range changes only the distance slider, whose end moves from 300
  // to 1000 so that larger distances stay reachable. The hard maximum is 4000 both times.
  for (bool limited : {false, true}) {
    FakeFilter filter;
    filter.limited = limited;
    ParamDescription map(false);
    DropShadowHelper(&filter).InitParameterMap(map, 0);
    struct Row {
      uint32_t id;
      uint8_t type;
      float min, max, sliderMin, sliderMax, def;
    } const rows[] = {
        {H::kStrength, 0, 0, 100, 0, 100, 60},
        {H::kDirection, 1, -35999, 35999, -360, 360, 135},
        {H::kDistance, 0, 0, 4000, 0, limited ? 1000.0f : 300.0f, 20},
        {H::kSoftness, 0, 0, 1000, 0, 50, 5},
    };
    for (const Row& r : rows) {
      const auto d = map.Find(r.id);
      ASSERT_TRUE(d.has_value()) << std::hex << r.id;
      EXPECT_EQ(d->mParameterType, r.type);
      EXPECT_EQ(d->mMinFloat, r.min);
      EXPECT_EQ(d->mMaxFloat, r.max);
      EXPECT_EQ(d->mMinSliderFloat, r.sliderMin);
      EXPECT_EQ(d->mMaxSliderFloat, r.sliderMax);
      EXPECT_EQ(d->mDefaultValue.Float(), r.def);
      EXPECT_EQ(d->mParamUIFlags, 0u);
    }
    EXPECT_EQ(map.Find(H::kShadowOn)->mParameterType, 17);
    EXPECT_EQ(map.Find(H::kShadowOn)->mDefaultValue.Int(), 0);
    EXPECT_EQ(map.Find(H::kGroupStart)->mParameterType, 23);
    EXPECT_EQ(map.Find(H::kGroupEnd)->mParameterType, 24);
    EXPECT_EQ(map.Find(H::kColour)->mParameterType, 12);
    const Pix32 black = map.Find(H::kColour)->mDefaultValue.Colour();
    // The OR is zero only when all three channels are zero.
    EXPECT_EQ(black.red | black.green | black.blue, 0);
  }
}

TEST(DropShadowHelper, AFiltersOwnDescriptionIsKept) {
  FakeFilter filter;
  ParamDescription map(false);
  // Declared before InitParameterMap, which must leave an existing entry alone: the maximum stays
  // 50 and the default 7, where the helper's own would be 4000 and 20.
  map.Declare(H::kDistance, ParamDescriptor(0, 50, 0, 10, 7, kParamTypeSlider, 0));
  DropShadowHelper(&filter).InitParameterMap(map, 0);
  EXPECT_EQ(map.Find(H::kDistance)->mMaxFloat, 50.0f);
  EXPECT_EQ(map.Find(H::kDistance)->mDefaultValue.Float(), 7.0f);
}

TEST(DropShadowHelper, EnablesTheGroupButNotTheCheckbox) {
  for (bool enable : {true, false}) {
    FakeFilter filter;
    DropShadowHelper(&filter).EnableDropShadowControls(enable);
    // The whole list is compared, so order, ids and names all count. kShadowOn is absent:
    // disabling the group leaves the checkbox as it was, and the shadow can still be switched on.
    const std::vector<std::pair<long, std::string>> want = {
        {long(H::kGroupStart), "Drop Shadow"}, {long(H::kColour), "Color"},       {long(H::kStrength), "Strength"},
        {long(H::kDirection), "Direction"},    {long(H::kDistance), "Distance"}, {long(H::kSoftness), "Softness"},
        {long(H::kGroupEnd), ""}};
    EXPECT_EQ(filter.enabled, want);
    for (bool state : filter.enableStates) EXPECT_EQ(state, enable);
  }
}

// No option is set, so the checkbox reads as off. The filter then draws into the destination
// itself, and RenderDropShadow has nothing left to do even though a renderer is installed.
TEST(DropShadowHelper, OffRendersStraightIntoTheDestination) {
  FakeFilter filter;
  RecordingRendering rendering;
  Installed installed(&rendering);
  PixWorld destination(8, 6);
  DropShadowHelper helper(&filter);
  helper.InitForDropShadow(destination);
  EXPECT_EQ(helper.RenderTarget(), &destination);
  helper.RenderDropShadow();
  EXPECT_EQ(rendering.calls, 0);
}

TEST(DropShadowHelper, HandsTheRendererItsValues) {
  FakeFilter filter;
  // The checkbox is read through GetOption, the other settings through GetCurrentValue, so they go
  // into different maps.
  filter.options[H::kShadowOn] = ParameterValue::FromInt(1);
  filter.values = {{H::kSoftness, ParameterValue::FromFloat(7.5f)},
                   {H::kColour, ParameterValue::FromColour(255, 10, 20, 30)},
                   {H::kDistance, ParameterValue::FromFloat(33)},
                   {H::kDirection, ParameterValue::FromFloat(135)},
                   {H::kStrength, ParameterValue::FromFloat(60)}};
  RecordingRendering rendering;
  Installed installed(&rendering);
  PixWorld destination(8, 6);
  // White and opaque, so that the transparent pixel found in the target below cannot have come
  // from the destination.
  destination.Fill(destination.Box(), MakePix<Pix>(1, 1, 1, 1));
  DropShadowHelper helper(&filter);
  helper.InitForDropShadow(destination);
  // Stops the test here if no separate image was made, since the checks that follow are all about
  // that image.
  ASSERT_NE(helper.RenderTarget(), &destination);
  const PixWorld* target = helper.RenderTarget();
  EXPECT_EQ(target->GetWidth(), 8);
  EXPECT_EQ(target->GetHeight(), 6);
  EXPECT_TRUE(SamePixel(target->Line(3).pixels[4], MakePix<Pix>(0, 0, 0, 0)));  // transparent
  helper.RenderDropShadow();
  ASSERT_EQ(rendering.calls, 1);
  EXPECT_EQ(rendering.params[16].Float(), 45.0f);  // direction 135 reaches it as 45
  EXPECT_EQ(rendering.params[23].Float(), 7.5f);
  EXPECT_EQ(rendering.params[15].Float(), 33.0f);
  EXPECT_EQ(rendering.params[14].Float(), 60.0f);
  EXPECT_EQ(rendering.params[17], ParameterValue::FromColour(255, 10, 20, 30));
  for (uint32_t id : {1u, 2u, 3u}) EXPECT_EQ(rendering.params[id].Float(), 100.0f);
  for (uint32_t id : {4u, 5u}) EXPECT_EQ(rendering.params[id].Float(), 0.5f);
  EXPECT_EQ(rendering.request.destination, &destination);
  // The renderer must get the very image the filter drew into, not a copy of it.
  EXPECT_EQ(rendering.request.source, target);
  EXPECT_EQ(rendering.request.scale, -1.0f);
  EXPECT_EQ(rendering.request.blurQuality, 5);
  EXPECT_EQ(rendering.request.offset, nullptr);
  // Full amount on the build's scale, 1 in float and 256 in the integer builds. The strength of 60
  // does not lower it; that travels in the key frame as parameter 14.
  EXPECT_EQ(rendering.request.amount, kBuildWhiteLevel == 1 ? 1.0f : 256.0f);
}

// Without the mattes' renderer the filter's result still reaches the destination.
TEST(DropShadowHelper, WithoutARendererTheResultIsCopied) {
  FakeFilter filter;
  filter.options[H::kShadowOn] = ParameterValue::FromInt(1);
  // The filter does not ask for a cleared image here; the fill below writes every pixel of the
  // target, as a filter's own drawing would.
  filter.transparent = false;
  PixWorld destination(5, 4);
  DropShadowHelper helper(&filter);
  helper.InitForDropShadow(destination);
  const Pix c = MakePix<Pix>(1, 0.5, 0.25, 0.75);
  helper.RenderTarget()->Fill(helper.RenderTarget()->Box(), c);
  // No Installed object exists in this test, so the helper finds no renderer and has to bring the
  // target's pixels to the destination itself.
  helper.RenderDropShadow();
  EXPECT_TRUE(SamePixel(destination.Line(2).pixels[3], c));
}

}  // namespace

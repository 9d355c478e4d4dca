/*
 * Runs a test's own code inside a filter's render call. RenderWith puts the action in a shared
 * hook and asks the host for a frame, and the registered filter's Render then calls the hook with
 * itself and the two worlds. The hook and the special control number are process-wide, so SetUp
 * and TearDown both reset them. Hosted supplies a ready session with a gradient layer as input.
 */
#include "chooser/ChooserRenderFixture.h"

#include "image/BuildPixel.h"
#include "shell/host/JobQueueHooks.h"
#include "shell/registry/AERegistry.h"
#include "shell/render/RenderEntry.h"

namespace choosertest {

// The function-local static is built on first use, so the hook is ready whatever the order in
// which other statics are initialised.
RenderAction& RenderHook() {
  static RenderAction action;
  return action;
}

int& SpecialControl() {
  static int control = -1;
  return control;
}

namespace {
FilterShell* CreateRenderFilter() { return new ChooserRenderFilter(); }
}  // namespace

PF_PixelFormat ModuleFormat() {
  return kBuildBitsPerPixel == 32 ? PF_PixelFormat_ARGB32
                                  : kBuildBitsPerPixel == 64 ? PF_PixelFormat_ARGB64 : PF_PixelFormat_ARGB128;
}

testhost::HostProfile RenderProfile(bool smart) {
  testhost::HostProfile profile = testhost::HostProfile::AfterEffects(13, 2);
  profile.mWorldFormat = ModuleFormat();
  profile.mSmartRender = smart;
  return profile;
}

std::shared_ptr<testhost::LayerSource> PatternLayer(int width, int height,
                                                    std::function<PF_PixelFloat(int x, int y)> pixel) {
  auto layer = std::make_shared<testhost::LayerSource>();
  layer->mWidth = width;
  layer->mHeight = height;
  // The first argument is ignored, so the layer gives the same picture whatever value it has.
  layer->mPixel = [pixel = std::move(pixel)](int32_t, int32_t x, int32_t y) { return pixel(x, y); };
  return layer;
}

std::vector<AEParamInfo> CurveRows() {
  const auto row = [](uint32_t id, const char* name, const char* text = nullptr, int64_t number = 2) {
    AEParamInfo entry;
    entry.mParamID = id;
    entry.mFlags = 0x20;
    entry.mNumber = number;
    entry.mName = name;
    entry.mText = text;
    return entry;
  };
  using namespace pixelchooser;
  return {row(kCurveGroupStartID, "Curve"), row(kCurveOnID, "On Row", ""), row(kCurveShapeID, "Shape Row"),
          row(kCurveAmountID, "Amount Row", nullptr, 1), row(kCurveGroupEndID, "")};
}

std::unique_ptr<HostedChooser> ChooserRenderTest::Hosted(bool smart) {
  auto hosted = std::make_unique<HostedChooser>(RenderProfile(smart));
  // Channels are in the order alpha, red, green, blue. Red at x = 32 is 32 / 64 = 0.5, and the
  // last column gives 63 / 64, so neither gradient quite reaches 1.
  hosted->effect.Params().BindLayer(0, PatternLayer(kLayerWidth, kLayerHeight, [](int x, int y) {
    return PF_PixelFloat{1.0f, float(x) / kLayerWidth, float(y) / kLayerHeight, 0.5f};
  }));
  EXPECT_EQ(hosted->dispatcher.Setup(), 0);
  return hosted;
}

void ChooserRenderTest::SetUp() {
  ChooserHostTest::SetUp();
  RenderHook() = nullptr;
  SpecialControl() = -1;
  AERegistry::RegisterFilter(kChooserFilterId, &CreateRenderFilter, nullptr);
  // The base's tear-down clears the shell's hooks; workers must be known as such so that they
  // never call the host.
  InstallRenderEntryHooks();
  InstallJobQueue();
}

void ChooserRenderTest::TearDown() {
  RenderHook() = nullptr;
  SpecialControl() = -1;
  ChooserHostTest::TearDown();
}

PF_Err ChooserRenderTest::RenderWith(HostedChooser& hosted, testhost::OwnedWorld& out, const RenderAction& action) {
  RenderHook() = action;
  const PF_Err err = hosted.dispatcher.Render(hosted.dispatcher.Time(), &out);
  // Drops the action at once, as it may refer to the caller's locals; a later render then finds an
  // empty hook and returns 0.
  RenderHook() = nullptr;
  return err;
}

}  // namespace choosertest

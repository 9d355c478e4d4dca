// What "KRV Sphere" offers the host: its rows as listed, declared, described and stored, with
// the wider sliders on Final Cut; its identity; the dials and the radius oval around "Offset";
// the tracker driving "Offset"; the render through the host with and without "Reflection Map",
// with a refused check-out, and with every layer checked back in.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../distort/DistortDescriptionCheck.h"
#include "../distort/DistortHostRender.h"
#include "../distort/DistortTrackerCheck.h"
#include "chooser/AEPixelChooserFilter.h"
#include "filters/FilterHostFixture.h"
#include "filters/common/SharedParamIds.h"
#include "filters/threed/sphere/KRVSphereFilter.h"
#include "testhost/LayerSource.h"
#include "testhost/OwnedWorld.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace {

using namespace KRVSphereFilterNS;
using distorttest::OwnRow;
using distorttest::Range;

// The value is never read. The call to sParamArray() makes the linker bring in its definition, and
// it runs while statics are initialised, before main starts the tests.
[[maybe_unused]] const size_t kLinked = sParamArray().size();

class SphereControls : public filtertest::FilterHostTest {};

constexpr uint8_t kSlider = 0, kAngle = 1, kPoint = 2, kCheckbox = 17, kPopup = 18, kLayer = 19;
// kTurn is the valid range of the angle rows, just under 100 turns each way. kDial is their slider
// range and stands in both slider columns of kRows, so the angle rows do not widen from host to
// host.
constexpr Range kTurn{-35999, 35999}, kDial{-360, 360};

// The three ranges of a row are the valid one, the usual slider and the wider slider. Radius, for
// example, accepts 0 to 100 while its slider spans 0 to 2 or 0 to 10. Own rows run from 2 to 18
// without a gap, and a row added here moves the tracker's group and the row count checked below.
// Roughness stops short of 0 because its inverse is the highlight's exponent in the reference
// model: 1 / 0.0039 is about 256.
const OwnRow kRows[] = {
    {2, 0x84002E, 0x84002E, "Show Overlay Controls", kCheckbox, {}, {}, {}, 0, 1, 0, 0x02},
    {3, kRotationXID, 1, "Rotation X", kAngle, kTurn, kDial, kDial, 0, 0, 1},
    {4, kRotationYID, 2, "Rotation Y", kAngle, kTurn, kDial, kDial, 0, 0, 1},
    {5, kRotationZID, 3, "Rotation Z", kAngle, kTurn, kDial, kDial, 0, 0, 1},
    {6, kRadiusID, 4, "Radius", kSlider, Range{0, 100}, Range{0, 2}, Range{0, 10}, 0.5f, 0, 2},
    {7, kOffsetID, 5, "Offset", kPoint, Range{0, 1}, Range{0, 1}, Range{0, 1}, 0.5f, 0, 2, 0x20, 0.5f},
    {8, kRenderID, 6, "Render", kPopup, {}, {}, {}, 0, 0, 3},
    {9, kLightDirectionID, 7, "Light Direction", kAngle, kTurn, kDial, kDial, -45, 0, 1},
    {10, kLightDepthID, 8, "Light Depth", kSlider, Range{-20, 20}, Range{-1, 1}, Range{-5, 5}, 0.5f, 0, 3},
    {11, kAmbientID, 9, "Ambient", kSlider, Range{0, 0.5}, Range{0, 0.5}, Range{0, 0.5}, 0.0625f, 0, 3},
    {12, kDiffuseID, 10, "Diffuse", kSlider, Range{0, 1}, Range{0, 1}, Range{0, 1}, 0.5f, 0, 3},
    {13, kSpecularID, 11, "Specular", kSlider, Range{0, 1}, Range{0, 1}, Range{0, 1}, 0.5f, 0, 3},
    {14, kRoughnessID, 12, "Roughness", kSlider, Range{0.0039f, 0.25f}, Range{0.0039f, 0.25f}, Range{0.0039f, 0.25f},
     0.03125f, 0, 3},
    {15, kReflectiveID, 13, "Reflective", kSlider, Range{0, 1}, Range{0, 1}, Range{0, 1}, 0, 0, 3},
    {16, kReflectionMapID, 14, "Reflection Map", kLayer, {}, {}, {}, 0, 0xFFFFFFFFu, 2},
    {17, kInternalShadowsID, 15, "Enable Internal Shadows", kCheckbox, {}, {}, {}, 0, 0, 2},
    {18, kTransparencyFalloffID, 16, "Enable Transparency Falloff", kCheckbox, {}, {}, {}, 0, 0, 2},
};

TEST_F(SphereControls, RowsAsPublishedLimitedOrNot) {
  distorttest::ForEachDescribingHost(kFilterID, [&](filtertest::HostedFilter& hosted, FilterShell& shell,
                                                    const ParamDescription& map, bool limited) {
    // 56 is 2 leading rows, 17 own rows and 37 tracker rows (19 to 55). The assertion has to come
    // first, since rows[55] is read further down; on failure it leaves only this lambda.
    ASSERT_EQ(shell.GetNumberOfParams(), 56);
    distorttest::ExpectHeaderAndOwnRows(shell, hosted.effect.Params(), map, "KRV Sphere", kRows, limited);
    const AEParamInfo* rows = shell.GetAEParamInfoArray();
    EXPECT_STREQ(rows[8].mText, "Front & Back|Front Only|Back Only");
    // The tracker's group follows the own rows to the last.
    EXPECT_EQ(rows[19].mParamID, 0x400828u);
    // The tracker's ids do not count up with its rows: the first row has 0x400828 and the last, 36
    // rows on, has the very next id.
    EXPECT_EQ(rows[55].mParamID, 0x400829u);
    EXPECT_EQ(shell.MapControlIDForHostStorage(19), 0x400828);
    EXPECT_EQ(shell.MapControlIDForHostStorage(0), 0);
    EXPECT_EQ(shell.MapControlID(55), 0x400829);
    // Row 56 is one past the end, and the mapping answers 0 for it instead of an id.
    EXPECT_EQ(shell.MapControlID(56), 0);
  });
}

void ExpectIdentity(FilterShell* shell) {
  EXPECT_STREQ(shell->GetFilterName(), "KRV Sphere");
  EXPECT_STREQ(shell->GetPresetMatchName(), "KRV Sphere");
  EXPECT_STREQ(shell->GetFilterCategory(), "KRV Perspective");
  EXPECT_EQ(shell->GetFilterNameStringID(), 259);
  EXPECT_EQ(shell->GetThumbnailId(), 9000);
  EXPECT_EQ(shell->GetMyOutFlags(), 0x40);
  EXPECT_EQ(shell->GetOutFlags2(), 0x1000);
  EXPECT_EQ(shell->GetFieldRenderDefaultValue(), 0);
  EXPECT_TRUE(shell->NeedsTransparentDestImage());
  // The cast is to a reference, so a shell that is not a pixel chooser filter throws std::bad_cast
  // and fails the test here.
  auto& chooser = dynamic_cast<AEPixelChooserFilter&>(*shell);
  EXPECT_TRUE(chooser.UsesNewPCScheme());
  EXPECT_FALSE(chooser.HasPixelChooserUI());
  EXPECT_FALSE(shell->HasSplitScreenAuto());
  // Both start as true so that the false expected below can only come from the call writing them.
  bool first = true, second = true;
  shell->HasAVXGeometrics(first, second);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  // These lists end with -1, so -1 in first place means an empty list.
  EXPECT_EQ(shell->GetCheckOutControls()[0], -1);
  // Order matters here: the loop compares entry by entry, then expects the closing -1 right after
  // the fourteenth id.
  const std::vector<int> ez = {0x8E007E, 0x8E007F, 0x8E0080, 0x8E0079, 0x8E0081, 0x8E006F, 0x8E0070,
                               0x8E0071, 0x84000C, 0x84000D, 0x84000E, 0x8E0072, 0x8E007A, 0x8E007B};
  const int* list = shell->GetEZModeControls();
  for (size_t i = 0; i < ez.size(); ++i) EXPECT_EQ(list[i], ez[i]) << i;
  EXPECT_EQ(list[ez.size()], -1);
}

TEST_F(SphereControls, Identity) {
  distorttest::ForEachDescribingHost(kFilterID, [&](filtertest::HostedFilter&, FilterShell& filter, const ParamDescription&,
                                                    bool) { ExpectIdentity(&filter); });
}

// The dials and the oval as registered, with their radius kinds and handle angles.
class DialRecorder : public ContainerOverlay {
 public:
  using ContainerOverlay::ContainerOverlay;
  // One record serves both kinds of widget. For an oval, `radius` holds the handle's angle cut to
  // a whole number.
  struct Dial {
    int param;
    Pix32 colour;
    int radius, centre;
  };
  void AddRotationOverlay(int param, float offset, Pix32 colour, RotationWidgetRadius radius, int centre) override {
    EXPECT_EQ(offset, 0.0f);
    dials.push_back({param, colour, int(radius), centre});
  }
  void AddXYMasterOverlay(int param, Pix32 colour, float angle, int centre, Vector2 fallback) override {
    ovals.push_back({param, colour, int(angle), centre});
    // 0.5 is exact in float, so plain equality works; it is also the default of "Offset" in kRows.
    EXPECT_EQ(fallback.x, 0.5f);
    EXPECT_EQ(fallback.y, 0.5f);
  }
  std::vector<Dial> dials, ovals;
};

bool SameColour(Pix32 a, Pix32 b) { return a.alpha == b.alpha && a.red == b.red && a.green == b.green && a.blue == b.blue; }

TEST_F(SphereControls, ThreeDialsAndTheRadiusAroundOffsetOnlyWithOverlayControls) {
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // The same hosted filter goes through both states, so the second pass also shows that clearing
  // the checkbox takes effect after it was set.
  for (bool on : {true, false}) {
    hosted.SetCheckbox(familyparams::kShowOverlayControlsID, on);
    filtertest::InCall(hosted, [&](FilterShell& shell) {
      DialRecorder recorder(nullptr, shell);
      shell.RegisterGenericWidgets(nullptr, recorder);
      if (!on) {
        EXPECT_TRUE(recorder.dials.empty());
        EXPECT_TRUE(recorder.ovals.empty());
        // Leaves the lambda only; the loop and Finish() still run.
        return;
      }
      // The three dials share one centre, so each has a radius kind of its own, 1 to 3, that keeps
      // them apart.
      const DialRecorder::Dial dials[] = {{int(kRotationXID), kOverlayColorBlue, 1, int(kOffsetID)},
                                          {int(kRotationYID), kOverlayColorGreen, 2, int(kOffsetID)},
                                          {int(kRotationZID), kOverlayColorRed, 3, int(kOffsetID)}};
      // The sizes are asserted before any indexing, because a missing dial would otherwise be read
      // past the vector's end.
      ASSERT_EQ(recorder.dials.size(), 3u);
      for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(recorder.dials[i].param, dials[i].param) << i;
        EXPECT_TRUE(SameColour(recorder.dials[i].colour, dials[i].colour)) << i;
        EXPECT_EQ(recorder.dials[i].radius, dials[i].radius) << i;
        EXPECT_EQ(recorder.dials[i].centre, dials[i].centre) << i;
      }
      ASSERT_EQ(recorder.ovals.size(), 1u);
      EXPECT_EQ(recorder.ovals[0].param, int(kRadiusID));
      EXPECT_TRUE(SameColour(recorder.ovals[0].colour, kOverlayColorYellow));
      EXPECT_EQ(recorder.ovals[0].radius, 15);
      EXPECT_EQ(recorder.ovals[0].centre, int(kOffsetID));
    });
  }
  hosted.Finish();
}

TEST_F(SphereControls, TheTrackerDrivesOffset) {
  // The popup's entries pair with the ids by position: "None" with 0, "Offset" with kOffsetID.
  distorttest::ExpectTrackerDrives(kFilterID, "None|Offset", {0, kOffsetID});
}

class SphereRender : public filtertest::FilterHostTest {};

testhost::LayerSource Environment(int width, int height) {
  testhost::LayerSource layer;
  layer.mWidth = width;
  layer.mHeight = height;
  // The colour depends on the pixel's position alone, not on the layer's size. Pixel (10, 7) gets
  // red 2/4 = 0.5 and green 1/8 = 0.125, with alpha 1 and blue 0.25 throughout.
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    return PF_PixelFloat{1.0f, float(y % 5) / 4.0f, float(x % 9) / 8.0f, 0.25f};
  };
  return layer;
}

// "Reflective" 1 with the noise or with a map of another size than the source; the host
// balances every checkout (Finish fails the test otherwise).
TEST_F(SphereRender, TheReflectionMapOrTheNoise) {
  const testhost::LayerSource source = distorttest::Picture(64, 48);
  auto render = [&](const testhost::LayerSource* map) {
    return distorttest::RenderFilter(kFilterID, source, [&](filtertest::HostedFilter& h) {
      // At 1 the reflection replaces the lit colour entirely (the reference mixes 1 * reflection +
      // 0 * lit), so a change of environment shows undiluted.
      h.SetSlider(kReflectiveID, 1.0);
      if (map != nullptr)
        h.effect.Params().BindLayer(h.IndexOf(kReflectionMapID), std::make_shared<testhost::LayerSource>(*map));
    });
  };
  const distorttest::Rendered noise = render(nullptr);
  ASSERT_EQ(noise.err, 0);
  // Where the two maps overlap they hold equal pixels, so a difference between their renders comes
  // from the map's size.
  const testhost::LayerSource bigger = Environment(100, 30), same = Environment(64, 48);
  const distorttest::Rendered mapped = render(&bigger);
  ASSERT_EQ(mapped.err, 0);
  EXPECT_FALSE(distorttest::Same(noise.pixels, mapped.pixels));
  EXPECT_FALSE(distorttest::Same(render(&same).pixels, mapped.pixels)) << "the map is scaled to the source's size";
  distorttest::ExpectDefinedPixels(mapped);
}

// A check-out the host refuses is the render's answer, and the layer is checked back in:
// with the host short of memory from the n-th world on, a render without a map succeeds
// where the one with a map (a world more) answers out of memory.
TEST_F(SphereRender, ARefusedCheckOutIsTheAnswer) {
  const testhost::LayerSource source = distorttest::Picture(32, 24);
  auto renderAfter = [&](int successes, bool withMap) {
    filtertest::HostedFilter hosted(kFilterID);
    hosted.BindSource(source);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this lambda
    // returns the error.
    EXPECT_EQ(hosted.dispatcher.Setup(), 0);
    hosted.SetSlider(kReflectiveID, 0.5);
    if (withMap)
      hosted.effect.Params().BindLayer(hosted.IndexOf(kReflectionMapID),
                                       std::make_shared<testhost::LayerSource>(Environment(16, 16)));
    testhost::OwnedWorld out;
    // Set after setup and binding, so that worlds made by those steps do not use up the allowance.
    hosted.host.Worlds().FailAllocationAfter(successes);
    const PF_Err err = hosted.Render(out);
    // The limit is lifted before the output is released and Finish() does its checks, so neither
    // runs short of memory.
    hosted.host.Worlds().FailAllocationAfter(-1);
    out.Release();
    hosted.Finish();
    return err;
  };
  int refused = 0;
  for (int n = 0; n < 6; ++n) {
    // If the plain render already fails at this allowance, a failure with the map would prove
    // nothing. Suppose the plain render needs 2 worlds and the map a third: n = 0 and 1 are
    // skipped, n = 2 counts one refusal, and from n = 3 on both succeed.
    if (renderAfter(n, false) != 0) continue;
    refused += renderAfter(n, true) == PF_Err_OUT_OF_MEMORY ? 1 : 0;
  }
  // This also fails if each n was skipped, so the test cannot pass without having seen a refusal.
  EXPECT_GE(refused, 1);
}

}  // namespace

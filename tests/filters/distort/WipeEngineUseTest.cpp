// The renderers the wipes reuse, each built as a wipe builds it: on a bare key frame holding
// only the values it reads, with no chooser map. Each renders what its filter renders at the
// same settings through the host; the sphere's wipe mode at "Undistort" 100 % is the filter's
// sphere centred on the frame and grown to its half diagonal.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DistortHostRender.h"
#include "DistortReference.h"
#include "GriddlerReference.h"
#include "PowerPinReference.h"
#include "SlantReference.h"
#include "SpherizeReference.h"
#include "WorldLayer.h"
#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/griddler/GriddlerFilter.h"
#include "filters/distort/griddler/GriddlerParamIds.h"
#include "filters/distort/griddler/GriddlerRenderer.h"
#include "filters/distort/powerpin/PowerPinFilter.h"
#include "filters/distort/powerpin/PowerPinRenderer.h"
#include "filters/distort/slant/SlantFilter.h"
#include "filters/distort/slant/SlantRenderer.h"
#include "filters/distort/spherize/SpherizeFilter.h"
#include "filters/distort/spherize/SpherizeRenderer.h"

namespace {

using namespace distorttest;

// Its value is not read. The calls refer to the four filters' sources, which gives a linker a
// reason to keep them when it takes objects from a library on demand.
[[maybe_unused]] const size_t kLinked = PowerPinFilterNS::sParamArray().size() + GriddlerFilterNS::sParamArray().size() +
                                        SlantFilterNS::sParamArray().size() + SpherizeFilterNS::sParamArray().size();

class WipeEngineUse : public filtertest::FilterHostTest {};

// A renderer on the bare key frame of `host`, as its wipe builds and runs it.
using BareRender = std::function<void(TapHost& host, BaseKeyFrame& key, const PixWorld& source, const PixWorld& dest)>;

// One setting told twice: once to the host's controls and once straight to a key frame. Both have
// to describe the same picture, or the comparison says nothing about the renderer.
struct Use {
  std::string name;
  uint32_t filterId;
  // The size of the source and of both results. The point settings of `filterSettings` are scaled
  // by the same numbers, so they change together.
  long w, h;
  std::function<void(filtertest::HostedFilter&)> filterSettings;
  std::function<void(BaseKeyFrame&)> keyValues;
  BareRender render;
  // False where the setting shows the source as it is (the rim over itself, unclipped).
  bool changes = true;
};

// The null pointer stands where a chooser map would go. `dest` is const and still receives the
// picture, because the renderer writes to the pixels behind it.
const BareRender kPowerPin = [](TapHost& host, BaseKeyFrame& key, const PixWorld& source, const PixWorld& dest) {
  PowerPinRenderer renderer(&host, key, source, dest, nullptr, 0, 0);
  renderer.Render();
};
const BareRender kGriddler = [](TapHost& host, BaseKeyFrame& key, const PixWorld& source, const PixWorld& dest) {
  GriddlerRenderer renderer(&host, key, source, dest, nullptr);
  renderer.Render();
};
const BareRender kSlant = [](TapHost& host, BaseKeyFrame& key, const PixWorld& source, const PixWorld& dest) {
  SlantRenderer renderer(&host, key, source, dest, nullptr);
  renderer.Render(false);
};
BareRender Sphere(bool wipe) {
  // Captures `wipe` by value, since the function returned is run long after this call has ended.
  return [wipe](TapHost& host, BaseKeyFrame& key, const PixWorld& source, const PixWorld& dest) {
    SpherizeRenderer renderer(&host, key, source, dest, nullptr, wipe);
    renderer.Render();
  };
}

// Takes pixels of the layer, so callers multiply their fractions by its width and height first.
void SetPoint(filtertest::HostedFilter& h, uint32_t id, double x, double y) {
  h.effect.Params().SetPoint(h.IndexOf(id), x, y);
}

// Pins as fractions of a 64 x 48 layer, given to the host in pixels.
Use PinUse(const std::string& name, const PinSettings& s) {
  // The lambdas copy the settings, as the returned Use outlives the argument.
  return {"Power Pin " + name, uint32_t(PowerPinFilterNS::kFilterID), 64, 48,
          [s](filtertest::HostedFilter& h) {
            using namespace PowerPinFilterNS;
            // The order has to match the x, y pairs in `pins`: top left, top right, bottom left,
            // bottom right.
            const uint32_t pins[] = {kTopLeftID, kTopRightID, kBottomLeftID, kBottomRightID};
            // The trapezoid's first pair, 0.25 and 0, becomes pixel 16, 0, and its second, 0.75
            // and 0, becomes 48, 0.
            for (int i = 0; i < 4; ++i) SetPoint(h, pins[i], s.pins[size_t(2 * i)] * 64, s.pins[size_t(2 * i + 1)] * 48);
            h.SetSlider(kPerspectiveID, s.perspective);
            h.SetCheckbox(kUnstretchID, s.unstretch);
            // Keeps the filter's output at the layer's 64 x 48, the size of the bare renderer's
            // destination. Otherwise the two pixel lists could differ in length.
            h.SetCheckbox(kResizeOutputID, false);
            h.SetSlider(distortfamily::kUndistortID, s.undistort);
          },
          [s](BaseKeyFrame& key) { Apply(key, s); }, kPowerPin};
}

Use GriddlerUse(const std::string& name, const GriddlerSettings& s) {
  // Both sides are odd, so the middle of the frame, 30.5 by 23.5, falls inside a pixel and not
  // between two.
  return {"Griddler " + name, uint32_t(GriddlerFilterNS::kFilterID), 61, 47,
          [s](filtertest::HostedFilter& h) {
            using namespace GriddlerFilterNS;
            h.SetSlider(kHorizontalScaleID, s.horizontal);
            h.SetSlider(kVerticalScaleID, s.vertical);
            h.SetCheckbox(kLockScaleID, s.lock);
            h.SetSlider(kTileSizeID, s.tileSize);
            // The host holds an angle as a fixed-point number, hence a different setter from the
            // sliders'.
            h.effect.Params().SetFixed(h.IndexOf(kRotationID), s.rotation);
            h.SetCheckbox(kCutTilesID, s.cut);
            h.SetSlider(distortfamily::kUndistortID, s.undistort);
            h.SetCheckbox(kCompositeOverSourceID, s.composite);
          },
          [s](BaseKeyFrame& key) { Apply(key, s); }, kGriddler};
}

Use SlantUse(const std::string& name, const SlantSettings& s) {
  return {"Slant " + name, uint32_t(SlantFilterNS::kFilterID), 64, 48,
          [s](filtertest::HostedFilter& h) {
            h.SetSlider(slantfilter::kSlantID, s.slant);
            // The key frame gets the fraction and the host gets pixels: a `floorY` of 0.5 is 24 on
            // this layer.
            SetPoint(h, slantfilter::kFloorID, s.floorX * 64, s.floorY * 48);
            h.SetSlider(slantfilter::kHeightID, s.height);
            h.SetSlider(distortfamily::kUndistortID, s.undistort);
          },
          [s](BaseKeyFrame& key) { Apply(key, s); }, kSlant};
}

// Takes the layer's size because the wipe's cases run on 96 x 40 and the others on 64 x 48.
void SetSphere(filtertest::HostedFilter& h, const SpherizeSettings& s, long w, long hgt) {
  using namespace SpherizeFilterNS;
  h.SetSlider(kWidthID, s.width);
  h.SetSlider(kHeightID, s.height);
  h.SetSlider(kDepthID, s.depth);
  h.SetCheckbox(kWidthFollowsHeightID, s.widthFollowsHeight);
  h.SetCheckbox(kClipToSphereID, s.clip);
  SetPoint(h, kCenterID, s.centerX * double(w), s.centerY * double(hgt));
  h.SetSlider(distortfamily::kUndistortID, s.undistort);
}

Use SphereUse(const std::string& name, const SpherizeSettings& s) {
  return {"Spherize " + name, uint32_t(SpherizeFilterNS::kFilterID), 64, 48,
          [s](filtertest::HostedFilter& h) { SetSphere(h, s, 64, 48); }, [s](BaseKeyFrame& key) { Apply(key, s); },
          Sphere(false)};
}

// The wipe at 100 % on 96 x 40 (half diagonal 52): the centre moves to the middle and a
// radius of 26 doubles to 52, which the filter gives as "Height" 260 about the middle.
Use SphereWipeUse(bool clip) {
  // "Height" is a percentage of the layer's height: 130 % of 40 is a diameter of 52, so a radius
  // of 26. The half diagonal is the root of 48² + 20², which is 52.
  const SpherizeSettings wipe{.depth = 60, .height = 130, .centerX = 0.25, .centerY = 0.75, .undistort = 100, .clip = clip};
  SpherizeSettings filter = wipe;
  // 260 % of 40 is a diameter of 104, the radius of 52 that the wipe should reach by itself. All
  // else, "Undistort" at 100 included, stays as in the wipe.
  filter.height = 260;
  filter.centerX = filter.centerY = 0.5;
  // `clip` also fills `changes`: only the clipped sphere is expected to differ from the source.
  return {std::string("Spherize wipe at 100 %") + (clip ? " clipped" : ""), uint32_t(SpherizeFilterNS::kFilterID), 96,
          40, [filter](filtertest::HostedFilter& h) { SetSphere(h, filter, 96, 40); },
          [wipe](BaseKeyFrame& key) { Apply(key, wipe); }, Sphere(true), clip};
}

std::vector<Use> Uses() {
  // Settings not named in the cases below keep the defaults of their structs, and both routes read
  // them from the same object.
  const std::array<double, 8> trapezoid{0.25, 0, 0.75, 0, 0, 1, 1, 1};
  const std::array<double, 8> skewed{0.125, 0.25, 0.75, 0.0625, 0.25, 0.875, 1, 0.75};
  return {
      PinUse("trapezoid", {.pins = trapezoid}),
      PinUse("skewed, perspective 0.5, undistort 25", {.pins = skewed, .perspective = 0.5, .undistort = 25}),
      PinUse("unstretch", {.pins = skewed, .unstretch = true}),
      GriddlerUse("cut tiles at 150 %, rotated", {.horizontal = 150, .vertical = 150, .rotation = 30}),
      GriddlerUse("plain at 50 % and 75 %", {.horizontal = 50, .vertical = 75, .tileSize = 20, .cut = false, .undistort = 25}),
      GriddlerUse("over the source", {.horizontal = 60, .lock = true, .rotation = -45, .composite = true}),
      SlantUse("slant 0.5", {.slant = 0.5}),
      SlantUse("slant -0.25, height 0.75, undistort 25", {.slant = -0.25, .floorY = 0.5, .height = 0.75, .undistort = 25}),
      SphereUse("bulge", {.depth = 50, .height = 75, .centerX = 0.375, .centerY = 0.5}),
      SphereUse("pinch, ellipse clipped",
                {.depth = -75, .height = 50, .width = 40, .undistort = 25, .widthFollowsHeight = false, .clip = true}),
      SphereWipeUse(false),
      SphereWipeUse(true),
  };
}

TEST_F(WipeEngineUse, EachRendererOnABareKeyFrameRendersAsThroughItsFilter) {
  // Twelve settings at two qualities, each rendered by both routes.
  for (const Use& use : Uses())
    for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI}) {
      SCOPED_TRACE(testing::Message() << use.name << " quality " << quality);
      // The layer refers to this world without copying it, so it has to live until the filter has
      // rendered.
      const PixWorld source = Checkered(use.w, use.h);
      const Rendered filtered = RenderFilter(use.filterId, LayerOf(source), [&](filtertest::HostedFilter& h) {
        h.effect.Settings().mQuality = quality;
        h.SetPopup(pixelchooser::kViewModeID, 0);
        use.filterSettings(h);
      });
      // Stops here on an error, because the pixels would then be no reference to compare with.
      ASSERT_EQ(filtered.err, 0);
      TapHost host;
      // The bare host counts quality on another scale, 2 for high and 0 for low. Both routes have
      // to run at the same quality to match.
      host.quality = quality == PF_Quality_HI ? 2 : 0;
      KeyFrame key(&host);
      // Nothing else is put on the key frame, so a renderer that starts to read a further value
      // would show up as a difference here.
      use.keyValues(key);
      PixWorld dest(int(use.w), int(use.h));
      use.render(host, key, source, dest);
      const std::vector<Pix> bare = PixelsOf(dest);
      EXPECT_TRUE(Same(filtered.pixels, bare)) << "largest difference " << Largest(filtered.pixels, bare);
      // Guards against an empty success: two routes that both hand back the source would agree
      // with each other as well.
      if (use.changes) {
        EXPECT_FALSE(Same(bare, PixelsOf(source))) << "the setting changes the picture";
      }
    }
}

}  // namespace

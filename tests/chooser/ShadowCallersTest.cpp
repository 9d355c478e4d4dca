/*
 * Drives the shadow code through its callers and compares the resulting pixels and points with
 * values worked out by hand. The first two tests draw an opaque rectangle and cast a hard-edged
 * shadow from it, one through DropShadowHelper and one through a complete DVE draw, so services,
 * parameters and compositing are covered together. The last two need no drawing: one moves points
 * with DropShadowRenderer, the other unpacks a colour. Both drawing tests install their services
 * before anything is rendered.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "chooser/DropShadowRenderer.h"
#include "chooser/MatteServices.h"
#include "image/DepthTestSupport.h"
#include "params/KeyFrame.h"
#include "params/ParamsTestHost.h"
#include "pixelops/shadow/DropShadowHelper.h"
#include "shell/FilterShellDropShadow.h"
#include "resample/ResamplingServices.h"
#include "resample/dve/DVETestSupport.h"
#include "shell/FilterShell.h"

// The shadows as their callers reach them through the installed services: the drop shadow
// helper of a filter, the layer renderer, and the drop shadow renderer's offset.
namespace {

constexpr double kFull = double(kBuildWhiteLevel);

double Alpha(const PixWorld& image, int x, int y) { return double(image.Line(y).pixels[x].alpha) / kFull; }
double Red(const PixWorld& image, int x, int y) { return double(image.Line(y).pixels[x].red) / kFull; }

// The least a concrete FilterShell can be: it has no parameters, and its render call does nothing,
// so the pixels under test come from the helper alone.
struct BareFilter : FilterShell {
  const char* GetFilterName() const override { return "bare"; }
  int GetThumbnailId() override { return 0; }
  int GetNumberOfParams() const override { return 0; }
  PF_OutFlags GetMyOutFlags() const override { return 0; }
  PF_Err About(char*) const override { return 0; }
  PF_Err InitParamObjects() override { return 0; }
  PF_Err Render(const PixWorld&, const PixWorld&) override { return 0; }
  bool NeedsTransparentDestImage() const override { return true; }
};

// Distance 5, softness 0, opacity 100, direction 90 (angle 0 at the renderer): a 5-pixel
// band of the shadow colour right of an opaque square, nothing else outside it.
TEST(ShadowCallers, DropShadowHelperCastsTheBandRightOfTheSquare) {
  InstallMatteServices();
  ParamsTestHost host;
  BareFilter shell;
  shell.SetHostPointer(&host);
  KeyFrame frame(&host);
  frame.SetParamValue(DropShadowHelper::kShadowOn, ParameterValue::FromInt(1));
  shell.SetRenderKeyFrame(&frame);
  BaseKeyFrame& values = frame;
  values.SetParamValue(DropShadowHelper::kDistance, ParameterValue::FromFloat(5));
  values.SetParamValue(DropShadowHelper::kSoftness, ParameterValue::FromFloat(0));
  values.SetParamValue(DropShadowHelper::kStrength, ParameterValue::FromFloat(100));
  values.SetParamValue(DropShadowHelper::kDirection, ParameterValue::FromFloat(90));
  // The arguments run alpha, red, green, blue, so this is opaque blue, easy to tell from the red
  // square.
  values.SetParamValue(DropShadowHelper::kColour, ParameterValue::FromColour(255, 0, 0, 255));
  FilterShellDropShadow filter(shell, &frame);
  PixWorld destination(24, 16);
  DropShadowHelper helper(&filter);
  // The order matters: initialise, draw the layer into RenderTarget(), then call
  // RenderDropShadow(), which leaves shadow and layer together in destination.
  helper.InitForDropShadow(destination);
  ASSERT_TRUE(helper.ShadowOn());
  const PixWorld& layer = *helper.RenderTarget();
  for (int y = 4; y < 12; ++y)
    for (int x = 6; x < 14; ++x) layer.Line(y).pixels[x] = MakePix<Pix>(1, 1, 0, 0);
  helper.RenderDropShadow();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) {
      const bool square = y >= 4 && y < 12 && x >= 6 && x < 14;
      // The square fills columns 6 to 13. Moved by 5, its shadow covers 11 to 18, of which only 14
      // to 18 show beyond the square.
      const bool band = y >= 4 && y < 12 && x >= 14 && x < 19;
      ASSERT_EQ(Alpha(destination, x, y), square || band ? 1.0 : 0.0) << x << "," << y;
      if (square) ASSERT_EQ(Red(destination, x, y), 1.0);
      if (band) ASSERT_EQ(double(destination.Line(y).pixels[x].blue) / kFull, 1.0) << x << "," << y;
    }
  // The frame is declared after the shell and so destroyed before it; the pointers are cleared
  // while everything is still alive.
  shell.SetRenderKeyFrame(nullptr);
  shell.SetHostPointer(nullptr);
}

// The layer renderer: the layer's alpha moved by the offset, times the opacity, in the
// shadow colour, under the layer.
TEST(ShadowCallers, LayerRendererCastsTheShadowUnderTheLayer) {
  InstallResamplingServices();
  InstallMatteServices();
  dvetest::Scene s(48, 24);
  s.SetInt(DVE::kShadowEnable, 1);
  s.SetInt(DVE::kShadowOn, 1);
  s.SetFloat(DVE::kShadowOpacity, 50);
  s.SetFloat(DVE::kShadowDistance, 12);
  s.SetFloat(DVE::kShadowDirection, 0);
  s.SetFloat(DVE::kShadowSoftness, 0);
  s.SetInt(DVE::kShadowColour, int32_t(ParameterValue::FromColour(255, 255, 0, 0).Bits()));
  // PixWorld takes width, then height. A 16 x 12 layer centred in 48 x 24 starts at column (48 -
  // 16) / 2 = 16 and row (24 - 12) / 2 = 6.
  PixWorld source(16, 12), dest(48, 24);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) source.Line(y).pixels[x] = MakePix<Pix>(1, 0, 1, 0);
  DVE dve(&s.host, s.keyFrame, s.Matrix(), dest, false);
  ASSERT_TRUE(dve.DrawDVE(source, false, kFaceFlipNone, nullptr));
  // The y component of the offset is the horizontal one, so direction 0 puts the whole distance
  // there.
  EXPECT_FLOAT_EQ(dve.ShadowOffset().y, 12.0f);
  // The layer sits at (16, 6) .. (32, 18); its shadow 12 pixels to the right.
  const double half = BuildTraits::kIsInteger ? std::floor(kFull * 128 / 256) / kFull : 0.5;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 48; ++x) {
      const bool layer = y >= 6 && y < 18 && x >= 16 && x < 32;
      // Columns 28 to 31 lie under the layer and are claimed by the branch for the layer, which
      // leaves 32 to 43 as visible shadow.
      const bool shadow = y >= 6 && y < 18 && x >= 28 && x < 44;
      if (layer) {
        ASSERT_EQ(Alpha(dest, x, y), 1.0) << x << "," << y;
        ASSERT_EQ(double(dest.Line(y).pixels[x].green) / kFull, 1.0) << x << "," << y;
      } else if (shadow) {
        ASSERT_NEAR(Alpha(dest, x, y), half, 1e-6) << x << "," << y;
        // Red stays at full while alpha is half: the colour is stored without being multiplied by
        // alpha.
        ASSERT_EQ(Red(dest, x, y), 1.0) << x << "," << y;
      } else {
        ASSERT_EQ(Alpha(dest, x, y), 0.0) << x << "," << y;
      }
    }
}

// A scripted host whose answer about field rendering can be switched for each run.
class FieldHost : public ScriptedHost {
 public:
  bool fields = false;
  bool GetFieldRendering() override { return fields; }
};

// Angle 0 moves right by distance x scale; 90 moves down, half as far for fields.
TEST(ShadowCallers, DropShadowRendererShiftsByDistanceAndAngle) {
  for (bool fields : {false, true}) {
    FieldHost host;
    host.fields = fields;
    TestKeyFrame frame;
    frame.SetParamValue(DVE::kShadowDistance, ParameterValue::FromFloat(10));
    PixWorld dest(8, 8);
    Matrix4 matrix(&host);
    frame.SetParamValue(DVE::kShadowDirection, ParameterValue::FromFloat(0));
    // Distance 10 at scale 2 gives a shift of 20, all of it in y: 1 becomes 21 and 4 becomes 24.
    // Field rendering must not change this horizontal shift.
    DropShadowRenderer right(&host, frame, matrix, dest, 1.0f, nullptr, 2.0f, 5, 1.0f);
    Vector2 points[2] = {{1, 1}, {3, 4}};
    right.ShiftShadow(points, 2);
    EXPECT_FLOAT_EQ(points[0].y, 21.0f);
    EXPECT_FLOAT_EQ(points[0].x, 1.0f);
    EXPECT_FLOAT_EQ(points[1].y, 24.0f);
    // A second renderer is built after the direction changes, so the result does not depend on
    // when a renderer reads its key frame.
    frame.SetParamValue(DVE::kShadowDirection, ParameterValue::FromFloat(90));
    DropShadowRenderer down(&host, frame, matrix, dest, 1.0f, nullptr, 2.0f, 5, 1.0f);
    Vector2 point{0, 0};
    down.ShiftShadow(&point, 1);
    // Fields hold half the lines, so 20 pixels down become 10. The comparison has a tolerance
    // because the sine and cosine of 90 degrees are not exact in floating point.
    EXPECT_NEAR(point.x, fields ? 10.0f : 20.0f, 1e-5);
    EXPECT_NEAR(point.y, 0.0f, 1e-5);
    down.ShiftShadow(&point, 0);  // nothing for no points
    EXPECT_NEAR(point.x, fields ? 10.0f : 20.0f, 1e-5);
  }
}

// The three colour values differ, so swapped channels would show: 51, 102 and 204 over 255 are
// 0.2, 0.4 and 0.8.
TEST(ShadowCallers, PackedColourIsAlphaRedGreenBlueFromTheLowestByte) {
  const PixFloat c = UnpackShadowColour(ParameterValue::FromColour(255, 51, 102, 204).Bits());
  EXPECT_NEAR(c.alpha, 1.0f, 1e-6);
  EXPECT_NEAR(c.red, 0.2f, 1e-6);
  EXPECT_NEAR(c.green, 0.4f, 1e-6);
  EXPECT_NEAR(c.blue, 0.8f, 1e-6);
}

}  // namespace

/*
 * Clears a small target, or changes GL state, on the worker, then reads pixels, depth and GL state
 * back to check the clears and the default state. The clear tests look for two things: the right
 * pixels changed, and the settings a clear has to touch are afterwards as they were before.
 * ExpectPixels judges the whole target at once, while ClearSettings takes a snapshot to compare.
 * The default-state tests need no target: they move state away from its default, call the function
 * and query GL.
 */
#include <gtest/gtest.h>

#include "gl/GLDrawTarget.h"
#include "gl/GLWorkerSupport.h"
#include "gl/draw/Clears.h"
#include "gl/draw/DefaultState.h"
#include "gl/state/Scopes.h"

using namespace OGL_KRV6_AE;

namespace {
// ExpectPixels walks kSize rows and columns of what Read returns, so a target given to it must be
// kSize on both sides.
constexpr int kSize = 16;
using Pixel = std::array<float, 4>;

// Every pixel against what it should hold inside and outside the region.
void ExpectPixels(const gltest::DrawTarget& target, const Region& region, const Pixel& inside, const Pixel& outside,
                  const char* what) {
  const auto pixels = target.Read();
  // Mismatches are counted and judged once, so a wrong clear gives one labelled failure instead of
  // up to 256.
  int wrong = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // The region is half open: Region(3, 4, 5, 6) holds x 3 to 7 and y 4 to 9. An invalid region
      // holds no pixel, so the whole target must then equal outside.
      const bool in = region.valid && x >= region.x && x < region.x + int(region.width) && y >= region.y &&
                      y < region.y + int(region.height);
      // The comparison is exact, so expected colours must be ones the target stores without
      // rounding, such as 0, 0.5 and 1.
      if (pixels[y * kSize + x] != (in ? inside : outside)) ++wrong;
    }
  EXPECT_EQ(wrong, 0) << what;
}

// The clear settings and enables that must not outlive a clear.
std::array<float, 8> ClearSettings() {
  std::array<float, 8> s{};
  glGetFloatv(GL_COLOR_CLEAR_VALUE, s.data());
  // Slots 0 to 3 hold the clear colour, so the clear depth goes into slot 4.
  glGetFloatv(GL_DEPTH_CLEAR_VALUE, &s[4]);
  s[5] = glIsEnabled(GL_SCISSOR_TEST);
  s[6] = glIsEnabled(GL_DEPTH_TEST);
  GLint mask[4];
  glGetIntegerv(GL_COLOR_WRITEMASK, mask);
  // Packs the four write masks into one number, one bit per channel: all on gives 1 + 2 + 4 + 8 =
  // 15.
  s[7] = float(mask[0] + 2 * mask[1] + 4 * mask[2] + 8 * mask[3]);
  return s;
}
}  // namespace

TEST(GLClears, ColourClearsWholeAndInsideTheRegion) {
  gltest::RunOnWorker([] {
    gltest::DrawTarget target(kSize, kSize, false);
    const auto before = ClearSettings();
    const Pixel grey{0.5f, 0.5f, 0.5f, 0.5f}, red{1, 0, 0, 1}, none{0, 0, 0, 0};
    ClearColorBuffer(Color(0.5f, 0.5f, 0.5f, 0.5f));
    ExpectPixels(target, Region(kSize, kSize), grey, grey, "whole");
    ClearColorBuffer(Region(3, 4, 5, 6), Color::Red);
    ExpectPixels(target, Region(3, 4, 5, 6), red, grey, "region");
    // Covers x and y 1 to 2, so (1, 1) gets depth 0.5 while (3, 3), one step past the corner,
    // keeps 1.0.
    ClearAllBuffers(Region(1, 1, 2, 2), Color::Transparent, 0.5f);
    EXPECT_NEAR(target.Depth(1, 1), 0.5f, 1e-6);
    EXPECT_NEAR(target.Depth(3, 3), 1.0f, 1e-6);
    ClearAlphaBuffer(0.25f);
    const auto pixels = target.Read();
    EXPECT_EQ(pixels[0], (Pixel{0.5f, 0.5f, 0.5f, 0.25f}));           // outside both regions
    EXPECT_EQ(pixels[1 * kSize + 1], (Pixel{0, 0, 0, 0.25f}));       // transparent before
    EXPECT_EQ(pixels[5 * kSize + 4], (Pixel{1, 0, 0, 0.25f}));       // red before
    ClearAllBuffers(Color::Transparent, 1.0f);
    // Inside and outside are the same colour here, so the region passed makes no difference.
    ExpectPixels(target, Region(), none, none, "all");
    // The rectangle itself lies within the target and just the flag is off; red pixels or depth 0
    // would show that the flag was ignored.
    Region invalid(2, 2, 4, 4);
    invalid.valid = false;
    ClearColorBuffer(invalid, Color::Red);
    ClearAllBuffers(invalid, Color::Red, 0.0f);
    ClearDepthBuffer(invalid, 0.0f);
    ExpectPixels(target, Region(), none, none, "invalid region");
    EXPECT_NEAR(target.Depth(3, 3), 1.0f, 1e-6);
    EXPECT_EQ(ClearSettings(), before);
  });
}

TEST(GLClears, DepthClearsWithTheTestOff) {
  gltest::RunOnWorker([] {
    gltest::DrawTarget target(kSize, kSize, false);
    glDepthMask(GL_FALSE);  // the clear turns depth writes on for itself
    ClearDepthBuffer(0.25f);
    EXPECT_NEAR(target.Depth(0, 0), 0.25f, 1e-6);
    ClearDepthBuffer(Region(0, 0, 1, 1), 0.75f);
    EXPECT_NEAR(target.Depth(0, 0), 0.75f, 1e-6);
    EXPECT_NEAR(target.Depth(1, 0), 0.25f, 1e-6);
    // Starts as the opposite of the expected value, so the query itself has to deliver GL_FALSE.
    GLboolean mask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask, GL_FALSE);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    GLfloat clearDepth = 0;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth);
    // 1.0 is GL's initial clear depth: neither 0.25 nor 0.75 may be left behind.
    EXPECT_EQ(clearDepth, 1.0f);
  });
}

TEST(GLDefaultState, RasterProjectionAndPointScaling) {
  gltest::RunOnWorker([] {
    // Starts in another matrix mode, so the switch to GL_MODELVIEW has to come from
    // RasterProjection.
    glMatrixMode(GL_TEXTURE);
    RasterProjection(200, 100);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    GLdouble p[16];
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    // The matrix is column-major: x = 0 maps to -1 and x = 200 to 200 * 0.01 - 1 = 1, so one unit
    // is one pixel.
    EXPECT_NEAR(p[0], 2.0 / 200, 1e-7);
    EXPECT_NEAR(p[5], 2.0 / 100, 1e-7);
    EXPECT_NEAR(p[12], -1.0, 1e-7);
    EXPECT_NEAR(p[10], -1.0, 1e-7);

    GLfloat range[2] = {0, 0};
    glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, range);
    EXPECT_GT(range[1], 64.0f);  // llvmpipe's maximum is above the toolkit's cap
    EXPECT_TRUE(EnableDistPointScaling(10.0f));
    GLfloat size = 0, minimum = 0, maximum = 0, fade = 0, attenuation[3] = {};
    glGetFloatv(GL_POINT_SIZE, &size);
    glGetFloatv(GL_POINT_SIZE_MIN, &minimum);
    glGetFloatv(GL_POINT_SIZE_MAX, &maximum);
    glGetFloatv(GL_POINT_FADE_THRESHOLD_SIZE, &fade);
    glGetFloatv(GL_POINT_DISTANCE_ATTENUATION, attenuation);
    EXPECT_EQ(size, 64.0f);
    EXPECT_EQ(minimum, 1.0f);
    EXPECT_EQ(maximum, 64.0f);
    EXPECT_EQ(fade, 60.0f);
    EXPECT_EQ(attenuation[0], 1.0f);
    // The linear term is 0.1 over the argument: 0.1 / 10 = 0.01 here, and 0.1 / 4 = 0.025 after
    // RescaleDistPoint(4).
    EXPECT_FLOAT_EQ(attenuation[1], 0.01f);
    EXPECT_FLOAT_EQ(attenuation[2], 1e-13f);
    EXPECT_TRUE(RescaleDistPoint(4.0f));
    glGetFloatv(GL_POINT_DISTANCE_ATTENUATION, attenuation);
    EXPECT_FLOAT_EQ(attenuation[1], 0.025f);
  });
}

TEST(GLDefaultState, SetDefaultResetsTheState) {
  gltest::RunOnWorker([] {
    // The settings from here to SetDefault are moved off the values checked afterwards, so one
    // that the reset skips shows up.
    glEnable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glBlendEquation(GL_MAX);
    glClearColor(1, 1, 1, 1);
    glColorMask(0, 0, 0, 0);
    glEnable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnable(GL_DITHER);
    glDisable(GL_NORMALIZE);
    glFrontFace(GL_CW);
    glMatrixMode(GL_PROJECTION);
    glScalef(3, 3, 3);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(1, 2, 3);
    glMatrixMode(GL_TEXTURE);
    glScalef(2, 2, 2);
    SetDefault();
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint value = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &value);
    EXPECT_EQ(value, GL_SRC_ALPHA);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &value);
    EXPECT_EQ(value, GL_ONE_MINUS_SRC_ALPHA);
    glGetIntegerv(GL_BLEND_EQUATION, &value);
    EXPECT_EQ(value, GL_FUNC_ADD);
    GLfloat c[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, c);
    EXPECT_EQ(c[3], 0.0f);
    glGetFloatv(GL_CURRENT_COLOR, c);
    EXPECT_EQ(c[0], 1.0f);
    // The toolkit's own record of the current colour has to agree with GL's after the reset.
    EXPECT_EQ(Color::sCurrentColor.a, 1.0f);
    GLint mask[4];
    glGetIntegerv(GL_COLOR_WRITEMASK, mask);
    EXPECT_EQ(mask[3], 1);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_DITHER));
    EXPECT_TRUE(glIsEnabled(GL_NORMALIZE));
    glGetIntegerv(GL_FRONT_FACE, &value);
    EXPECT_EQ(value, GL_CCW);
    glGetIntegerv(GL_MATRIX_MODE, &value);
    EXPECT_EQ(value, GL_MODELVIEW);
    for (GLenum which : {GL_PROJECTION_MATRIX, GL_MODELVIEW_MATRIX, GL_TEXTURE_MATRIX}) {
      GLdouble m[16];
      glGetDoublev(which, m);
      // Indices 0, 5, 10 and 15 are the diagonal of a 4 x 4 matrix, so this tests for the
      // identity.
      for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], i % 5 == 0 ? 1.0 : 0.0) << which << " " << i;
    }
  });
}

// Checks how AntiAliasBuffer cuts an image into tiles, has each one drawn enlarged and averages it
// back down into the image. The tests run on the GL worker and loop on Next, which prepares a tile
// for drawing and stores the drawn one in the image when called again. Pixels are therefore
// checked once Next has returned false. The level given at construction fixes the target sizes,
// while the scaler can change later. The define has to come before the GL headers, which declare
// the extension functions only when it is set.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gl/GLPixelImage.h"
#include "gl/GLTestImage.h"
#include "gl/GLWorkerSupport.h"
#include "gl/draw/AntiAliasBuffer.h"
#include "gl/draw/Formats.h"
#include "gl/texture/RenderedTexture.h"

using namespace OGL_KRV6_AE;

namespace {

constexpr long kRGBA = PixelFormatCode("RGBA");

// A float RGBA image, rows bottom-up.
gltest::PixelImage FloatImage(long width, long height) { return gltest::PixelImage(width, height, 128, kRGBA, 1, true); }

// Float read-backs may pass through half floats.
double Tolerance(double expected) { return std::fabs(expected) / 1024 + 1.0 / 16384; }

// Zeroes the bound target and switches off blending and texturing, so that a shape drawn next
// writes exactly 1 to all four channels and the read-back can be compared with plain coverage.
void ClearTarget() {
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_RECTANGLE_ARB);
  glColor4f(1, 1, 1, 1);
}

}  // namespace

// The tile is 2048 x 1080 divided by the scaler and rounded down, and the supersample target is
// the tile times the scaler. Level 2 gives 2048 / 3 = 682 and then 682 × 3 = 2046. Levels outside
// 0 to 5 act like level 0, with scaler 1 and no supersample target.
TEST(GLAntiAliasBuffer, LevelsGiveTheTileAndSupersampleSizes) {
  gltest::RunOnWorker([] {
    struct Case {
      int level;
      float scaler;
      int tileWidth, tileHeight, superWidth, superHeight;
    };
    const Case cases[] = {
        {0, 1, 2048, 1080, 0, 0},       {1, 2, 1024, 540, 2048, 1080}, {2, 3, 682, 360, 2046, 1080},
        {3, 4, 512, 270, 2048, 1080},   {4, 6, 341, 180, 2046, 1080},  {5, 8, 256, 135, 2048, 1080},
        {9, 1, 2048, 1080, 0, 0},       {-1, 1, 2048, 1080, 0, 0},
    };
    for (const Case& c : cases) {
      gltest::TestImage image(5000, 2500, 32);  // only described: nothing is drawn
      AntiAliasBuffer buffer(&image, c.level);
      EXPECT_EQ(buffer.GetAntialiasScaler(), c.scaler) << c.level;
      ASSERT_NE(buffer.Target(), nullptr) << c.level;
      EXPECT_EQ(buffer.Target()->Width(), c.tileWidth) << c.level;
      EXPECT_EQ(buffer.Target()->Height(), c.tileHeight) << c.level;
      ASSERT_FALSE(buffer.PendingTiles().empty());
      // The image exceeds the largest tile in both directions, so the first tile is a full one at
      // each level.
      EXPECT_EQ(buffer.PendingTiles().front(), Region(std::uint32_t(c.tileWidth), std::uint32_t(c.tileHeight)));
      // Rounded up, so that a partly filled last column or row counts: level 2 needs 8 columns and
      // 7 rows, 56 tiles.
      const std::size_t columns = (5000 + c.tileWidth - 1) / c.tileWidth, rows = (2500 + c.tileHeight - 1) / c.tileHeight;
      EXPECT_EQ(buffer.PendingTiles().size(), columns * rows) << c.level;
      if (c.superWidth == 0) {
        EXPECT_EQ(buffer.SupersampleTarget(), nullptr) << c.level;
      } else {
        ASSERT_NE(buffer.SupersampleTarget(), nullptr) << c.level;
        EXPECT_EQ(buffer.SupersampleTarget()->Width(), c.superWidth) << c.level;
        EXPECT_EQ(buffer.SupersampleTarget()->Height(), c.superHeight) << c.level;
      }
    }
  });
}

TEST(GLAntiAliasBuffer, InvalidImagesAndGreyImages) {
  gltest::RunOnWorker([] {
    // Without an image neither target exists, and Select, Deselect and Next must report false, so
    // a loop on Next ends at once.
    AntiAliasBuffer none(nullptr, 2);
    EXPECT_EQ(none.Target(), nullptr);
    EXPECT_EQ(none.SupersampleTarget(), nullptr);
    EXPECT_FALSE(none.Select());
    EXPECT_FALSE(none.Deselect());
    EXPECT_FALSE(none.Next());
    gltest::PixelImage out = FloatImage(10, 10);
    none.Read(&out);  // reads nothing
    // A luminance or alpha image gets RGBA targets.
    for (const long space : {long(GL_LUMINANCE), long(GL_ALPHA)}) {
      gltest::PixelImage grey(64, 32, 32, space, 1, true);
      AntiAliasBuffer buffer(&grey, 2);
      ASSERT_NE(buffer.Target(), nullptr);
      ASSERT_NE(buffer.SupersampleTarget(), nullptr);
      EXPECT_EQ(buffer.Target()->Format(), unsigned(GL_RGBA));
      EXPECT_EQ(buffer.SupersampleTarget()->Format(), unsigned(GL_RGBA));
    }
  });
}

TEST(GLAntiAliasBuffer, ReadingBackAveragesEachBlockOfTheSupersampleTarget) {
  gltest::RunOnWorker([] {
    for (int level = 1; level <= 5; ++level) {
      gltest::PixelImage out = FloatImage(300, 150);  // more than one tile from level 2 up
      AntiAliasBuffer buffer(&out, level);
      // The scalers at levels 1 to 5 are whole numbers (2, 3, 4, 6, 8), so the cast loses nothing.
      const int s = int(buffer.GetAntialiasScaler());
      int tiles = 0;
      while (buffer.Next()) {
        ++tiles;
        const Region tile = buffer.GetCurrentTile();
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        // The viewport covers the tile as cut to the image, not the whole target: 300 x 150 at
        // level 2 gives 900 x 450.
        EXPECT_EQ(viewport[2], int(tile.width) * s);
        EXPECT_EQ(viewport[3], int(tile.height) * s);
        ClearTarget();
        // One white texel in the lower left corner of every s x s block.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Replaces the tile's own projection with one unit per supersample texel, so that the
        // rectangles below fall on exact texels.
        glOrtho(0, viewport[2], 0, viewport[3], -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        for (int y = 0; y < viewport[3]; y += s)
          for (int x = 0; x < viewport[2]; x += s) glRectf(float(x), float(y), float(x) + 1, float(y) + 1);
      }
      EXPECT_GT(tiles, 0);
      // One white texel among s × s: level 3 expects 1/16. A read-back that skipped part of a
      // block or weighted its texels unevenly would give another value.
      const double expected = 1.0 / (s * s);
      for (long y = 0; y < out.mHeight; ++y)
        for (long x = 0; x < out.mWidth; ++x)
          for (int c = 0; c < 4; ++c)
            ASSERT_NEAR(out.At<float>(x, y, c), expected, Tolerance(expected))
                << "level " << level << " at " << x << "," << y << " c" << c;
    }
  });
}

TEST(GLAntiAliasBuffer, AnEdgeReadsBackItsPixelCoverage) {
  gltest::RunOnWorker([] {
    constexpr long kWidth = 700, kHeight = 90;  // two tiles across at level 2
    gltest::PixelImage out = FloatImage(kWidth, kHeight);
    AntiAliasBuffer buffer(&out, 2);
    // Inside: x < 600.3 + 0.37 y, drawn in image coordinates.
    auto edge = [](double y) { return 600.3 + 0.37 * y; };
    // No matrix is set here, because the projection in force after Next already maps image
    // coordinates to the tile.
    while (buffer.Next()) {
      ClearTarget();
      glBegin(GL_QUADS);
      // The quad reaches 10 pixels past the image on the left, top and bottom, so only its slanted
      // side cuts through pixels.
      glVertex2d(-10, -10);
      glVertex2d(edge(-10), -10);
      glVertex2d(edge(kHeight + 10), kHeight + 10);
      glVertex2d(-10, kHeight + 10);
      glEnd();
    }
    int partial = 0;
    for (long y = 0; y < kHeight; ++y) {
      for (long x = 0; x < kWidth; ++x) {
        // The nine sample points of the pixel, and its area by fine integration.
        int samples = 0;
        for (int j = 0; j < 3; ++j)
          for (int i = 0; i < 3; ++i) samples += x + (i + 0.5) / 3 < edge(y + (j + 0.5) / 3) ? 1 : 0;
        double area = 0;
        for (int j = 0; j < 200; ++j) {
          const double cut = edge(y + (j + 0.5) / 200) - double(x);
          // The covered width of each of 200 thin rows, clamped to the pixel, adds up to its
          // covered area.
          area += std::min(1.0, std::max(0.0, cut)) / 200;
        }
        const float got = out.At<float>(x, y, 0);
        // Nine weighted adds into a half-float tile target: a rounding each.
        ASSERT_NEAR(got, samples / 9.0, 9 * Tolerance(samples / 9.0) / 2) << x << "," << y;
        // Nine samples can stand for the area only in steps of a ninth, hence the wide margin
        // against the exact coverage.
        ASSERT_NEAR(got, area, 1.0 / 9 + 1e-6) << x << "," << y;
        ASSERT_NEAR(out.At<float>(x, y, 3), got, Tolerance(got));
        if (samples > 0 && samples < 9) ++partial;
      }
    }
    // Without enough partly covered pixels the comparisons above would hold even if nothing were
    // averaged.
    EXPECT_GT(partial, int(kHeight) / 2);
  });
}

TEST(GLAntiAliasBuffer, AcquireRenderHandsOverTheSupersampleTarget) {
  gltest::RunOnWorker([] {
    gltest::PixelImage out = FloatImage(100, 50);
    AntiAliasBuffer buffer(&out, 2);
    ASSERT_TRUE(buffer.Next());
    RenderedTexture* previous = buffer.SupersampleTarget();
    RenderedTexture* tile = buffer.Target();
    // The texture drawn so far goes to the caller, and a new one of the same size takes its place,
    // already bound, so drawing can go on. The tile target stays the same object.
    RenderedTexture* handed = buffer.AcquireRender();
    EXPECT_EQ(handed, previous);
    ASSERT_NE(buffer.SupersampleTarget(), nullptr);
    EXPECT_NE(buffer.SupersampleTarget(), previous);
    EXPECT_EQ(buffer.Target(), tile);
    EXPECT_EQ(buffer.SupersampleTarget()->Width(), 2046);
    EXPECT_EQ(buffer.SupersampleTarget()->Height(), 1080);
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
    EXPECT_NE(bound, 0);
    EXPECT_EQ(unsigned(bound), buffer.SupersampleTarget()->FramebufferName());
    // The caller owns what it was handed; the remaining steps use the replacement.
    delete handed;
    while (buffer.Next()) {
    }
    EXPECT_EQ(buffer.SupersampleTarget(), nullptr);  // finalized after the last tile
    EXPECT_EQ(buffer.Target(), nullptr);
  });
}

TEST(GLAntiAliasBuffer, ChangingTheLevelChangesOnlyTheScaler) {
  gltest::RunOnWorker([] {
    // Without a supersample target a higher scaler draws at the tile size.
    gltest::PixelImage out = FloatImage(60, 40);
    AntiAliasBuffer plain(&out, 0);
    // The targets were made for level 0 and stay so. The scaler reads 4, but with no supersample
    // target the viewport remains 60 x 40 instead of 240 x 160.
    plain.SetAntialiasLevel(3);
    EXPECT_EQ(plain.GetAntialiasScaler(), 4.0f);
    EXPECT_EQ(plain.SupersampleTarget(), nullptr);
    ASSERT_TRUE(plain.Next());
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 60);
    EXPECT_EQ(viewport[3], 40);
    ClearTarget();
    glRectf(0, 0, 30, 40);
    // This call stores the drawn tile before it reports the end, so the pixels are valid only
    // after it.
    EXPECT_FALSE(plain.Next());
    EXPECT_FLOAT_EQ(out.At<float>(29, 5, 0), 1.0f);
    EXPECT_FLOAT_EQ(out.At<float>(30, 5, 0), 0.0f);
    // Scaler 1 uses the tile target although a supersample target exists.
    gltest::PixelImage second = FloatImage(60, 40);
    AntiAliasBuffer super(&second, 1);
    super.SetAntialiasLevel(0);
    ASSERT_NE(super.SupersampleTarget(), nullptr);
    ASSERT_TRUE(super.Next());
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
    EXPECT_EQ(unsigned(bound), super.Target()->FramebufferName());
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 60);
    ClearTarget();
    // The edge at 30.4 misses the centre of pixel 30 at 30.5, which therefore stays 0. Averaging 2
    // x 2 samples would have left 0.5 there.
    glRectf(0, 0, 30.4f, 40);
    EXPECT_FALSE(super.Next());
    EXPECT_FLOAT_EQ(second.At<float>(29, 5, 0), 1.0f);
    EXPECT_FLOAT_EQ(second.At<float>(30, 5, 0), 0.0f);  // no box filter
  });
}

TEST(GLAntiAliasBuffer, ASupersampledReadLeavesTheScissorAsItFoundIt) {
  gltest::RunOnWorker([] {
    // 300 x 150 at level 2: tiles of 682 x 360 cut to the image, whose read-back is scissored.
    gltest::PixelImage out = FloatImage(300, 150);
    AntiAliasBuffer buffer(&out, 2);
    ASSERT_TRUE(buffer.Next());
    ClearTarget();
    glRectf(0, 0, 300, 150);
    for (const bool enabled : {false, true}) {
      if (enabled)
        glEnable(GL_SCISSOR_TEST);
      else
        glDisable(GL_SCISSOR_TEST);
      // A box unlike the tile or the image, so a read-back that left its own box behind would show
      // up below.
      glScissor(3, 4, 50, 60);
      buffer.Read(&out);
      EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), enabled ? GL_TRUE : GL_FALSE);
      GLint box[4];
      glGetIntegerv(GL_SCISSOR_BOX, box);
      EXPECT_EQ(box[0], 3);
      EXPECT_EQ(box[1], 4);
      EXPECT_EQ(box[2], 50);
      EXPECT_EQ(box[3], 60);
    }
    // The scissor test is still on with its small box during this last read, and pixel (299, 149)
    // lies outside that box yet must come back full.
    EXPECT_FALSE(buffer.Next());
    // Nine weighted adds into a half-float tile target: a rounding each.
    EXPECT_NEAR(out.At<float>(299, 149, 0), 1.0f, 9 * Tolerance(1.0) / 2);
  });
}

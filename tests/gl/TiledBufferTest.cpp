// Checks that an image can be rendered in tiles through a GL target of limited size and put
// together again. A TiledBuffer is built on an image, may be rewound to another tile size, and is
// then driven by a loop on Next: each pass draws one tile, and the loop has to run until Next
// returns false before the image is compared. Projections and Write calls belong inside that loop,
// after Next. The GL tests run on the worker thread, since a buffer made elsewhere has no target.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "gl/GLPixelImage.h"
#include "gl/GLTestImage.h"
#include "gl/GLWorkerSupport.h"
#include "gl/draw/Formats.h"
#include "gl/draw/Primitives.h"
#include "gl/draw/TiledBuffer.h"
#include "gl/shader/Conversion.h"
#include "gl/texture/RenderedTexture.h"
#include "gl/texture/TextureBuffer.h"

using namespace OGL_KRV6_AE;

namespace {

constexpr long kRGBA = PixelFormatCode("RGBA");

std::vector<Region> Tiles(const TiledBuffer& buffer) { return {buffer.PendingTiles().begin(), buffer.PendingTiles().end()}; }

// Runs the buffer's loop, writing the source at (0, 0) into every tile.
void CopyThrough(TiledBuffer& tiles, const XIImage& source) {
  while (tiles.Next()) tiles.Write(&source, 0, 0);
}

}  // namespace

TEST(GLTiledBuffer, TilesGoRowByRowFromTheBottomCutToTheImage) {
  gltest::RunOnWorker([] {
    gltest::TestImage image(5000, 2500, 32);  // only described: nothing is drawn
    // Default tiles are at most 2048 x 1080, so 5000 is cut into 2048 + 2048 + 904 and 2500 into
    // 1080 + 1080 + 340: three columns by three rows.
    TiledBuffer tiles(&image);
    ASSERT_NE(tiles.Target(), nullptr);
    const std::vector<Region> got = Tiles(tiles);
    ASSERT_EQ(got.size(), 9u);
    const std::int32_t xs[3] = {0, 2048, 4096};
    const std::uint32_t ws[3] = {2048, 2048, 904};
    const std::int32_t ys[3] = {0, 1080, 2160};
    const std::uint32_t hs[3] = {1080, 1080, 340};
    for (int i = 0; i < 9; ++i) {
      EXPECT_EQ(got[i], Region(xs[i % 3], ys[i / 3], ws[i % 3], hs[i / 3])) << i;
    }
    gltest::TestImage one(100, 100, 32);
    TiledBuffer single(&one);
    EXPECT_EQ(Tiles(single), std::vector<Region>{Region(100, 100)});
    // The largest valid image is cut into 8 x 16 tiles through one 2048 x 1080 target.
    gltest::TestImage largest(16383, 16383, 32);
    TiledBuffer many(&largest);
    EXPECT_EQ(many.PendingTiles().size(), 128u);
    EXPECT_EQ(many.Target()->ActualWidth(), 2048);
    EXPECT_EQ(many.Target()->ActualHeight(), 1080);
    // Seven full columns end at 14336 and fifteen full rows at 16200, which leaves 16383 - 14336 =
    // 2047 and 16383 - 16200 = 183 for the corner tile.
    EXPECT_EQ(Tiles(many).back(), Region(14336, 16200, 2047, 183));
    // An image of no height gives no tiles.
    gltest::TestImage flat(100, 0, 32);
    TiledBuffer none(&flat);
    // A known projection is loaded first, so that a matrix put back by Next would show up below.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    EXPECT_FALSE(none.Next());
    // No snapshot was taken, so none is put back: the projection stays the identity.
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    EXPECT_EQ(projection[0], 1.0);
    EXPECT_EQ(projection[15], 1.0);
  });
}

TEST(GLTiledBuffer, OffTheWorkerItOnlyClearsItsImage) {
  gltest::PixelImage image(20, 10, 32, 32, 255, true);
  // The non-zero fill proves that the zeros checked at the end were written by the buffer, not
  // left from the image's creation.
  for (auto& byte : image.mPixels) byte = 0xAB;
  TiledBuffer tiles(&image);
  EXPECT_EQ(tiles.Target(), nullptr);
  EXPECT_FALSE(tiles.Select());
  EXPECT_FALSE(tiles.Next());
  for (long y = 0; y < 10; ++y)
    for (long x = 0; x < 20; ++x)
      for (int c = 0; c < 4; ++c) ASSERT_EQ(image.At<std::uint8_t>(x, y, c), 0);
}

TEST(GLTiledBuffer, WritingEveryTileReproducesTheSource) {
  std::mt19937 random(11);
  gltest::RunOnWorker([&] {
    for (const long depth : {128L, 32L}) {
      gltest::PixelImage source(250, 130, depth, depth == 32 ? 32 : kRGBA, depth == 32 ? 255 : 1, true);
      for (long y = 0; y < 130; ++y)
        for (long x = 0; x < 250; ++x)
          for (int c = 0; c < 4; ++c) {
            if (depth == 32)
              source.At<std::uint8_t>(x, y, c) = std::uint8_t(c == 0 ? 255 : random() % 256);
            else
              source.At<float>(x, y, c) = c == 3 ? 1.0f : float(random() % 10001) / 10000;
          }
      gltest::PixelImage out(250, 130, depth, source.mColorSpace, source.mWhite, true);
      TiledBuffer tiles(&out);
      // 250 is cut into 100 + 100 + 50 and 130 into 60 + 60 + 10, so partial tiles at the right
      // and top edges are covered too.
      ASSERT_TRUE(tiles.Rewind(100, 60));  // 3 x 3 tiles, the last ones cut
      EXPECT_EQ(tiles.PendingTiles().size(), 9u);
      EXPECT_FALSE(tiles.Select());
      // The call to Next that returns false is needed as well: it ends the last tile, after which
      // the target is gone.
      CopyThrough(tiles, source);
      EXPECT_EQ(tiles.Target(), nullptr);  // deleted after the last tile
      for (long y = 0; y < 130; ++y)
        for (long x = 0; x < 250; ++x)
          for (int c = 0; c < 4; ++c) {
            if (depth == 32) {
              ASSERT_EQ(out.At<std::uint8_t>(x, y, c), source.At<std::uint8_t>(x, y, c)) << x << "," << y;
            } else {
              // Two half-float roundings, and llvmpipe's 8-bit filter weights, which may mix in
              // 1/256 of a neighbour on each axis when the sample is a hair off the texel centre.
              const float a = source.At<float>(x, y, c), b = out.At<float>(x, y, c);
              float neighbours = 0;
              for (long dy = -1; dy <= 1; ++dy)
                for (long dx = -1; dx <= 1; ++dx) {
                  const long nx = std::clamp(x + dx, 0L, 249L), ny = std::clamp(y + dy, 0L, 129L);
                  neighbours = std::max(neighbours, std::fabs(source.At<float>(nx, ny, c) - a));
                }
              // The neighbour term is 2/256, one 1/256 for each axis. For a = 0.5 among equal
              // neighbours the limit is 0.5 / 1024 + 1 / 16384, about 0.00055; a neighbour 0.64
              // away adds 0.005.
              ASSERT_NEAR(b, a, std::fabs(a) / 1024 + 1.0 / 16384 + neighbours / 128) << x << "," << y << " c" << c;
            }
          }
      // After the last Next, Write and Orthogonal do nothing.
      GLdouble before[16], after[16];
      glGetDoublev(GL_PROJECTION_MATRIX, before);
      tiles.Orthogonal(-1, 1);
      tiles.Write(&source, 0, 0);
      glGetDoublev(GL_PROJECTION_MATRIX, after);
      for (int i = 0; i < 16; ++i) ASSERT_EQ(before[i], after[i]);
    }
  });
}

TEST(GLTiledBuffer, WriteFitStretchesTheImageOverTheWholeBuffer) {
  gltest::RunOnWorker([] {
    gltest::PixelImage small(50, 50, 32, 32, 255, true);
    for (long y = 0; y < 50; ++y)
      for (long x = 0; x < 50; ++x) {
        small.At<std::uint8_t>(x, y, 0) = 255;
        small.At<std::uint8_t>(x, y, 1) = 200;
      }
    gltest::PixelImage out(100, 100, 32, 32, 255, true);
    TiledBuffer tiles(&out);
    while (tiles.Next()) tiles.WriteFit(&small);
    for (long y = 0; y < 100; ++y)
      for (long x = 0; x < 100; ++x) {
        ASSERT_EQ(out.At<std::uint8_t>(x, y, 0), 255) << x << "," << y;
        ASSERT_NEAR(out.At<std::uint8_t>(x, y, 1), 200, 1) << x << "," << y;
      }
  });
}

TEST(GLTiledBuffer, PerspectiveTilesMatchTheOneTileRender) {
  gltest::RunOnWorker([] {
    // Renders the same triangle with a chosen tile size and returns the finished pixels. 2048 x
    // 1080 covers the 200 x 120 image in one tile; 64 x 48 needs four columns (64, 64, 64, 8) and
    // three rows (48, 48, 24).
    auto render = [](int tileWidth, int tileHeight) {
      gltest::PixelImage out(200, 120, 32, 32, 255, true);
      TiledBuffer tiles(&out);
      tiles.Rewind(tileWidth, tileHeight);
      while (tiles.Next()) {
        // The projection is set again for each tile, because it has to map the shared frustum onto
        // the part of the image that the current tile shows.
        tiles.RS3dPerspective(-1, 1, -1, 1, 1, 10);
        // The tile shows whatever the target held before: the caller clears it.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_BLEND);
        glColor4f(1, 1, 0, 1);
        glBegin(GL_TRIANGLES);
        glVertex3f(-0.8f, -0.7f, -1.5f);
        glVertex3f(0.9f, -0.2f, -2.0f);
        glVertex3f(-0.1f, 0.8f, -1.2f);
        glEnd();
      }
      EXPECT_TRUE(tiles.IsFlipped());
      return out.mPixels;
    };
    const auto whole = render(2048, 1080);
    const auto tiled = render(64, 48);
    ASSERT_EQ(whole.size(), tiled.size());
    std::size_t different = 0, covered = 0;
    for (std::size_t i = 0; i + 3 < whole.size(); i += 4) {
      if (whole[i] != 0) ++covered;
      if (whole[i] != tiled[i]) ++different;
    }
    // Two empty renders would agree perfectly, so a minimum coverage is demanded before the
    // difference means anything.
    EXPECT_GT(covered, 2000u);
    EXPECT_LE(different, 60u);  // at most a few edge pixels where tiles meet
  });
}

TEST(GLTiledBuffer, AcquireRenderHandsOverTheTargetAndGoesOnWithACopy) {
  gltest::RunOnWorker([] {
    gltest::PixelImage out(100, 50, 32, 32, 255, true);
    TiledBuffer tiles(&out);
    ASSERT_TRUE(tiles.Next());
    RenderedTexture* previous = tiles.Target();
    const unsigned framebuffer = previous->FramebufferName();
    RenderedTexture* handed = tiles.AcquireRender();
    EXPECT_EQ(handed, previous);
    EXPECT_NE(tiles.Target(), previous);
    EXPECT_EQ(tiles.Target()->FramebufferName(), framebuffer);  // taken over by the copy
    // The framebuffer name moves to the copy, so deleting the handed-over target, which the caller
    // now owns, can't take the framebuffer from the running loop.
    EXPECT_EQ(handed->FramebufferName(), 0u);
    EXPECT_EQ(handed->Width(), 100);
    EXPECT_EQ(handed->Height(), 50);
    delete handed;
    while (tiles.Next()) {
    }
  });
}

TEST(GLTiledBuffer, PerspectivesScaleNormalisedCoordinatesOverTheImage) {
  gltest::RunOnWorker([] {
    gltest::PixelImage out(200, 100, 32, 32, 255, true);
    TiledBuffer tiles(&out);
    tiles.Rewind(128, 64);
    ASSERT_TRUE(tiles.Next());
    ASSERT_TRUE(tiles.Next());  // the second tile: x from 128 to 200
    // Maps a point to pixels relative to the current tile, as GL would: times the projection
    // matrix, which GL returns column by column, then divided by w and scaled to the viewport. The
    // model-view matrix is left out, so it is taken to be the identity.
    auto window = [] (double x, double y, double z) {
      GLdouble p[16];
      GLint viewport[4];
      glGetDoublev(GL_PROJECTION_MATRIX, p);
      glGetIntegerv(GL_VIEWPORT, viewport);
      double clip[4];
      for (int i = 0; i < 4; ++i) clip[i] = p[i] * x + p[4 + i] * y + p[8 + i] * z + p[12 + i];
      return std::array<double, 2>{viewport[0] + (clip[0] / clip[3] + 1) / 2 * viewport[2],
                                   viewport[1] + (clip[1] / clip[3] + 1) / 2 * viewport[3]};
    };
    // Field of view 90 and aspect 2: the frustum's right edge at depth 1 is x = 2, normalised 1.
    // The normalised origin lands on the image's origin, the edge at half the image's width,
    // seen from the second tile, which starts at x = 128.
    tiles.Perspective(90.0, 2.0, 1.0, 10.0);
    auto w = window(2, 1, -1);
    // Normalised 1 lands at 100, half of the 200-pixel width, and the tile starts at 128, so the
    // expected position is -28, left of the tile.
    EXPECT_NEAR(w[0], 100 - 128, 1e-3);
    EXPECT_NEAR(w[1], 50, 1e-3);
    w = window(0, 0, -5);
    EXPECT_NEAR(w[0], -128, 1e-3);
    EXPECT_NEAR(w[1], 0, 1e-3);
    // The frustum form: its corner (r, t) at the near plane lands at half the image's size.
    tiles.Perspective(-1.0f, 3.0f, -1.0f, 1.0f, 2.0f, 20.0f);
    w = window(3, 1, -2);
    EXPECT_NEAR(w[0], 100 - 128, 1e-3);
    EXPECT_NEAR(w[1], 50, 1e-3);
    // Perspective works on the projection matrix but has to hand back GL_MODELVIEW, or the
    // caller's next transform would change the projection.
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    while (tiles.Next()) {
    }
  });
}

TEST(GLTiledBuffer, PostProcessingRunsOnTheReadBack) {
  gltest::RunOnWorker([] {
    gltest::PixelImage source(60, 40, 32, 32, 255, true);
    for (long y = 0; y < 40; ++y)
      for (long x = 0; x < 60; ++x) {
        source.At<std::uint8_t>(x, y, 0) = 255;
        source.At<std::uint8_t>(x, y, 1) = std::uint8_t(4 * x);
        source.At<std::uint8_t>(x, y, 2) = std::uint8_t(5 * y);
        source.At<std::uint8_t>(x, y, 3) = 30;
      }
    gltest::PixelImage out(60, 40, 32, 32, 255, true);
    TiledBuffer tiles(&out);
    tiles.SetPostProcessing(&Conversion::sInvertColor);
    EXPECT_EQ(tiles.Target()->ReadProcessing(), &Conversion::sInvertColor);
    CopyThrough(tiles, source);
    for (long y = 0; y < 40; ++y)
      for (long x = 0; x < 60; ++x) {
        // The first channel comes back unchanged while the other three are inverted, for instance
        // 30 to 225.
        ASSERT_EQ(out.At<std::uint8_t>(x, y, 0), 255) << x << "," << y;
        ASSERT_NEAR(out.At<std::uint8_t>(x, y, 1), 255 - 4 * x, 1) << x << "," << y;
        ASSERT_NEAR(out.At<std::uint8_t>(x, y, 2), 255 - 5 * y, 1) << x << "," << y;
        ASSERT_NEAR(out.At<std::uint8_t>(x, y, 3), 225, 1) << x << "," << y;
      }
  });
}

TEST(GLTiledBuffer, AFlippedBufferWritesAndReadsBackTheSourceUpright) {
  gltest::RunOnWorker([] {
    gltest::PixelImage source(150, 90, 32, 32, 255, true);
    for (long y = 0; y < 90; ++y)
      for (long x = 0; x < 150; ++x) {
        source.At<std::uint8_t>(x, y, 0) = 255;
        source.At<std::uint8_t>(x, y, 1) = std::uint8_t(x);
        source.At<std::uint8_t>(x, y, 2) = std::uint8_t(y);
      }
    gltest::PixelImage out(150, 90, 32, 32, 255, true);
    TiledBuffer tiles(&out);
    tiles.Rewind(64, 40);
    while (tiles.Next()) {
      // RS3dPerspective turns the buffer to flipped, so writing and reading back must together
      // keep the picture upright. Write must also land pixel for pixel in spite of the perspective
      // projection just set.
      tiles.RS3dPerspective(-1, 1, -1, 1, 1, 10);
      tiles.Write(&source, 0, 0);
    }
    for (long y = 0; y < 90; ++y)
      for (long x = 0; x < 150; ++x) {
        ASSERT_EQ(out.At<std::uint8_t>(x, y, 1), x) << x << "," << y;
        ASSERT_EQ(out.At<std::uint8_t>(x, y, 2), y) << x << "," << y;
      }
  });
}

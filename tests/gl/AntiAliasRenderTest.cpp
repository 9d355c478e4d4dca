// Checks AntiAliasRender, which draws a frame in several passes, each shifted by a fraction of a
// pixel, and adds them with equal weight into the caller's target. The caller loops on Next: true
// means draw a pass, false means the result and the caller's GL state are back in place, and the
// call after that opens a new frame. Projections set during a pass go through Perspective or
// Orthogonal, which combine the tile's projection with that pass's shift. Regions added while
// drawing limit what the following frame has to clear.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "gl/GLDrawTarget.h"
#include "gl/GLPixelImage.h"
#include "gl/GLWorkerSupport.h"
#include "gl/draw/AntiAliasRender.h"
#include "gl/draw/Formats.h"
#include "gl/draw/JitterTables.h"
#include "gl/draw/TiledBuffer.h"

using namespace OGL_KRV6_AE;

namespace {

// With both matrices at identity, shapes are given in normalised coordinates and the pass shift
// stands alone in the projection. The modelview matrix is left current.
void Identity() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// Runs a frame to its end and counts the closing call that returns false too, so 4 passes give 5.
int Calls(AntiAliasRender& aa) {
  int calls = 1;
  while (aa.Next()) ++calls;
  return calls;
}

GLint Integer(GLenum name) {
  GLint v = 0;
  glGetIntegerv(name, &v);
  return v;
}

}  // namespace

TEST(GLAntiAliasRender, PassPlans) {
  gltest::RunOnWorker([] {
    gltest::DrawTarget target(32, 16, false);
    struct Case {
      int level;
      float focus, aperture;
      bool jitter;
      int passes;
    };
    // Without jitter the level alone sets the count. With it, focus and aperture matter as well:
    // 100 and 10 give 4 passes at level 0 but 7 at level 5, not 16. A negative aperture or a zero
    // focus leaves the level's own count.
    const Case cases[] = {
        {0, 0, 0, false, 1},    {1, 0, 0, false, 4},      {2, 0, 0, false, 6},      {3, 0, 0, false, 8},
        {4, 0, 0, false, 12},   {5, 0, 0, false, 16},     {9, 0, 0, false, 1},      {-1, 0, 0, false, 1},
        {0, 100, 10, true, 4},  {0, 1000, 50, true, 7},   {5, 100, 10, true, 7},    {0, 100, -10, true, 1},
        {2, 100, -10, true, 6}, {0, 0, 10, true, 1},      {1, 100, 10, false, 4},
    };
    for (const Case& c : cases) {
      AntiAliasRender aa(0, 0, 0);
      EXPECT_EQ(aa.Near(), 10.0f);
      EXPECT_EQ(aa.Far(), 10000.0f);
      aa.Initialize(c.level, c.focus, c.aperture, 0, 10, 10000, c.jitter ? 1 : 0);
      EXPECT_EQ(aa.Passes(), c.passes) << c.level << " " << c.focus << " " << c.aperture;
      // A negative aperture still counts as jittered, although it adds no passes.
      const bool jittered = c.jitter && c.aperture != 0 && c.focus != 0;
      // Depth of field comes either from shifted passes or from a blur afterwards. When the passes
      // provide it the blur radius must be 0, or the effect would be applied twice.
      EXPECT_EQ(aa.PostBlurRadius(), jittered ? 0.0f : c.aperture);
      EXPECT_EQ(aa.AAJitter(), kAAJitter[c.passes]);
      ASSERT_NE(aa.DofJitter(), nullptr);
      // Lists of two points and more start with the same point; those of one hold the centre.
      const bool listed = jittered && c.passes > 1;
      EXPECT_EQ(aa.DofJitter()[0].x, listed ? 0.557916f : 0.5f);
      EXPECT_EQ(aa.DofJitter()[0].y, listed ? 0.461737f : 0.5f);
      // Frames are run just for the cases that end with no blur radius.
      if (c.aperture == 0 || jittered) {
        EXPECT_EQ(Calls(aa), c.passes + 1) << c.level;
      }
    }
  });
}

TEST(GLAntiAliasRender, OnePassWithoutApertureDrawsStraightIntoTheCallersTarget) {
  gltest::RunOnWorker([] {
    gltest::DrawTarget target(32, 16, false);
    // Remembered so that the checks below can show that a direct pass neither rebinds the target
    // nor pushes attributes.
    const GLint framebuffer = Integer(GL_FRAMEBUFFER_BINDING_EXT), stack = Integer(GL_ATTRIB_STACK_DEPTH);
    AntiAliasRender aa(0, 0, 0);
    ASSERT_TRUE(aa.Next());
    EXPECT_EQ(Integer(GL_FRAMEBUFFER_BINDING_EXT), framebuffer);
    EXPECT_EQ(Integer(GL_ATTRIB_STACK_DEPTH), stack);
    // Name 0 means that no offscreen framebuffer was made for the pass.
    EXPECT_EQ(aa.PassTexture().FramebufferName(), 0u);
    EXPECT_FALSE(aa.Next());
    EXPECT_TRUE(aa.Next());  // the next frame
  });
}

TEST(GLAntiAliasRender, PassesRunBackThroughTheJitterTableAndAddAnEighthEach) {
  gltest::RunOnWorker([] {
    constexpr int kW = 40, kH = 20;
    gltest::DrawTarget target(kW, kH, false);
    Identity();
    const GLint framebuffer = Integer(GL_FRAMEBUFFER_BINDING_EXT), stack = Integer(GL_ATTRIB_STACK_DEPTH);
    AntiAliasRender aa(3, 0, 0);
    ASSERT_EQ(aa.Passes(), 8);
    int pass = 0;
    while (aa.Next()) {
      ASSERT_LT(pass, 8);
      EXPECT_NE(Integer(GL_FRAMEBUFFER_BINDING_EXT), framebuffer);  // drawing offscreen
      GLdouble p[16];
      glGetDoublev(GL_PROJECTION_MATRIX, p);
      // The table is walked from its last entry to its first: pass 0 takes entry 7, pass 7 takes
      // entry 0.
      const p2f j = kAAJitter[8][7 - pass];
      // A pixel is 2 / width in normalised coordinates, and elements 12 and 13 hold the
      // translation. Pass 0 shifts x by 2 / 40 × (0.1875 - 0.5) = -0.015625.
      EXPECT_NEAR(p[12], 2.0 / kW * (j.x - 0.5), 1e-6) << pass;
      EXPECT_NEAR(p[13], 2.0 / kH * (j.y - 0.5), 1e-6) << pass;
      if (pass == 0) {
        EXPECT_EQ(j.x, 0.1875f);
        EXPECT_EQ(j.y, 0.3125f);
      }
      if (pass == 7) {
        EXPECT_EQ(j.x, 0.5625f);
        EXPECT_EQ(j.y, 0.4375f);
      }
      // Each pass gets its own grey from 1/64 to 8/64, so a pass that was dropped or added twice
      // would change the sum.
      const float v = float(pass + 1) / 64;
      glColor4f(v, v, v, v);
      // Larger than the viewport, so the shift never uncovers a border pixel.
      glRectf(-2, -2, 2, 2);
      ++pass;
    }
    EXPECT_EQ(pass, 8);
    // The caller's target, state and matrices are back.
    EXPECT_EQ(Integer(GL_FRAMEBUFFER_BINDING_EXT), framebuffer);
    EXPECT_EQ(Integer(GL_ATTRIB_STACK_DEPTH), stack);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    GLdouble p[16];
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    // Every fifth element is on the diagonal, so this is the identity set before the frame.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], i % 5 == 0 ? 1.0 : 0.0) << i;
    const auto pixels = target.Read();
    // The greys sum to 36/64, and an eighth of that is 0.0703125.
    const double expected = 36.0 / 64 / 8;
    for (const auto& px : pixels)
      for (int c = 0; c < 4; ++c) ASSERT_NEAR(px[c], expected, expected / 1024 + 1.0 / 16384);
  });
}

TEST(GLAntiAliasRender, RegionsAreGrownAndClippedToTheViewport) {
  gltest::RunOnWorker([] {
    gltest::DrawTarget target(64, 32, false);
    AntiAliasRender aa(1, 0, 0);
    // Before a region is added, the region is the whole viewport.
    const Region3d whole = aa.GetRegion();
    EXPECT_TRUE(whole.valid);
    EXPECT_EQ(whole.minimum.x, 0);
    EXPECT_EQ(whole.minimum.z, 0);
    EXPECT_EQ(whole.maximum.x, 64);
    EXPECT_EQ(whole.maximum.y, 32);
    EXPECT_EQ(whole.maximum.z, 1);
    EXPECT_TRUE(aa.WholeViewport());
    // Shifted passes can touch neighbouring pixels, so x and y grow by one on each side, 10 to 20
    // becoming 9 to 21, while z stays as given.
    aa.AddRegion(Region3d(p3f(10, 10, 0), p3f(20, 20, 1)));
    EXPECT_FALSE(aa.WholeViewport());
    Region3d r = aa.GetRegion();
    EXPECT_TRUE(r.valid);
    EXPECT_EQ(r.minimum.x, 9);
    EXPECT_EQ(r.minimum.y, 9);
    EXPECT_EQ(r.minimum.z, 0);
    EXPECT_EQ(r.maximum.x, 21);
    EXPECT_EQ(r.maximum.y, 21);
    EXPECT_EQ(r.maximum.z, 1);
    // The regions are joined into one box. Its far corner, (71, 41) after growing, is cut back to
    // the viewport.
    aa.AddRegion(Region3d(p3f(60, 30, 0), p3f(70, 40, 1)));
    r = aa.GetRegion();
    EXPECT_EQ(r.maximum.x, 64);
    EXPECT_EQ(r.maximum.y, 32);
    // Huge, non-finite and empty boxes never leave the viewport, and frames over them draw.
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const Region3d odd[] = {Region3d(p3f(-1e30f, -1e30f, 0), p3f(1e30f, 1e30f, 1)),
                            Region3d(p3f(nan, nan, nan), p3f(nan, nan, nan)),
                            Region3d(p3f(-inf, 0, 0), p3f(inf, 5, 1)), Region3d()};
    for (const Region3d& box : odd) {
      for (const float aperture : {0.0f, 8.0f}) {
        AntiAliasRender fresh(1, 100, aperture);
        fresh.AddRegion(box);
        const Region3d got = fresh.GetRegion();
        // A box may also come out as not valid; only one that claims to be valid must lie inside
        // the viewport.
        if (got.valid) {
          EXPECT_GE(got.minimum.x, 0);
          EXPECT_LE(got.maximum.x, 64);
          EXPECT_GE(got.minimum.y, 0);
          EXPECT_LE(got.maximum.y, 32);
        }
        // The second frame is needed because its clearing works from the regions the first one
        // recorded.
        for (int frame = 0; frame < 2; ++frame) {
          while (fresh.Next()) {
            fresh.AddRegion(box);
            glRectf(-1, -1, 1, 1);
          }
        }
      }
    }
  });
}

TEST(GLAntiAliasRender, AFrameAfterRegionsClearsOnlyTheRegionsOfTheLastFrame) {
  gltest::RunOnWorker([] {
    gltest::DrawTarget target(64, 32, false);
    Identity();
    AntiAliasRender aa(1, 0, 0);
    // The grey fill shows which pixels a frame overwrites: 0 where it cleared, 0.25 where it left
    // the target alone.
    glClearColor(0.25f, 0.25f, 0.25f, 0.25f);
    glClear(GL_COLOR_BUFFER_BIT);
    while (aa.Next()) aa.AddRegion(Region3d(p3f(10, 10, 0), p3f(20, 20, 1)));  // draws nothing
    // The first frame cleared the whole viewport.
    auto pixels = target.Read();
    // Pixel (40, 5) lies outside the region just added, so its 0 comes from clearing the whole
    // viewport.
    EXPECT_EQ(pixels[5 * 64 + 40][0], 0.0f);
    glClearColor(0.25f, 0.25f, 0.25f, 0.25f);
    glClear(GL_COLOR_BUFFER_BIT);
    while (aa.Next()) aa.AddRegion(Region3d(p3f(40, 5, 0), p3f(50, 10, 1)));
    // Indices are y × 64 + x. The region of the frame before is wiped, from pixel 9 on because of
    // the growth, while pixel 8 keeps the grey.
    pixels = target.Read();
    EXPECT_EQ(pixels[15 * 64 + 15][0], 0.0f);    // inside the first frame's region
    EXPECT_EQ(pixels[30 * 64 + 60][0], 0.25f);   // outside every region
    EXPECT_EQ(pixels[9 * 64 + 9][0], 0.0f);      // the region grown by one pixel
    EXPECT_EQ(pixels[8 * 64 + 8][0], 0.25f);
  });
}

TEST(GLAntiAliasRender, AHalfPlaneReadsBackTheShareOfJitteredSamplesInside) {
  gltest::RunOnWorker([] {
    constexpr int kW = 48, kH = 32;
    gltest::PixelImage image(kW, kH, 128, PixelFormatCode("RGBA"), 1, true);
    TiledBuffer tiles(&image);
    // Inside: below the line through these window points (pixels).
    const double ax = 5.2, ay = 3.1, bx = 40.7, by = 27.4;
    // The sign of the cross product tells the side of the line; negative is below it.
    auto inside = [&](double x, double y) { return (bx - ax) * (y - ay) - (by - ay) * (x - ax) < 0; };
    // The distance to the line in pixels. Samples within a thousandth could fall on either side
    // when rasterised, so pixels that have one are skipped.
    auto margin = [&](double x, double y) {
      return std::fabs((bx - ax) * (y - ay) - (by - ay) * (x - ax)) / std::hypot(bx - ax, by - ay);
    };
    std::vector<std::array<float, 4>> pixels;
    while (tiles.Next()) {
      // Made while the tile is bound, since the target bound by the caller is where the finished
      // frame goes.
      AntiAliasRender aa(3, 0, 0);
      GLdouble before[16];
      glGetDoublev(GL_PROJECTION_MATRIX, before);
      const GLint framebuffer = Integer(GL_FRAMEBUFFER_BINDING_EXT);
      while (aa.Next()) {
        // Called after Next in every pass, because the projection has to carry the shift of the
        // current pass.
        aa.Perspective(tiles, -1, 1, -1, 1, 1, 100);
        glDisable(GL_BLEND);
        glColor4f(1, 1, 1, 1);
        // At depth -1 the frustum maps (-1, 1) onto the tile: window = (ndc + 1) / 2 x size.
        auto vertex = [&](double x, double y) { glVertex3d(x / kW * 2 - 1, y / kH * 2 - 1, -1); };
        const double dx = bx - ax, dy = by - ay;
        // One side runs along the line, ten lengths past both points. The opposite side is moved
        // by 10 × (dy, -dx), which lies below, so the quad fills that half of the image.
        glBegin(GL_QUADS);
        vertex(ax - 10 * dx, ay - 10 * dy);
        vertex(ax + 10 * dx, ay + 10 * dy);
        vertex(ax + 10 * dx + 10 * dy, ay + 10 * dy - 10 * dx);
        vertex(ax - 10 * dx + 10 * dy, ay - 10 * dy - 10 * dx);
        glEnd();
      }
      EXPECT_EQ(Integer(GL_FRAMEBUFFER_BINDING_EXT), framebuffer);
      GLdouble after[16];
      glGetDoublev(GL_PROJECTION_MATRIX, after);
      for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], before[i]);
      pixels.resize(std::size_t(kW) * kH);
      // Read before tiles.Next moves on, while the tile's target still holds the resolved frame.
      glReadPixels(0, 0, kW, kH, GL_RGBA, GL_FLOAT, pixels.data());
    }
    ASSERT_EQ(pixels.size(), std::size_t(kW) * kH);
    int partial = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        // Pass jitter (jx, jy) moves the drawing by (jx - 0.5, jy - 0.5) pixels, so the pixel
        // samples the point (x + 1 - jx, y + 1 - jy).
        int count = 0;
        bool close = false;
        for (int i = 0; i < 8; ++i) {
          // For entry 7, (0.1875, 0.3125), pixel (0, 0) samples the point (0.8125, 0.6875).
          const double sx = x + 1 - kAAJitter[8][i].x, sy = y + 1 - kAAJitter[8][i].y;
          count += inside(sx, sy) ? 1 : 0;
          close = close || margin(sx, sy) < 1e-3;
        }
        if (close) continue;
        const float got = pixels[std::size_t(y) * kW + x][0];
        // Eight equal eighths add up to exactly 1, and no hits to 0, so full and empty pixels
        // allow no tolerance.
        if (count == 0 || count == 8)
          ASSERT_EQ(got, count / 8.0f) << x << "," << y;
        else
          ASSERT_NEAR(got, count / 8.0, 1.0 / 2048) << x << "," << y;
        if (count > 0 && count < 8) ++partial;
      }
    }
    // Makes sure that the edge really produced mixed pixels.
    EXPECT_GT(partial, 20);
  });
}

TEST(GLAntiAliasRender, JitteredDepthOfFieldKeepsTheFocalPlaneStill) {
  gltest::RunOnWorker([] {
    constexpr int kW = 64, kH = 48;
    gltest::PixelImage image(kW, kH, 128, PixelFormatCode("RGBA"), 1, true);
    TiledBuffer tiles(&image);
    ASSERT_TRUE(tiles.Next());
    AntiAliasRender aa(0, 0, 0);
    // Level 0 alone would give one pass; the four come from the depth of field.
    aa.Initialize(0, 100, 10, 0, 10, 10000, 1);
    ASSERT_EQ(aa.Passes(), 4);
    std::vector<std::array<double, 2>> focal, distant;
    int pass = 0;
    while (aa.Next()) {
      aa.Perspective(tiles, -1, 1, -1, 1, 10, 10000);
      GLdouble model[16], projection[16];
      GLint viewport[4];
      glGetDoublev(GL_MODELVIEW_MATRIX, model);
      glGetDoublev(GL_PROJECTION_MATRIX, projection);
      glGetIntegerv(GL_VIEWPORT, viewport);
      // Without the sub-pixel shift of the pass.
      const p2f j = kAAJitter[4][3 - pass];
      // Subtracting the pass's sub-pixel shift leaves just the movement caused by the shifted
      // viewpoint.
      auto window = [&](double x, double y, double z) {
        GLdouble wx, wy, wz;
        gluProject(x, y, z, model, projection, viewport, &wx, &wy, &wz);
        return std::array<double, 2>{wx - (j.x - 0.5), wy - (j.y - 0.5)};
      };
      // This point lies at the focus distance of 100 and must land on the same place in each pass.
      // The distant one has ten times its coordinates, so from an unshifted viewpoint both would
      // project to one place, and whatever spread it shows comes from the lens shift.
      focal.push_back(window(3, -2, -100));
      distant.push_back(window(30, -20, -1000));
      ++pass;
    }
    ASSERT_EQ(focal.size(), 4u);
    double spread = 0;
    for (std::size_t i = 1; i < focal.size(); ++i) {
      EXPECT_NEAR(focal[i][0], focal[0][0], 1e-3) << i;
      EXPECT_NEAR(focal[i][1], focal[0][1], 1e-3) << i;
      spread = std::max(spread, std::hypot(distant[i][0] - distant[0][0], distant[i][1] - distant[0][1]));
    }
    EXPECT_GT(spread, 0.5);
    while (tiles.Next()) {
    }
  });
}

TEST(GLAntiAliasRender, OrthogonalPutsThePassJitterAheadOfTheTileProjection) {
  gltest::RunOnWorker([] {
    constexpr int kW = 64, kH = 48;
    gltest::PixelImage image(kW, kH, 128, PixelFormatCode("RGBA"), 1, true);
    TiledBuffer tiles(&image);
    ASSERT_TRUE(tiles.Next());
    // The tile's own projection, without a pass shift, serves as the reference.
    tiles.Orthogonal(-5, 5);
    GLdouble plain[16];
    glGetDoublev(GL_PROJECTION_MATRIX, plain);
    AntiAliasRender aa(1, 0, 0);
    int pass = 0;
    while (aa.Next()) {
      aa.Orthogonal(tiles, -5, 5);
      // The planes given here replace those held before; an orthogonal near plane may be negative.
      EXPECT_EQ(aa.Near(), -5.0f);
      EXPECT_EQ(aa.Far(), 5.0f);
      GLdouble p[16];
      glGetDoublev(GL_PROJECTION_MATRIX, p);
      const p2f j = kAAJitter[4][3 - pass];
      // T x O: only the translation column moves, by the jitter in normalised coordinates.
      for (int i = 0; i < 12; ++i) EXPECT_NEAR(p[i], plain[i], 1e-9) << i;
      // The shift is applied after the projection, so it simply adds to the translation: a jitter
      // of 0.75 would add 2 / 64 × 0.25 = 0.0078125.
      EXPECT_NEAR(p[12], plain[12] + 2.0 / kW * (j.x - 0.5), 1e-6) << pass;
      EXPECT_NEAR(p[13], plain[13] + 2.0 / kH * (j.y - 0.5), 1e-6) << pass;
      GLint mode = 0;
      glGetIntegerv(GL_MATRIX_MODE, &mode);
      // The modelview matrix must be current again, or the caller's next transforms would go into
      // the projection.
      EXPECT_EQ(mode, GL_MODELVIEW);
      ++pass;
    }
    EXPECT_EQ(pass, 4);
    while (tiles.Next()) {
    }
  });
}

/*
 * Renders small scenes through the drawing helpers into an off-screen target on the GL worker,
 * reads the pixels back and compares them with shapes computed on the CPU. A covered pixel carries
 * its texture coordinate in red and green and 1 in blue, so one image shows both coverage and
 * mapping. Most drawing tests go through Draw, which creates the target, runs the drawing and then
 * the check in one worker call. ExpectShape and ExpectCoverage do the comparing, in pixel space.
 * The picking, client array and quadric tests instead look at returned values or query GL state
 * directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>

#include "gl/GLDrawTarget.h"
#include "gl/GLWorkerSupport.h"
#include "gl/draw/DefaultState.h"
#include "gl/draw/Grid.h"
#include "gl/draw/ObjectArray.h"
#include "gl/draw/Picking.h"
#include "gl/draw/PushArrays.h"
#include "gl/draw/Tesselator.h"
#include "gl/draw/Quadric.h"
#include "gl/draw/Primitives.h"
#include "gl/state/RasterState.h"

// After the GL headers of the test target, which ask for the prototypes.
#include <GL/glu.h>

using namespace OGL_KRV6_AE;
using gltest::Pt;

namespace {
constexpr int kSize = 64;

// The texture coordinate expected at a pixel-space point, for an affine map that puts
// (0, 0) at origin, (1, 0) at origin + e1 and (0, 1) at origin + e2, then maps (s, t) through
// the corner coordinates t0 + s (t1 - t0) + t (t3 - t0).
struct Affine {
  // The defaults from t0s on leave (s, t) unchanged, so a caller sets them only for an inset or
  // for explicit corner coordinates.
  Pt origin, e1, e2;
  double t0s = 0, t0t = 0, dss = 1, dst = 0, dts = 0, dtt = 1;
  std::pair<double, double> At(Pt p) const {
    // Solves p - origin = s e1 + t e2 by Cramer's rule. With origin (10, 5), e1 (30, 0) and e2 (0,
    // 40), det is 1200, and the point (25, 25) gives s = 15 * 40 / 1200 = 0.5 and t = 30 * 20 /
    // 1200 = 0.5. The edges must not be parallel, since det would then be 0.
    const double det = e1.x * e2.y - e1.y * e2.x;
    const double px = p.x - origin.x, py = p.y - origin.y;
    const double s = (px * e2.y - py * e2.x) / det, t = (e1.x * py - e1.y * px) / det;
    return {t0s + s * dss + t * dts, t0t + s * dst + t * dtt};
  }
};

// Compares the target with a CPU rasterisation of the convex polygon: pixel centres more
// than a pixel inside are covered (blue 1) with the expected texture coordinate, those more
// than a pixel outside untouched.
void ExpectCoverage(const gltest::DrawTarget& target, const std::function<double(Pt)>& insideDistance,
                    const std::optional<Affine>& tex, const char* what) {
  const auto pixels = target.Read();
  int wrong = 0;
  std::ostringstream first;
  for (int y = 0; y < target.Height(); ++y)
    for (int x = 0; x < target.Width(); ++x) {
      const Pt c{x + 0.5, y + 0.5};
      const double d = insideDistance(c);
      const auto& p = pixels[std::size_t(y) * target.Width() + x];
      bool ok = true;
      // Pixels within one pixel of the edge, on either side, match neither branch and stay ok, so
      // rounding in the rasteriser cannot fail a test.
      if (d > 1) {
        ok = p[2] == 1.0f;
        if (ok && tex) {
          const auto [s, t] = tex->At(c);
          // On a map spanning the 64 pixel target, s changes by 1/64, about 0.0156, per pixel. The
          // tolerance of 0.01 thus accepts interpolation error but not a shift of a whole pixel.
          ok = std::fabs(p[0] - s) < 0.01 && std::fabs(p[1] - t) < 0.01;
        }
      } else if (d < -1) {
        // Relies on the target starting with blue at 0. Red and green are not looked at outside
        // the shape.
        ok = p[2] == 0.0f;
      }
      // The counter rises only on a failure, because && stops early when ok is true. Every failure
      // is counted, but just the first three are printed.
      if (!ok && wrong++ < 3) first << " (" << x << "," << y << ": " << p[0] << "," << p[1] << "," << p[2] << ")";
    }
  EXPECT_EQ(wrong, 0) << what << first.str();
}

void ExpectShape(const gltest::DrawTarget& target, const std::vector<Pt>& poly, const std::optional<Affine>& tex,
                 const char* what) {
  // An empty polygon puts every pixel far outside, which is how the tests say that nothing may be
  // drawn.
  ExpectCoverage(target, [&](Pt c) { return poly.empty() ? -1e30 : gltest::InsideDistance(poly, c); }, tex, what);
}

// Drops z and applies no matrix, so it describes only drawing done with identity transforms.
std::vector<Pt> NdcPoly(std::initializer_list<p3f> corners) {
  std::vector<Pt> poly;
  for (const p3f& c : corners) poly.push_back(gltest::FromNdc(kSize, kSize, c.x, c.y));
  return poly;
}

// Three corners fix the map: p1 is where s reaches 1 and p3 where t reaches 1. The fourth corner
// is not passed because the shape is taken to be a parallelogram.
Affine NdcAffine(const p3f& p0, const p3f& p1, const p3f& p3) {
  const Pt o = gltest::FromNdc(kSize, kSize, p0.x, p0.y), a = gltest::FromNdc(kSize, kSize, p1.x, p1.y),
           b = gltest::FromNdc(kSize, kSize, p3.x, p3.y);
  return Affine{o, Pt{a.x - o.x, a.y - o.y}, Pt{b.x - o.x, b.y - o.y}};
}

// Both callbacks are captured by reference and hold references to the test's locals, so this
// relies on RunOnWorker returning only after the lambda has run. A failed ASSERT leaves just the
// lambda: the drawing and check are skipped, while the calling test goes on.
void Draw(const std::function<void()>& draw, const std::function<void(const gltest::DrawTarget&)>& check) {
  gltest::RunOnWorker([&] {
    gltest::DrawTarget target(kSize, kSize);
    ASSERT_TRUE(target.Complete());
    draw();
    check(target);
  });
}

// A parallelogram inside [-1, 1]^2, counter-clockwise.
const p3f kP0(-0.8f, -0.6f, 0), kP1(0.4f, -0.8f, 0), kP2(0.8f, 0.6f, 0), kP3(-0.4f, 0.8f, 0);
}  // namespace

TEST(GLDrawing, PlaneCoversItsCornersWithTheInsetTexture) {
  for (float e : {0.0f, 0.1f}) {
    Draw([e] { sPlane.Draw(-0.5f, -0.25f, 0.75f, 0.5f, e); },
         [e](const gltest::DrawTarget& target) {
           Affine tex = NdcAffine(p3f(-0.5f, -0.25f, 0), p3f(0.75f, -0.25f, 0), p3f(-0.5f, 0.5f, 0));
           // The inset e cuts the same margin from both ends: with e = 0.1 the coordinates run
           // from 0.1 to 0.9, a span of 0.8, and the middle of the plane stays at 0.5.
           tex.t0s = tex.t0t = e;
           tex.dss = tex.dtt = 1 - 2 * e;
           ExpectShape(target, NdcPoly({p3f(-0.5f, -0.25f, 0), p3f(0.75f, -0.25f, 0), p3f(0.75f, 0.5f, 0),
                                        p3f(-0.5f, 0.5f, 0)}),
                       tex, "plane");
         });
  }
}

TEST(GLDrawing, QuadsCoverTheParallelogram) {
  const auto poly = NdcPoly({kP0, kP1, kP2, kP3});
  const Affine tex = NdcAffine(kP0, kP1, kP3);
  Draw([] { DrawQuad(kP0, kP1, kP2, kP3); }, [&](const auto& t) { ExpectShape(t, poly, tex, "quad"); });
  Draw([] { DrawRoundedQuad(kP0, kP1, kP2, kP3, 0.3f); }, [&](const auto& t) { ExpectShape(t, poly, tex, "rounded"); });
  Draw([] { DrawQuad(kP0, kP1, kP2, kP3, 4, 3, false); }, [&](const auto& t) { ExpectShape(t, poly, tex, "bands"); });
  Draw([] { DrawQuad(kP0, kP1, kP2, kP3, 9, 17, true); }, [&](const auto& t) { ExpectShape(t, poly, tex, "fine"); });
  // Matches the explicit corner coordinates drawn below: s runs from 0.2 to 0.6, a span of 0.4,
  // and t from 0.1 to 0.9, a span of 0.8. The centre of the quad must therefore read (0.4, 0.5).
  Affine corner = tex;
  corner.t0s = 0.2;
  corner.t0t = 0.1;
  corner.dss = 0.4;
  corner.dtt = 0.8;
  Draw([] {
    DrawQuad(kP0, p2f(0.2f, 0.1f), kP1, p2f(0.6f, 0.1f), kP2, p2f(0.6f, 0.9f), kP3, p2f(0.2f, 0.9f), 3, 5);
  },
       [&](const auto& t) { ExpectShape(t, poly, corner, "corner coordinates"); });
  // A band needs two rows of vertices, so a single row leaves the target untouched.
  Draw([] { DrawQuad(kP0, kP1, kP2, kP3, 4, 1, false); }, [](const auto& t) { ExpectShape(t, {}, {}, "one row"); });
}

// Back-face culling makes the winding visible. The same four corners survive as a plain quad and
// vanish when tessellated, so a caller that culls cannot swap one overload for the other without
// changing the corner order or the cull face.
TEST(GLDrawing, TessellatedQuadTurnsTheWindingOver) {
  const p3f a(-0.5f, -0.5f, 0), b(0.5f, -0.5f, 0), c(0.5f, 0.5f, 0), d(-0.5f, 0.5f, 0);
  const auto square = NdcPoly({a, b, c, d});
  Draw([&] { CullFace::CullBack.Apply(); DrawQuad(a, b, c, d); },
       [&](const auto& t) { ExpectShape(t, square, {}, "plain quad faces front"); });
  Draw([&] { CullFace::CullBack.Apply(); DrawQuad(a, b, c, d, 2, 2, false); },
       [&](const auto& t) { ExpectShape(t, {}, {}, "tessellated quad faces back"); });
}

TEST(GLDrawing, RegionsInPixelCoordinates) {
  // A Region is given as x, y, width and height, so (10, 5, 30, 40) ends at x = 40 and y = 45.
  const std::vector<Pt> rect = {{10, 5}, {40, 5}, {40, 45}, {10, 45}};
  const Affine tex{Pt{10, 5}, Pt{30, 0}, Pt{0, 40}};
  Draw([] { RasterProjection(kSize, kSize); DrawTexturedRegion(Region(10, 5, 30, 40)); },
       [&](const auto& t) { ExpectShape(t, rect, tex, "textured region"); });
  Draw([] { RasterProjection(kSize, kSize); glTexCoord2f(0.5f, 0.5f); DrawRegion(Region(10, 5, 30, 40)); },
       [&](const auto& t) { ExpectShape(t, rect, {}, "region"); });
  // DrawRegion does not consult the valid flag; a caller that wants invalid regions left out has
  // to test it first. The height of 41 moves the far edge to 46.
  Region invalid(10, 5, 30, 41);
  invalid.valid = false;
  Draw([&] { RasterProjection(kSize, kSize); DrawRegion(invalid); },
       [](const auto& t) { ExpectShape(t, {{10, 5}, {40, 5}, {40, 46}, {10, 46}}, {}, "invalid region drawn"); });
}

TEST(GLDrawing, GridsCoverTheSquare) {
  const auto all = NdcPoly({p3f(-1, -1, 0), p3f(1, -1, 0), p3f(1, 1, 0), p3f(-1, 1, 0)});
  // The grid spans the whole target, so the expected coordinate is simply the pixel position
  // divided by 64.
  const Affine tex{Pt{0, 0}, Pt{kSize, 0}, Pt{0, kSize}};
  Draw([] { Grid grid(2, 2); grid.DrawTexture(); }, [&](const auto& t) { ExpectShape(t, all, tex, "2 x 2"); });
  Draw([] { sGrid.DrawTexture(); }, [&](const auto& t) { ExpectShape(t, all, tex, "121 x 121"); });
  Draw([] { glTexCoord2f(0.5f, 0.5f); sBigGrid.Draw(); }, [&](const auto& t) { ExpectShape(t, all, {}, "241 x 241"); });
  Draw([] { Grid grid(5, 1); grid.DrawTexture(); }, [](const auto& t) { ExpectShape(t, {}, {}, "one row"); });
  // Three rows: two bands, the top one ending at y = 1.
  Draw([] { Grid grid(3, 3); grid.DrawTexture(); }, [&](const auto& t) { ExpectShape(t, all, tex, "3 x 3"); });

  EXPECT_EQ(sGrid.Columns(), 121);
  EXPECT_EQ(sBigGrid.Rows(), 241);
  Grid grid(4, 3);
  EXPECT_EQ(grid.Records(), nullptr);  // nothing before the first draw
  ASSERT_TRUE(grid.Initialize());
  const float* records = grid.Records();
  // Row 1, column 2: (x, y + 1/2) then (x, y) with x = 2/3, y = 1/2.
  const float* pair = records + (1 * 4 + 2) * 8;
  EXPECT_FLOAT_EQ(pair[0], 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(pair[1], 1.0f);
  EXPECT_FLOAT_EQ(pair[4], 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(pair[5], 0.5f);
  // Resizing to the same dimensions keeps the buffer and its address. A real change drops the
  // records until the grid is initialised again, so a pointer from Records() must be fetched anew
  // after a resize.
  grid.Resize(4, 3);
  EXPECT_EQ(grid.Records(), records);
  grid.Resize(5, 3);
  EXPECT_EQ(grid.Records(), nullptr);
  EXPECT_EQ(grid.Columns(), 5);
}

TEST(GLDrawing, PlaneOfAParallelogram) {
  const auto poly = NdcPoly({kP0, kP1, kP2, kP3});
  const Affine tex = NdcAffine(kP0, kP1, kP3);
  Draw([] { DrawPlane(kP0, kP1, kP2, kP3, 7, 5); }, [&](const auto& t) { ExpectShape(t, poly, tex, "plane"); });
  gltest::RunOnWorker([] {
    // Starts in projection mode to show that DrawPlane does not put the caller's matrix mode back:
    // it leaves GL_MODELVIEW current. Code that goes on editing another matrix must select it
    // again.
    glMatrixMode(GL_PROJECTION);
    DrawPlane(kP0, kP1, kP2, kP3, 2, 2);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    GLdouble m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    // Samples one scale and one x translation entry of the column-major matrix, to see that the
    // transform used for the parallelogram does not stay on the modelview matrix.
    EXPECT_EQ(m[0], 1.0);
    EXPECT_EQ(m[12], 0.0);
  });
}

TEST(GLDrawing, TriangleCoversItsCorners) {
  Draw([] { sTriangle.Draw(); },
       [](const gltest::DrawTarget& target) {
         const auto poly = NdcPoly({p3f(-0.5f, 1, 0), p3f(0, -1, 0), p3f(0.5f, 1, 0)});
         ExpectShape(target, poly, {}, "triangle");
       });
}

TEST(GLDrawing, SphereCoversADisc) {
  // With 48 slices the outline lies at most 16 * (1 - cos(pi / 48)), about 0.03 pixels, inside the
  // true circle, well within the untested edge band.
  Draw([] { Quadric q; ASSERT_TRUE(q.Initialize()); q.DrawSphere(0.5f, 48, 24); },
       [](const gltest::DrawTarget& target) {
         // Radius 0.5 is 16 pixels; the 48 slices stay within a pixel of the circle.
         ExpectCoverage(target, [](Pt c) { return 16.0 - std::hypot(c.x - 32, c.y - 32); }, {}, "sphere");
       });
  // No Initialize call comes first, so DrawDisk has to prepare the quadric itself.
  Draw([] { Quadric q; q.DrawDisk(0.25f, 0.75f, 64, 2); },
       [](const gltest::DrawTarget& target) {
         ExpectCoverage(target, [](Pt c) {
           const double r = std::hypot(c.x - 32, c.y - 32);
           // Signed distance to a ring with radii 8 and 24 pixels: r = 16 gives 8, inside, while r
           // = 4 gives -4, in the hole, which must stay untouched.
           return std::min(24.0 - r, r - 8.0);
         }, {}, "disk");
       });
}

TEST(GLDrawing, IndexVerticesDrawsEveryIndexInRange) {
  constexpr int kSide = 100;
  gltest::RunOnWorker([] {
    gltest::DrawTarget target(kSide, kSide);
    RasterProjection(kSide, kSide);
    std::vector<p3f> vertices, normals, texcoords;
    for (int i = 0; i < 3000; ++i) {
      // The half-pixel offset centres each point on one pixel. Vertex i lands on column i % 100 of
      // row i / 100, so i is also its index in the pixels read back, and the 3000 vertices fill 30
      // rows.
      vertices.emplace_back(float(i % kSide) + 0.5f, float(i / kSide) + 0.5f, 0.0f);
      texcoords.emplace_back(float(i) / 3000.0f, 0.5f, 0.0f);
    }
    std::vector<int> indices;
    for (int i = 0; i < 3000; ++i) {
      indices.push_back(i);
      // Adds 30 bad entries, half of them -1 and half past the last vertex, such as 3100 for i =
      // 100.
      if (i % 100 == 0) indices.push_back(i % 200 == 0 ? -1 : 3000 + i);  // out of range: skipped
    }
    IndexVertices(GL_POINTS, vertices, normals, texcoords, indices, 0, int(indices.size()));
    // This range and the next reach outside the index vector and have to be cut to it. Any valid
    // index they draw again hits a pixel already lit with the same coordinate, so the totals below
    // do not change.
    IndexVertices(GL_POINTS, vertices, normals, texcoords, indices, int(indices.size()) - 5, 1000);
    IndexVertices(GL_POINTS, vertices, normals, texcoords, indices, -20, 10);
    const auto pixels = target.Read();
    int lit = 0, wrongTex = 0;
    for (int i = 0; i < kSide * kSide; ++i) {
      if (pixels[i][2] != 1.0f) continue;
      ++lit;
      // Neighbouring vertices differ by 1/3000, about 3.3e-4, so a coordinate taken from the wrong
      // vertex exceeds the tolerance of 1e-4.
      if (std::fabs(pixels[i][0] - float(i) / 3000.0f) > 1e-4f) ++wrongTex;
    }
    EXPECT_EQ(lit, 3000);
    EXPECT_EQ(wrongTex, 0);
  });
}

TEST(GLDrawing, ObjectArrayRefusesAVertexPastItsCapacity) {
  gltest::RunOnWorker([] {
    gltest::DrawTarget target(kSize, kSize);
    RasterProjection(kSize, kSize);
    {
      // The inner scope matters: the array must be destroyed before the pixels are read, or its
      // points would not be there yet.
      ObjectArray array(GL_POINTS, 2);
      EXPECT_TRUE(array.AddVertex(p3f(1.5f, 1.5f, 0)));
      EXPECT_TRUE(array.AddVertex(p3f(2.5f, 1.5f, 0)));
      EXPECT_FALSE(array.AddVertex(p3f(3.5f, 1.5f, 0)));
      EXPECT_EQ(array.Count(), 2);
    }  // drawn by the destructor
    const auto pixels = target.Read();
    EXPECT_EQ(pixels[1 * kSize + 1][2], 1.0f);
    EXPECT_EQ(pixels[1 * kSize + 2][2], 1.0f);
    EXPECT_EQ(pixels[1 * kSize + 3][2], 0.0f);
    ObjectArray empty(GL_POINTS, 0);
    EXPECT_FALSE(empty.AddVertex(p3f(0, 0, 0)));
    ObjectArray drawn(GL_POINTS, 4);
    drawn.AddVertex(p3f(5.5f, 5.5f, 0));
    drawn.Draw();
    drawn.Initialize();  // count 0, nothing drawn at the end
    EXPECT_EQ(drawn.Count(), 0);
    // Finalize gives up the capacity as well as the vertices, so later additions are refused just
    // as for an array made with capacity 0.
    drawn.Finalize();
    EXPECT_EQ(drawn.Capacity(), 0);
    EXPECT_FALSE(drawn.AddVertex(p3f(0, 0, 0)));
  });
}

TEST(GLPicking, SelectAnswersTheQuadUnderThePoint) {
  gltest::RunOnWorker([] {
    gltest::DrawTarget target(kSize, kSize, false);
    auto pick = [](float x, float y, bool draw) {
      Select select(x, y, 2);
      EXPECT_TRUE(Select::IsSelectMode());
      if (draw) {
        // GL ignores glLoadName outside selection mode and rejects it while the name stack is
        // empty, so the Select constructor must both enter the mode and push a first name.
        glLoadName(7);
        sPlane.Draw(-1, -1, 0, 1, 0);  // the left half
        glLoadName(9);
        sPlane.Draw(0, -1, 1, 1, 0);  // the right half
      }
      // Converting to unsigned int is what ends selection mode and yields the hit, so it has to
      // come after the drawing.
      const unsigned int name = select;
      EXPECT_FALSE(Select::IsSelectMode());
      return name;
    };
    GLdouble before[16];
    glGetDoublev(GL_PROJECTION_MATRIX, before);
    EXPECT_EQ(pick(10, 8, true), 7u);
    EXPECT_EQ(pick(50, 8, true), 9u);
    // A miss answers 0, which makes 0 unusable as the name of an object.
    EXPECT_EQ(pick(10, 8, false), 0u);
    GLdouble after[16];
    glGetDoublev(GL_PROJECTION_MATRIX, after);
    // Compared without tolerance: after three picks the projection must be exactly the one found
    // before them.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], before[i]);
  });
}

TEST(GLPicking, FeedbackAnswersTheBoxOfTheDrawnQuad) {
  gltest::RunOnWorker([] {
    gltest::DrawTarget target(kSize, kSize, false);
    {
      Feedback feedback(GL_2D);
      EXPECT_TRUE(Feedback::IsFeedbackMode());
      DrawQuad(p3f(-0.5f, -0.5f, 0), p3f(0.5f, -0.5f, 0), p3f(0.5f, 0.75f, 0), p3f(-0.5f, 0.75f, 0));
      const Region3d box = feedback.GetMinMax();
      EXPECT_FALSE(Feedback::IsFeedbackMode());
      ASSERT_TRUE(box.valid);
      // Window coordinates follow from (ndc + 1) * 32: -0.5 becomes 16, 0.5 becomes 48 and 0.75
      // becomes 56. GL_2D feedback carries no depth, so z stays 0.
      EXPECT_FLOAT_EQ(box.minimum.x, 16);
      EXPECT_FLOAT_EQ(box.minimum.y, 16);
      EXPECT_FLOAT_EQ(box.maximum.x, 48);
      EXPECT_FLOAT_EQ(box.maximum.y, 56);
      EXPECT_EQ(box.maximum.z, 0.0f);
      const Region3d again = feedback.GetMinMax();  // outside feedback mode: unchanged
      EXPECT_FLOAT_EQ(again.maximum.y, 56);
    }
    {
      Feedback feedback(GL_3D_COLOR);
      glBegin(GL_POINTS);
      glVertex3f(0, 0, 0.5f);
      glEnd();
      const Region3d box = feedback.GetMinMax();
      ASSERT_TRUE(box.valid);
      EXPECT_FLOAT_EQ(box.minimum.x, 32);
      // The default depth range maps z = 0.5 to (0.5 + 1) / 2 = 0.75.
      EXPECT_NEAR(box.minimum.z, 0.75, 1e-6);
    }
    {
      Feedback feedback(GL_2D);
      sBigGrid.Draw();  // more than the buffer holds: GL answers -1 values
      EXPECT_FALSE(feedback.GetMinMax().valid);
    }
    EXPECT_FALSE(Feedback::IsFeedbackMode());
  });
}

TEST(GLPicking, FeedbackWalkStopsAtTheValuesWritten) {
  // The pass-through token takes one value, here 5, and the polygon token is followed by its
  // vertex count. With n = 8 the pairs (1, 2) and (3, 4) are read; with n = 7 only (1, 2) is
  // complete.
  const GLfloat values[] = {GL_PASS_THROUGH_TOKEN, 5, GL_POLYGON_TOKEN, 1000, 1, 2, 3, 4, 9, 9};
  // The polygon claims 1000 vertices; only the ones within n are read.
  Region3d box = FeedbackBounds(values, 8, GL_2D, Region3d());
  EXPECT_EQ(box.maximum.x, 3.0f);
  EXPECT_EQ(box.maximum.y, 4.0f);
  box = FeedbackBounds(values, 7, GL_2D, Region3d());  // a vertex cut in half is not read
  EXPECT_EQ(box.maximum.x, 1.0f);
  EXPECT_FALSE(FeedbackBounds(values, 0, GL_2D, Region3d()).valid);
  // glRenderMode returns -1 when the feedback buffer overflowed, so its result can be handed over
  // as n and yields an invalid box.
  EXPECT_FALSE(FeedbackBounds(values, -1, GL_2D, Region3d()).valid);
  // In GL_3D_COLOR a vertex takes seven values here, x, y, z and four colour components, which
  // puts the next token at index 8.
  const GLfloat odd[] = {GL_POINT_TOKEN, 1, 2, 3, 0, 0, 0, 0, 1234, 7, 7, 7};
  box = FeedbackBounds(odd, 12, GL_3D_COLOR, Region3d());
  EXPECT_EQ(box.maximum.z, 3.0f);  // colour values skipped; the unknown token ends the walk
  EXPECT_EQ(box.maximum.x, 1.0f);
}

namespace {
void TessBegin(GLenum mode) { glBegin(mode); }
// GLU hands back the data pointer given with the vertex, so it must point to three doubles.
void TessVertex(void* data) { glVertex3dv(static_cast<const GLdouble*>(data)); }
void TessEnd() { glEnd(); }
}  // namespace

TEST(GLDrawing, TesselatorFillsAConcavePolygon) {
  // An L shape in pixel coordinates of the 64 x 64 target.
  GLdouble points[6][3] = {{8, 8, 0}, {56, 8, 0}, {56, 24, 0}, {24, 24, 0}, {24, 56, 0}, {8, 56, 0}};
  Draw([&] {
    RasterProjection(kSize, kSize);
    Tesselator tess;
    // GLU stores every callback under one generic function type and calls it with the signature
    // belonging to its kind, so each function must match the constant it is registered with.
    tess.AddTessCallback(GLU_TESS_BEGIN, reinterpret_cast<Tesselator::Callback>(&TessBegin));
    tess.AddTessCallback(GLU_TESS_VERTEX, reinterpret_cast<Tesselator::Callback>(&TessVertex));
    tess.AddTessCallback(GLU_TESS_END, reinterpret_cast<Tesselator::Callback>(&TessEnd));
    tess.SetTessProperty(GLU_TESS_WINDING_RULE, float(GLU_TESS_WINDING_ODD));
    tess.TessBeginPolygon(nullptr);
    tess.TessBeginContour();
    // The array serves as both coordinates and callback data. GLU may emit vertices as late as
    // TessEndPolygon, so the points must outlive that call; they are declared outside the lambda.
    // No combine callback is registered, so the contour must not cross itself.
    for (auto& p : points) tess.TessVertex(p, p);
    tess.TessEndContour();
    tess.TessEndPolygon();
  },
       [](const gltest::DrawTarget& target) {
         const std::vector<Pt> foot = {{8, 8}, {56, 8}, {56, 24}, {8, 24}};
         const std::vector<Pt> leg = {{8, 8}, {24, 8}, {24, 56}, {8, 56}};
         ExpectCoverage(target, [&](Pt c) {
           // The larger distance describes the union of the two rectangles. (40, 16) is 8 inside
           // the foot and counts as covered; (40, 40) is 16 outside both and must stay untouched.
           return std::max(gltest::InsideDistance(foot, c), gltest::InsideDistance(leg, c));
         }, {}, "L shape");
       });
}

TEST(GLDrawing, PushArraysRestoresTheClientArraysAndColour) {
  gltest::RunOnWorker([] {
    // Vertex, normal and colour arrays start in the opposite state to the one PushArrays sets, so
    // a missing restore shows up. The texture coordinate array is not set here and is expected to
    // be off already.
    glDisableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    SetCurrentColor(Color::Green);
    {
      PushArrays arrays(1, 0, 1);
      EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
      EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
      EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
      EXPECT_TRUE(glIsEnabled(GL_COLOR_ARRAY));
      // Changes the current colour inside the scope. Without a restore the check below would read
      // red 1 and green 0 instead of green's 0 and 1.
      glColor4f(1, 0, 1, 1);
    }
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    GLfloat c[4];
    glGetFloatv(GL_CURRENT_COLOR, c);
    EXPECT_EQ(c[0], 0.0f);
    EXPECT_EQ(c[1], 1.0f);
  });
}

TEST(GLDrawing, QuadricSettingsAndLifetime) {
  gltest::RunOnWorker([] {
    gltest::DrawTarget target(kSize, kSize);
    // glGetError returns one recorded flag per call, so older errors are drained first; otherwise
    // they would be blamed on the cylinder.
    while (glGetError() != GL_NO_ERROR) {
    }
    Quadric q;
    q.Normals(GLU_FLAT);
    q.Orientation(GLU_INSIDE);
    q.Texture(1);
    EXPECT_TRUE(q.Initialize());
    q.DrawCylinder(0.5f, 0.25f, 1.0f, 8, 2);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    q.Finalize();
    EXPECT_TRUE(q.Initialize());  // made again on the next use
  });
}

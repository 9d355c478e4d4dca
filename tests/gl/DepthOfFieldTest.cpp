// Rebuilds the depth-of-field blur on the CPU and compares it with what the card draws. Depth
// gives each pixel a blur radius, a distance pass stores that radius with a weight of one over the
// blurred area, and a gather then sums the neighbours whose blur reaches the pixel. DrawSource
// supplies the colour and depth to both sides as read back from GL, so they start from the same
// rounded input. The CPU side rounds its intermediate results to half floats and 24-bit depths,
// because errors would otherwise build up over the three stages of the post blur. The macro has to
// precede the GL headers for glext.h to declare its prototypes.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "gl/GLDrawTarget.h"
#include "gl/GLWorkerSupport.h"
#include "gl/draw/AntiAliasRender.h"
#include "gl/shader/EffectProgram.h"
#include "gl/texture/RenderedTexture.h"

using namespace OGL_KRV6_AE;

namespace {

using Pixels = std::vector<std::array<float, 4>>;

// The circle-of-confusion model written out in double.
double Distance(double z, double n, double f) { return 2 * n * f / (f + n - (2 * z - 1) * (f - n)); }
// A smoothstep over -200 to 200, moved and scaled to run from -100 to 100. For coc 1, t is 201 /
// 400 = 0.5025, the curve gives 0.50375, and (0.50375 - 0.5) * 200 = 0.75. Beyond 200 the result
// stays at 100.
double Smooth(double coc) {
  const double t = std::clamp((coc + 200) / 400, 0.0, 1.0);
  return (t * t * (3 - 2 * t) - 0.5) * 200;
}
// The blur radius of window depth z, as the card computes it (the difference not truncated).
float Radius(float z, float n, float f, float focus, float aperture) {
  // Turns window depth into distance: z = 0 gives n and z = 1 gives f.
  const float d = 2.0f * n * f / (f + n - (2.0f * z - 1.0f) * (f - n));
  // Smooth yields a diameter, hence the half. In focus the radius is 0.375 and not 0, so a sharp
  // pixel still covers itself.
  return float(Smooth(1.0f + std::fabs(d - focus) * aperture / (d * 4.0f))) / 2.0f;
}
// How much of the pixel at offset (ox, oy) a disc of radius r covers: all of it up to r - 0.5,
// nothing past r + 0.5. On the rim it takes the longer-axis coordinate where the ray leaves the
// disc. For offset (3, 0) and r = 3.2 that is 3.2, and the fraction of 3.7 gives 0.7. Offset 0
// passes the first test for any r, so the square root is never divided by as 0.
float Coverage(float ox, float oy, float r) {
  const float d2 = ox * ox + oy * oy, inner = (r - 0.5f) * (r - 0.5f), outer = (r + 0.5f) * (r + 0.5f);
  if (d2 <= inner) return 1.0f;
  if (d2 > outer) return 0.0f;
  const float e = std::max(std::fabs(ox), std::fabs(oy)) * r / std::sqrt(d2);
  return e + 0.5f - std::floor(e + 0.5f);
}
// Sums the coverage along a line through the centre, counting each step twice for its two
// directions. Steps are stretched so that the longer axis moves one whole pixel, as in the gather.
// For r = 2.5 along x, offsets 1 and 2 count fully and 3 gives 0, so the sum is 1 + 2 + 2 = 5.
float StripeArea(float r, float ax, float ay) {
  const float m = std::max(std::fabs(ax), std::fabs(ay));
  float sum = 1;
  for (int k = 1; k <= int(std::ceil(r)); ++k) sum += 2 * Coverage(std::fabs(ax) / m * k, std::fabs(ay) / m * k, r);
  return sum;
}
// Sums the disc from one eighth of it: pixels between axis and diagonal stand for 8, those on an
// axis or a diagonal for 4. For r = 1 the axis gives 4 * 0.5 and the diagonal about 4 * 0.207, so
// the area is about 3.83.
float CircleArea(float r) {
  float sum = 1;
  for (int y = 1; y <= int(std::ceil(r + 0.5f)); ++y) {
    for (int x = 1; x < y; ++x) sum += 8 * Coverage(float(x), float(y), r);
    sum += 4 * Coverage(0, float(y), r) + 4 * Coverage(float(y), float(y), r);
  }
  return sum;
}

// The near and far distances of the depth model. The tests never hand them to AntiAliasRender, so
// they must equal the ones it works with; kFar also scales the stored radius.
constexpr float kNear = 10, kFar = 10000;

// The value stored in a half float (the render targets' pixel type here), rounded to nearest.
float Depth24(float v) { return float(std::round(double(v) * 16777215.0) / 16777215.0); }

float Half(float v) {
  if (v == 0 || !std::isfinite(v)) return v;
  int e = 0;
  std::frexp(v, &e);
  // A half float keeps 11 significant bits, so the step is 2^(e - 11): for v = 1, e is 1 and the
  // step 2^-10. Below the normal range the step stops shrinking at 2^-24.
  const double step = std::ldexp(1.0, std::max(e - 11, -24));
  return float(std::nearbyint(double(v) / step) * step);
}

// A drawn source as read back from GL. Both arrays hold w * h entries with the bottom row first,
// so pixel (x, y) is at y * w + x.
struct Scene {
  int w, h;
  Pixels colour;
  std::vector<float> depth;
};

// Draws into the source: a clear to transparent black and depth 1, then the draw function
// under identity matrices (window depth = (z + 1) / 2) with the depth test on.
template <class Draw>
Scene DrawSource(RenderedTexture& source, int w, int h, Draw draw) {
  source.Resize(w, h, GL_RGBA, GL_FLOAT);
  EXPECT_TRUE(source.Select());
  glClearColor(0, 0, 0, 0);
  glClearDepth(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // Blending and texturing are off so that the colour given to glColor4f is what gets stored.
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_RECTANGLE_ARB);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  draw();
  glFinish();
  Scene s{w, h, Pixels(std::size_t(w) * h), std::vector<float>(std::size_t(w) * h)};
  // Reading the result back, instead of computing it, gives the CPU the same rounded colour and
  // depth that the card will sample.
  glReadPixels(0, 0, w, h, GL_RGBA, GL_FLOAT, s.colour.data());
  glReadPixels(0, 0, w, h, GL_DEPTH_COMPONENT, GL_FLOAT, s.depth.data());
  glDisable(GL_DEPTH_TEST);
  return s;
}

// Sizes and clears the three textures the passes work in. Tests that call a RenderDof function
// directly do this first; the one driven by Next does not need to.
void PrepareTextures(AntiAliasRender& aa, int w, int h) {
  aa.SetViewportSize(float(w), float(h));
  for (RenderedTexture* t : {&aa.DistanceTexture(), &aa.BlurTexture(0), &aa.BlurTexture(1)}) {
    t->Resize(w, h, GL_RGBA, GL_FLOAT);
    t->Clear();
  }
}

Pixels ReadTexture(RenderedTexture& texture, std::vector<float>* depth = nullptr) {
  // MakeCurrent switches the framebuffer, so the caller's binding is remembered here and put back
  // before returning.
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
  texture.MakeCurrent();
  glFinish();
  Pixels out(std::size_t(texture.Width()) * texture.Height());
  glReadPixels(0, 0, texture.Width(), texture.Height(), GL_RGBA, GL_FLOAT, out.data());
  if (depth != nullptr) {
    depth->resize(out.size());
    glReadPixels(0, 0, texture.Width(), texture.Height(), GL_DEPTH_COMPONENT, GL_FLOAT, depth->data());
  }
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, GLuint(bound));
  return out;
}

// The allowed error for a value kept in half floats: a relative part, and a constant one so that
// values near 0 have some room.
double Tol(double v) { return std::fabs(v) / 1024 + 1.0 / 16384; }

// A quad of constant window depth z over the pixel box.
void Box(int w, int h, float x0, float y0, float x1, float y1, float z, const std::array<float, 4>& c) {
  glColor4f(c[0], c[1], c[2], c[3]);
  // Window depth and pixel positions are mapped to -1 to 1, which is right only under identity
  // matrices: with w = 48, x0 = 16 becomes 16 / 48 * 2 - 1 = -1/3.
  const float d = 2 * z - 1;
  glBegin(GL_QUADS);
  glVertex3f(x0 / w * 2 - 1, y0 / h * 2 - 1, d);
  glVertex3f(x1 / w * 2 - 1, y0 / h * 2 - 1, d);
  glVertex3f(x1 / w * 2 - 1, y1 / h * 2 - 1, d);
  glVertex3f(x0 / w * 2 - 1, y1 / h * 2 - 1, d);
  glEnd();
}

// One stripe stage on the CPU: the distance pass over the whole image, then the gather.
void CpuStripe(int w, int h, const Pixels& colour, const std::vector<float>& depth, float aperture, float focus,
               float angle, float reach, Pixels& outColour, std::vector<float>& outDepth) {
  const float ax = std::cos(angle), ay = std::sin(angle);
  std::vector<std::array<float, 4>> dist(colour.size());
  for (std::size_t i = 0; i < colour.size(); ++i) {
    const float z = depth[i];
    // Depth exactly 0 or 1 counts as not drawn. Such a pixel gets weight 0, and the gather skips
    // it.
    if (z > 0 && z < 1) {
      const float r = Radius(z, kNear, kFar, focus, aperture);
      // Holds the inverted depth, the radius as a fraction of kFar, the weight and a mark for
      // drawn pixels. A pixel spreads over its area, so each receiver gets one over that area.
      dist[i] = {Half(1 - z), Half(r / kFar), Half(1 / StripeArea(r, ax, ay)), 1};
    } else {
      dist[i] = {0, 0, 0, 0};
    }
  }
  // Scaled so the longer axis moves one pixel per step: at 45 degrees each step is (1, 1) up to
  // sign and rounding.
  const float m = std::max(std::fabs(ax), std::fabs(ay));
  const float sx = ax / m, sy = ay / m;
  const int r = int(std::ceil(reach));
  outColour.assign(colour.size(), {0, 0, 0, 0});
  outDepth.assign(colour.size(), 1.0f);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::array<double, 4> sum = {0, 0, 0, 0};
      // Starts at the background's depth, so a pixel that gathers nothing keeps 1.
      float gathered = 1;
      for (int k = 0; k <= 2 * r; ++k) {
        // Samples run outwards in the order 0, +1, -1, +2, -2: k = 3 gives 2 and k = 4 gives -2.
        // The order matters, because the test on d below depends on what has been gathered before.
        const float mk = float((k + 1) / 2) * (k % 2 == 1 ? 1.0f : -1.0f);
        const float ox = sx * mk, oy = sy * mk;
        // Left and below the image the edge texel repeats; the target's storage goes on to
        // the right and above, cleared when it was made.
        const int tx = std::max(int(std::floor(float(x) + 0.5f + ox)), 0);
        const int ty = std::max(int(std::floor(float(y) + 0.5f + oy)), 0);
        if (tx >= w || ty >= h) continue;
        const auto& t = dist[std::size_t(ty) * w + tx];
        if (t[2] == 0) continue;
        // The neighbour's own radius decides whether it reaches this pixel; this pixel's radius
        // plays no part.
        const float c = Coverage(ox, oy, t[1] * kFar);
        if (c <= 0) continue;
        const float d = 1 - t[0];
        // While alpha is below 1 a sample at any depth is added. After that, only one at least as
        // near as the nearest so far counts, so things behind a filled pixel don't shine through.
        if (d <= gathered || sum[3] < 1) {
          const auto& s = colour[std::size_t(ty) * w + tx];
          for (int ch = 0; ch < 4; ++ch) sum[ch] += double(s[ch]) * (t[2] * c);
          gathered = std::min(gathered, d);
        }
      }
      // Neighbours with different radii have different weights, so a sum may pass 1 and is clamped
      // before it is rounded.
      for (int ch = 0; ch < 4; ++ch)
        outColour[std::size_t(y) * w + x][ch] = Half(float(std::clamp(sum[ch], 0.0, 1.0)));
      // The nearest depth gathered goes to the next stage, where it gives the smeared pixel its
      // radius.
      outDepth[std::size_t(y) * w + x] = gathered;
    }
  }
}

// The post blur on the CPU: three stages at 45, 105 and 165 degrees, depths written at 24 bits.
Pixels CpuPostBlur(const Scene& scene, float aperture, float focus, const AntiAliasRender& aa) {
  const float r = aperture / 1.9318519f;
  float smallest = 0, largest = 0;
  // The span 0 to 1 covers all depths, so half the largest diameter plus one pixel is far enough
  // to find any neighbour whose blur arrives here.
  aa.CoCFromDepth(r, 0, 1, smallest, largest);
  const float reach = std::ceil(largest / 2) + 1;
  Pixels colour = scene.colour;
  std::vector<float> depth = scene.depth;
  for (const float angle : {0.7853982f, 1.8325958f, 2.8797934f}) {
    Pixels c;
    std::vector<float> d;
    CpuStripe(scene.w, scene.h, colour, depth, r, focus, angle, reach, c, d);
    // Each stage reads the depth the last one wrote, so it is rounded as the depth buffer would
    // round it.
    for (float& v : d) v = Depth24(v);
    colour = c;
    depth = d;
  }
  return colour;
}

double WorstDifference(const Pixels& a, const Pixels& b) {
  double worst = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    for (int c = 0; c < 4; ++c) worst = std::max(worst, std::fabs(double(a[i][c]) - b[i][c]));
  return worst;
}

// The two planes of the blur tests: a far one over everything and a nearer box.
void TwoPlanes(int w, int h) {
  // Drawn far plane first; the box is nearer and passes GL_LESS. The plane lies at a distance of
  // about 6669 and the box at about 39.9.
  Box(w, h, 0, 0, float(w), float(h), 0.9995f, {0.2f, 0.4f, 0.9f, 1});
  Box(w, h, 16, 12, 30, 26, 0.75f, {1, 0.5f, 0.1f, 1});
}

}  // namespace

TEST(GLDepthOfField, CircleOfConfusionOfADepthSpan) {
  AntiAliasRender aa(0, 100, 10);
  // Each row is an aperture and the two window depths of a span. The last lies just in front of
  // the focus, at distances of about 98.1 and 99.1, where truncation counts: the differences
  // become 1 and 0.
  const float cases[][3] = {{10, 0.2f, 0.3f}, {10, 0.9f, 0.999f}, {10, 0.0f, 1.0f}, {40, 0.5f, 0.95f},
                            {2, 0.01f, 0.02f}, {-10, 0.3f, 0.6f}, {10, 0.899f, 0.9f}};
  for (const auto& c : cases) {
    const double da = Distance(c[1], kNear, kFar), db = Distance(c[2], kNear, kFar);
    // The whole-span function truncates the distance from the focus to an integer, which Radius
    // does not, so the formula is written out here.
    const double ca = Smooth(std::fabs(std::trunc(float(da) - 100.0f)) * c[0] / (da * 4) + 1);
    const double cb = Smooth(std::fabs(std::trunc(float(db) - 100.0f)) * c[0] / (db * 4) + 1);
    float smallest = -1, largest = -1;
    aa.CoCFromDepth(c[0], c[1], c[2], smallest, largest);
    EXPECT_NEAR(largest, std::max(ca, cb), 1e-3) << c[0] << " " << c[1] << " " << c[2];
    // A span with the focus inside contains a sharp point, so its smallest value is 0 and not the
    // lesser of its two ends.
    const double low = da < 100 && 100 < db ? 0.0 : std::min(ca, cb);
    EXPECT_NEAR(smallest, low, 1e-3) << c[0] << " " << c[1] << " " << c[2];
  }
  // The focal plane itself: coc 1 maps to 0.75.
  EXPECT_NEAR(Smooth(1), 0.75, 1e-3);
  float smallest = 0, largest = 0;
  aa.CoCFromDepth(10, 0.0f, 1.0f, smallest, largest);
  EXPECT_EQ(smallest, 0.0f);  // the span crosses the focal plane
}

TEST(GLDepthOfField, DistancePassesWriteRadiusAndWeightPerPixel) {
  gltest::RunOnWorker([] {
    constexpr int kW = 96, kH = 8;
    constexpr float kFocus = 60, kAperture = 12;
    RenderedTexture source;
    // A depth ramp over x in the lower six rows; the top two stay background.
    const Scene scene = DrawSource(source, kW, kH, [&] {
      // Depth follows x from 0 to 1, so one draw tests many radii. The top at 0.5 is row (0.5 + 1)
      // / 2 * 8 = 6.
      glBegin(GL_QUADS);
      glColor4f(1, 1, 1, 1);
      glVertex3f(-1, -1, -1);
      glVertex3f(1, -1, 1);
      glVertex3f(1, 0.5f, 1);
      glVertex3f(-1, 0.5f, -1);
      glEnd();
    });
    AntiAliasRender aa(0, kFocus, kAperture);
    PrepareTextures(aa, kW, kH);
    for (const bool circle : {false, true}) {
      gltest::DrawTarget out(kW, kH, false);
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      glOrtho(0, kW, 0, kH, -1, 1);
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      glEnable(GL_DEPTH_TEST);
      // With GL_ALWAYS the depth already in the target can't reject what the pass draws.
      glDepthFunc(GL_ALWAYS);
      if (circle)
        aa.RenderDofCircleDepth(&source, kAperture, Region(kW, kH));
      else
        aa.RenderDofStripeDepth(&source, kAperture, p2f(1, 0), Region(kW, kH));
      glUseProgram(0);
      const Pixels got = out.Read();
      int checked = 0;
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          const std::size_t i = std::size_t(y) * kW + x;
          const float z = scene.depth[i];
          const auto& p = got[i];
          // Where the source was not drawn, the pass must leave colour 0 and depth 1; the gather
          // takes weight 0 as a sign to skip.
          if (!(z > 0 && z < 1)) {
            for (int c = 0; c < 4; ++c) ASSERT_EQ(p[c], 0.0f) << x << "," << y;
            ASSERT_EQ(out.Depth(x, y), 1.0f);
            continue;
          }
          const float r = Radius(z, kNear, kFar, kFocus, kAperture);
          auto area = [&](float radius) { return circle ? CircleArea(radius) : StripeArea(radius, 1, 0); };
          // Skip radii where a rounding step of the radius jumps the area.
          if (std::fabs(area(r * 1.0005f) - area(r * 0.9995f)) > 0.01f * area(r)) continue;
          ASSERT_NEAR(p[0], 1 - z, Tol(1 - z)) << x << "," << y;
          ASSERT_NEAR(p[1], r / kFar, 2e-3 * r / kFar + 1e-7) << x << "," << y;
          ASSERT_NEAR(p[2], 1 / area(r), Tol(1 / area(r)) + 1e-3 / area(r)) << x << "," << y << " r " << r;
          ASSERT_EQ(p[3], 1.0f);
          ++checked;
        }
      }
      // The skip above could otherwise empty the test: at least 385 of the ramp's 576 pixels must
      // really be compared.
      EXPECT_GT(checked, kW * 4);
    }
    // The area of a disc at a few radii, counted on one eighth and mirrored, against the full
    // sum over the grid.
    for (const float r : {0.375f, 1.0f, 2.5f, 10.0f}) {
      double full = 0;
      const int n = int(std::ceil(r + 1));
      for (int y = -n; y <= n; ++y)
        for (int x = -n; x <= n; ++x) full += x == 0 && y == 0 ? 1.0 : Coverage(float(x), float(y), r);
      EXPECT_NEAR(CircleArea(r), full, 1e-3) << r;
    }
  });
}

TEST(GLDepthOfField, AStripeGatherAtAngleZeroSpreadsAlongXOnly) {
  gltest::RunOnWorker([] {
    constexpr int kW = 64, kH = 32;
    RenderedTexture source;
    // A small bright block near the far plane: blurred widely.
    DrawSource(source, kW, kH, [&] { Box(kW, kH, 30, 14, 32, 16, 0.9999f, {1, 1, 1, 1}); });
    AntiAliasRender aa(0, 100, 20);
    PrepareTextures(aa, kW, kH);
    gltest::DrawTarget out(kW, kH, false);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kW, 0, kH, -1, 1);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    // The box is in pixels for x and y and in window depth for z.
    const Region3d box(p3f(20, 10, 0.5f), p3f(40, 20, 1));
    float smallest = 0, largest = 0;
    aa.CoCFromDepth(20, 0.5f, 1, smallest, largest);
    const float reach = std::ceil(largest / 2) + 1;
    const Region3d got = aa.RenderDofStripeBlur(&source, 20, 0, box);
    glUseProgram(0);
    ASSERT_TRUE(got.valid);
    // The answer is the box grown by the reach along the stripe and cut off at the viewport. The
    // stripe runs along x, so y stays 10 to 20.
    EXPECT_FLOAT_EQ(got.minimum.x, std::max(0.0f, 20 - reach));
    EXPECT_FLOAT_EQ(got.maximum.x, std::min(float(kW), 40 + reach));
    EXPECT_EQ(got.minimum.y, 10);
    EXPECT_EQ(got.maximum.y, 20);
    const Pixels pixels = out.Read();
    int lit = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const float v = pixels[std::size_t(y) * kW + x][3];
        // The block fills rows 14 and 15, and a stripe along x must not carry it into others.
        if (y < 14 || y >= 16) {
          ASSERT_EQ(v, 0.0f) << x << "," << y;
        }
        if (v > 0) ++lit;
      }
    // Two columns by two rows were drawn; a radius near 2.2 lights about six columns, or 12
    // pixels.
    EXPECT_GT(lit, 2 * 4);  // wider than the two columns drawn
    // A null source or an empty box draws nothing and answers an empty box.
    for (const Region3d& b : {box, Region3d()}) {
      // The first round pairs a valid box with no source, the second a real source with an empty
      // box, so each reason is tested alone.
      RenderedTexture* src = b.valid ? nullptr : &source;
      EXPECT_FALSE(aa.RenderDofStripeBlur(src, 20, 0, b).valid);
      EXPECT_FALSE(aa.RenderDofCircleBlur(src, 20, b).valid);
      EXPECT_FALSE(aa.RenderDofBlur(src, 20, b).valid);
      EXPECT_FALSE(aa.RenderDofFixedBlur(src, b, EffectProgram::sThreshold).valid);
    }
  });
}

TEST(GLDepthOfField, PostBlurOfTwoPlanesMatchesThreeStripeGathers) {
  gltest::RunOnWorker([] {
    constexpr int kW = 48, kH = 40;
    RenderedTexture source;
    const Scene scene = DrawSource(source, kW, kH, [&] { TwoPlanes(kW, kH); });
    // Focused near the box (the far plane blurred behind a sharp box), then on the far plane
    // (the box blurred over it: once a pixel gathered alpha 1, samples behind it drop out).
    // Three half-float stages of weighted sums stay within 2e-3 of the CPU.
    struct Case {
      float focus, aperture;
      int x, y;  // a pixel the blur changes
    };
    // Both pixels lie just left of the box, whose first column is 16, where the blur mixes box and
    // plane.
    for (const Case& c : {Case{30, 6, 15, 19}, Case{6000, 1.5f, 14, 19}}) {
      AntiAliasRender aa(0, c.focus, c.aperture);
      PrepareTextures(aa, kW, kH);
      gltest::DrawTarget out(kW, kH, false);
      const Region3d whole(p3f(0, 0, 0), p3f(kW, kH, 1));
      const Region3d got = aa.RenderDofBlur(&source, c.aperture, whole);
      glUseProgram(0);
      ASSERT_TRUE(got.valid);
      // The blur can't grow past the viewport, so a box that already spans it comes back with the
      // same width.
      EXPECT_EQ(got.minimum.x, 0);
      EXPECT_EQ(got.maximum.x, kW);
      const Pixels pixels = out.Read();
      EXPECT_LT(WorstDifference(pixels, CpuPostBlur(scene, c.aperture, c.focus, aa)), 2e-3) << c.focus;
      const std::size_t i = std::size_t(c.y) * kW + c.x;
      // Guards against a blur that does nothing on both sides: the chosen pixel has to differ from
      // the source.
      EXPECT_GT(std::fabs(pixels[i][0] - scene.colour[i][0]), 0.01f) << c.focus;
      // Both blur textures are left cleared over the region.
      for (int t = 0; t < 2; ++t) {
        const Pixels left = ReadTexture(aa.BlurTexture(t));
        for (const auto& p : left) ASSERT_EQ(p[3], 0.0f);
      }
    }
  });
}

TEST(GLDepthOfField, AOnePassFrameWithApertureIsPostBlurredIntoTheCallersTarget) {
  gltest::RunOnWorker([] {
    constexpr int kW = 48, kH = 40;
    constexpr float kFocus = 30, kAperture = 6;
    RenderedTexture reference;
    const Scene scene = DrawSource(reference, kW, kH, [&] { TwoPlanes(kW, kH); });
    // Made after the reference scene, so this target and not the reference is the current one when
    // the frame starts.
    gltest::DrawTarget out(kW, kH, false);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    AntiAliasRender aa(0, kFocus, kAperture);
    // One pass leaves no room to blur by moving the camera between passes, so the whole aperture
    // is left to the post blur.
    ASSERT_EQ(aa.Passes(), 1);
    ASSERT_EQ(aa.PostBlurRadius(), kAperture);
    int calls = 0;
    // The body runs once. The blur must therefore happen in the Next call that returns false, and
    // the target holds the finished picture only after the loop.
    while (aa.Next()) {
      ++calls;
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LESS);
      TwoPlanes(kW, kH);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(aa.WholeViewport());  // the post blur narrows the work to what it wrote
    EXPECT_LT(WorstDifference(out.Read(), CpuPostBlur(scene, kAperture, kFocus, aa)), 2e-3);
  });
}

TEST(GLDepthOfField, CircleGatherAndDepthSmoothingMatchTheirCpuForms) {
  gltest::RunOnWorker([] {
    constexpr int kW = 40, kH = 36;
    constexpr float kFocus = 30, kAperture = 3;
    RenderedTexture source;
    const Scene scene = DrawSource(source, kW, kH, [&] {
      Box(kW, kH, 0, 0, 28, float(kH), 0.9995f, {0.2f, 0.4f, 0.9f, 1});  // the right columns stay empty
      Box(kW, kH, 10, 8, 20, 20, 0.75f, {1, 0.5f, 0.1f, 1});
    });
    AntiAliasRender aa(0, kFocus, kAperture);
    PrepareTextures(aa, kW, kH);
    {
      gltest::DrawTarget out(kW, kH, false);
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      glOrtho(0, kW, 0, kH, -1, 1);
      const Region3d got = aa.RenderDofCircleBlur(&source, kAperture, Region3d(p3f(0, 0, 0), p3f(kW, kH, 1)));
      glUseProgram(0);
      ASSERT_TRUE(got.valid);
      float smallest = 0, largest = 0;
      aa.CoCFromDepth(kAperture, 0, 1, smallest, largest);
      // The search square must hold the largest radius, or the CPU would miss neighbours the card
      // adds.
      const int r = int(std::ceil(std::ceil(largest / 2 + 1) + 1));
      std::vector<std::array<float, 4>> dist(scene.colour.size());
      for (std::size_t i = 0; i < dist.size(); ++i) {
        const float z = scene.depth[i];
        const float radius = z > 0 && z < 1 ? Radius(z, kNear, kFar, kFocus, kAperture) : 0;
        dist[i] = z > 0 && z < 1 ? std::array<float, 4>{Half(1 - z), Half(radius / kFar), Half(1 / CircleArea(radius)), 1}
                                 : std::array<float, 4>{0, 0, 0, 0};
      }
      Pixels expected(scene.colour.size());
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          std::array<double, 4> sum = {0, 0, 0, 0};
          for (int oy = -r; oy <= r; ++oy)
            for (int ox = -r; ox <= r; ++ox) {
              // Cuts the square down to a disc, leaving out offsets at exactly r.
              if (ox * ox + oy * oy >= r * r) continue;
              const int tx = std::max(x + ox, 0), ty = std::max(y + oy, 0);
              if (tx >= kW || ty >= kH) continue;
              const auto& t = dist[std::size_t(ty) * kW + tx];
              if (t[2] == 0) continue;
              const float c = Coverage(float(ox), float(oy), t[1] * kFar);
              if (c <= 0) continue;
              // Unlike the stripe gather there is no depth test here, so the order of the samples
              // doesn't matter.
              for (int ch = 0; ch < 4; ++ch) sum[ch] += double(scene.colour[std::size_t(ty) * kW + tx][ch]) * (t[2] * c);
            }
          for (int ch = 0; ch < 4; ++ch) expected[std::size_t(y) * kW + x][ch] = float(std::clamp(sum[ch], 0.0, 1.0));
        }
      EXPECT_LT(WorstDifference(out.Read(), expected), 2e-3);
    }
    {
      // Smoothing: the colour passes through; the depth is the mean over the drawn pixels
      // within the radius, along x and then along y.
      constexpr float kRadius = 3;
      gltest::DrawTarget out(kW, kH, false);
      aa.RenderDofSmooth(&source, kRadius, Region(kW, kH));
      glUseProgram(0);
      const Pixels colour = out.Read();
      // One smoothing pass along the axis (ax, ay). Pixels that don't count keep depth 1, and both
      // passes take alpha from the original scene.
      auto pass = [&](const std::vector<float>& depth, int ax, int ay) {
        std::vector<float> result(depth.size(), 1.0f);
        auto counts = [&](int x, int y) {
          if (x < 0 || y < 0 || x >= kW || y >= kH) return false;  // outside: cleared storage
          const std::size_t i = std::size_t(y) * kW + x;
          return depth[i] < 1 && scene.colour[i][3] > 0;
        };
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x) {
            if (!counts(x, y)) continue;
            double sum = depth[std::size_t(y) * kW + x];
            int n = 1;
            for (int k = 1; k <= int(kRadius); ++k)
              for (const int side : {1, -1}) {
                // Positions left of or below the image repeat the edge pixel: at x = 0 the three
                // samples to the left all read column 0, which is then averaged in four times.
                const int qx = std::max(x + side * k * ax, 0), qy = std::max(y + side * k * ay, 0);
                if (counts(qx, qy)) sum += depth[std::size_t(qy) * kW + qx], ++n;
              }
            // Dividing by the samples that counted keeps empty neighbours from pulling the depth
            // towards 1.
            result[std::size_t(y) * kW + x] = Depth24(float(sum / n));
          }
        return result;
      };
      // The second pass works on the rounded output of the first, so the order x then y has to
      // match the card's.
      const std::vector<float> expected = pass(pass(scene.depth, 1, 0), 0, 1);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const std::size_t i = std::size_t(y) * kW + x;
          // Smoothing touches depth alone, so colour is compared exactly and depth within 1e-5.
          for (int c = 0; c < 4; ++c) ASSERT_EQ(colour[i][c], scene.colour[i][c]) << x << "," << y;
          ASSERT_NEAR(out.Depth(x, y), expected[i], 1e-5) << x << "," << y;
        }
    }
  });
}

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <vector>

#include "../image/queue/QueueTestSupport.h"
#include "PolygonTestSupport.h"
#include "ResampleTestSupport.h"
#include "platform/math/QuadriLateral.h"
#include "resample/polygon/PolygonBlur.h"
#include "resample/tasks/ByteInterpMatrix.h"
#include "resample/tasks/ResampleLighting.h"
#include "resample/tasks/ResampleProcess.h"

using namespace resampletest;
using namespace polygontest;

namespace {

// A host without a job queue that counts the progress questions and can say stop.
class SerialHost : public ScriptedHost {
 public:
  BankQueue* GetBankQueue() override { return nullptr; }
  bool ProgressReport(int, int, bool) override { return ++mAsked >= mStopAt && mStopAt > 0; }
  int mAsked = 0;
  int mStopAt = 0;
};

TEST(ResampleProcess, InitBoundsIncludesTheBottomLine) {
  SerialHost host;
  PixWorld dest(20, 16), source(8, 8);
  DistortionData data;
  PolygonBlur blur(&host, dest, nullptr, data, true, false);
  ResampleProcess process(blur, source, nullptr);
  process.InitBounds(ShortRect{5, -3, 9, 40});
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(process.Lines().used[i], i >= 5 && i <= 9) << i;
    if (process.Lines().used[i]) {
      EXPECT_EQ(process.Lines().left[i], 0);
      EXPECT_EQ(process.Lines().right[i], 20);
    }
  }
  process.InitBounds(ShortRect{0, 0, 15, -1});
  for (int i = 0; i < 16; ++i) EXPECT_FALSE(process.Lines().used[i]) << i;
}

// Without a queue one task renders every line here and asks at lines 0, 64, 128; the stop
// it is told ends the render as stopped.
TEST(ResampleProcess, SerialTaskAsksEverySixtyFourLinesAndStops) {
  PixWorld source(32, 32), dest(40, 150);
  FillRandom(source, 3);
  Vector2 quad[4] = {{2, 3}, {4, 37}, {148, 39}, {140, 1}};
  DistortionData data;
  data.destPoly = quad;
  {
    SerialHost host;
    PolygonBlur blur(&host, dest, nullptr, data, true, false);
    EXPECT_FALSE(blur.Render(source));
    EXPECT_EQ(host.mAsked, 2 + 3);  // before and after the jobs, and lines 0, 64, 128
  }
  {
    SerialHost host;
    host.mStopAt = 3;  // the question at line 64
    PolygonBlur blur(&host, dest, nullptr, data, true, false);
    EXPECT_TRUE(blur.Render(source));
  }
}

// Lights that record how they were chained.
class ChainLights : public ResampleLighting {
 public:
  explicit ChainLights(int count) : mCount(count) {}
  int LightCount() const override { return mCount; }
  void ApplyLightToLine(int light, int line, const Pix* in, Pix* out, const Pix* unlit, const float*,
                        int width) const override {
    std::lock_guard<std::mutex> lock(mMutex);
    mCalls.push_back(Call{light, line, in, out, unlit});
    for (int x = 0; x < width; ++x) out[x] = in[x];
  }
  struct Call {
    int light, line;
    const Pix* in;
    Pix* out;
    const Pix* unlit;
  };
  int mCount;
  mutable std::mutex mMutex;
  mutable std::vector<Call> mCalls;
};

class LitBlur : public PolygonBlur {
 public:
  LitBlur(Host* host, const PixWorld& dest, const DistortionData& data, ResampleLighting* lights)
      : PolygonBlur(host, dest, nullptr, data, true, false) {
    mLighting = lights;
  }
};

TEST(ResampleTask, ThreeLightsChainThroughThePixelLines) {
  PixWorld source(16, 16), dest(24, 20), plain(24, 20);
  FillRandom(source, 11);
  FillWith(dest, Marker());
  FillWith(plain, Marker());
  Vector2 quad[4] = {{2, 3}, {1, 20}, {18, 22}, {16, 2}};
  DistortionData data;
  data.destPoly = quad;
  SerialHost host;
  ChainLights lights(3);
  LitBlur lit(&host, dest, data, &lights);
  lit.Render(source);
  PolygonBlur unlit(&host, plain, nullptr, data, true, false);
  unlit.Render(source);

  ASSERT_FALSE(lights.mCalls.empty());
  ASSERT_EQ(lights.mCalls.size() % 3, 0u);
  for (size_t i = 0; i < lights.mCalls.size(); i += 3) {
    const auto& a = lights.mCalls[i];
    const auto& b = lights.mCalls[i + 1];
    const auto& c = lights.mCalls[i + 2];
    EXPECT_EQ(a.light, 0);
    EXPECT_EQ(b.light, 1);
    EXPECT_EQ(c.light, 2);
    EXPECT_EQ(b.in, a.out);  // the second light reads what the first wrote
    EXPECT_EQ(c.in, b.out);
    EXPECT_NE(b.out, a.out);
    EXPECT_EQ(c.out, dest.Line(c.line).pixels);  // the last writes the destination row
    // The first light lights the resampled line itself; the later ones see it as the unlit one.
    EXPECT_EQ(a.unlit, nullptr);
    EXPECT_EQ(b.unlit, a.in);
    EXPECT_EQ(c.unlit, a.in);
  }
  // Lights that pass their input on leave the resampled pixels where the render drew.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 24; ++x)
      if (!Same(At(plain, x, y), Marker())) {
        ASSERT_TRUE(Same(At(dest, x, y), At(plain, x, y))) << x << "," << y;
      }
}

// The projective, rectangle and face paths give the same pixels on one processor and on the
// sixteen workers of the job queue.
TEST(ResampleTask, OneAndSixteenProcessorsRenderAlike) {
  PixWorld source(97, 61);
  FillRandom(source, 23);
  Vector2 trapezoid[4] = {{10, 30}, {6, 195}, {152, 212}, {146, 4}};
  Vector2 turned[4] = {{20, 60}, {-10, 160}, {110, 196}, {140, 96}};
  Vector2 frame[4] = {{0, 0}, {0, 97}, {61, 97}, {61, 0}};
  std::vector<QuadriLateral> faces(8);
  for (int k = 0; k < 8; ++k) {
    Vector2 q[4] = {{10, 30.f + 3 * k}, {6, 195.f + 3 * k}, {152, 212.f + 3 * k}, {146, 4.f + 3 * k}};
    faces[size_t(k)].SetCornersFromPoly(q);
  }
  auto render = [&](int path, unsigned long processors) {
    ProcessorScope scope(processors);
    ScriptedHost host;
    PixWorld dest(220, 160);
    FillWith(dest, Marker());
    DistortionData data;
    data.destPoly = path == 1 ? turned : trapezoid;
    data.sourcePoly = frame;
    if (path == 2) {
      data.useFaces = true;
      data.faceQuads = faces.data();
      data.faceCount = 8;
      data.motionBlurType = kMotionBlurSteps;
      data.motionBlurShift = 3;
    }
    PolygonBlur blur(&host, dest, nullptr, data, true, false);
    EXPECT_EQ(blur.IsRectangle(), path == 1);
    blur.Render(source);
    return dest;
  };
  for (int path = 0; path < 3; ++path) {
    const PixWorld one = render(path, 1), many = render(path, 16);
    int drawn = 0;
    for (int y = 0; y < 160; ++y)
      for (int x = 0; x < 220; ++x) {
        ASSERT_TRUE(Same(At(one, x, y), At(many, x, y))) << "path " << path << " at " << x << "," << y;
        drawn += At(one, x, y).alpha != 0 && !Same(At(one, x, y), Marker());
      }
    EXPECT_GT(drawn, 5000) << "path " << path;
  }
}

TEST(ByteInterpMatrix, WeightsOfCentreAndCorner) {
  ByteInterpMatrix m;
  m.ComputeMatrix(0.5f, 0.5f);
  const double unit = BuildTraits::kIsInteger ? 256.0 : 1.0;
  for (double w : {double(m.w0), double(m.w1), double(m.w2), double(m.w3)}) EXPECT_EQ(w, 0.25 * unit);
  EXPECT_EQ(double(m.left), 0.5 * unit);
  EXPECT_EQ(double(m.lower), 0.5 * unit);
  m.ComputeMatrix(0.0f, 0.0f);
  EXPECT_EQ(double(m.w0), unit);
  EXPECT_EQ(double(m.w1) + double(m.w2) + double(m.w3), 0.0);
  // Rounded weights still add up to a whole.
  m.ComputeMatrix(0.3f, 0.7f);
  EXPECT_NEAR(double(m.w0) + m.w1 + m.w2 + m.w3, unit, 1e-6);
}

}  // namespace

/*
 * Renders small quadrilaterals through a PolygonBlur whose lighting object is replaced by a
 * recorder, then checks the recorded counts instead of any pixel colours. When a row's light
 * values are requested, the recorder fills them with a number unique to that row and light. When
 * the line is lit, it compares the values it is handed with the number expected for that line. One
 * test covers the projective and face paths, best and draft quality, and one or sixteen
 * processors. The other drives a ResampleProcess directly so that it can take lines out of the
 * middle of the render.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "../image/queue/QueueTestSupport.h"
#include "PolygonTestSupport.h"
#include "ResampleTestSupport.h"
#include "resample/polygon/PolygonBlur.h"
#include "resample/polygon/PolygonMatrix.h"
#include "resample/tasks/ResampleLighting.h"
#include "resample/tasks/ResampleProcess.h"

using namespace resampletest;
using namespace polygontest;

// The light values a line is lit with come from its own corner row, computed once with that
// row (best quality) or from the line itself (draft), whichever task renders the line.
namespace {

constexpr int kWidth = 40, kHeight = 36, kLights = 2;

// Unique for each pair because light stays below kLights: row 13 gives 26 and 27, row 12 gives 24
// and 25, so a value left from a neighbouring row can't pass.
float Stamp(int row, int light) { return float(row * kLights + light); }

// Lights that stamp each row's values with the row they were computed for, and count the
// lines that are lit with another row's values.
class RowStampLights : public ResampleLighting {
 public:
  // Corner rows number one more than lines, so index kHeight must be valid in mGrid. The sizes are
  // final here, since std::atomic can be neither copied nor moved.
  RowStampLights() : mGrid(kHeight + 1), mDraft(kHeight + 1), mApplied(kHeight) {}
  int LightCount() const override { return kLights; }
  void ComputeGridLightForLine(int row, const PolygonMatrix&, int, int, const LightLines& lines) override {
    ++mGrid[size_t(row)];
    Fill(row, lines);
  }
  void ComputeDraftLightForLine(int line, const PolygonMatrix&, int, int, const LightLines& lines) override {
    ++mDraft[size_t(line)];
    Fill(line, lines);
  }
  void ApplyLightToLine(int light, int line, const Pix* in, Pix* out, const Pix*, const float* values,
                        int width) const override {
    for (int x = 0; x < width; ++x) {
      out[x] = in[x];
      // Counts pixels rather than lines: a full line lit from the wrong row adds up to width for
      // each light.
      if (values[x] != Stamp(line, light)) ++mWrongLines;
    }
    // Counted for the first light only, so a line lit by both lights still counts as one.
    if (light == 0) ++mApplied[size_t(line)];
  }

  std::vector<std::atomic<int>> mGrid, mDraft;
  mutable std::vector<std::atomic<int>> mApplied;
  // Mutable because ApplyLightToLine is const, atomic because several tasks may light lines at
  // once.
  mutable std::atomic<int> mWrongLines{0};

 private:
  static void Fill(int row, const LightLines& lines) {
    // Writes kWidth values per light whatever column range was asked for, so each value line must
    // hold at least that many.
    for (int j = 0; j < kLights; ++j)
      for (int x = 0; x < kWidth; ++x) lines.values[j][x] = Stamp(row, j);
  }
};

class StampedBlur : public PolygonBlur {
 public:
  // Keeps a plain pointer, so the lights must outlive the blur; the tests declare them first.
  StampedBlur(Host* host, const PixWorld& dest, const DistortionData& data, ResampleLighting* lights)
      : PolygonBlur(host, dest, nullptr, data, true, false) {
    mLighting = lights;
  }
};

struct DraftHost : ScriptedHost {
  int GetQuality() override { return 1; }
};

struct LitCase {
  const char* name;
  bool faces;
  bool draft;
  unsigned long processors;
};

TEST(ResampleLightLines, EveryLineIsLitWithItsOwnRow) {
  PixWorld source(24, 20);
  FillRandom(source, 5);
  Vector2 trapezoid[4] = {{2, 6}, {1, 34}, {35, 39}, {33, 1}};
  std::vector<QuadriLateral> faces(4);
  for (int k = 0; k < 4; ++k) {
    // Each face is shifted by k columns, except the third corner, which moves the other way: for k
    // = 3 the columns are 9, 37, 36 and 4.
    Vector2 q[4] = {{2, 6.f + k}, {1, 34.f + k}, {35, 39.f - k}, {33, 1.f + k}};
    faces[size_t(k)].SetCornersFromPoly(q);
  }
  const LitCase cases[] = {
      {"projective, one task", false, false, 1},  {"projective, sixteen tasks", false, false, 16},
      {"faces, one task", true, false, 1},        {"faces, sixteen tasks", true, false, 16},
      {"projective draft", false, true, 16},      {"faces draft", true, true, 16},
  };
  for (const LitCase& c : cases) {
    SCOPED_TRACE(c.name);
    ProcessorScope scope(c.processors);
    ScriptedHost best;
    DraftHost draft;
    Host* host = c.draft ? static_cast<Host*>(&draft) : &best;
    PixWorld dest(kWidth, kHeight);
    DistortionData data;
    data.destPoly = trapezoid;
    if (c.faces) {
      data.useFaces = true;
      data.faceQuads = faces.data();
      data.faceCount = 4;
      data.motionBlurType = kMotionBlurAdaptive;
    }
    // Fresh for each case, so the counters start at zero.
    RowStampLights lights;
    StampedBlur blur(host, dest, data, &lights);
    ASSERT_FALSE(blur.IsRectangle());
    blur.Render(source);
    EXPECT_EQ(lights.mWrongLines.load(), 0);
    int rendered = 0;
    for (int line = 0; line < kHeight; ++line) {
      if (lights.mApplied[size_t(line)] == 0) continue;
      ++rendered;
      EXPECT_EQ(lights.mApplied[size_t(line)].load(), 1) << line;
      // Computed once, by the task that renders the line.
      if (c.draft) EXPECT_EQ(lights.mDraft[size_t(line)].load(), 1) << line;
      else EXPECT_EQ(lights.mGrid[size_t(line)].load(), 1) << line;
    }
    // Lines that were never lit are skipped above, so without this bound a render that drew
    // nothing would pass.
    EXPECT_GT(rendered, 25);
    // The corner row below the last line lights no line.
    EXPECT_EQ(lights.mGrid[kHeight].load(), 0);
  }
}

// After lines that are not rendered, the next rendered line computes its own row again.
TEST(ResampleLightLines, AGapInTheLinesStartsTheRowsAfresh) {
  PixWorld source(24, 20), dest(kWidth, kHeight);
  FillRandom(source, 7);
  Vector2 trapezoid[4] = {{2, 6}, {1, 34}, {35, 39}, {33, 1}};
  DistortionData data;
  data.destPoly = trapezoid;
  ProcessorScope scope(1);
  ScriptedHost host;
  RowStampLights lights;
  StampedBlur blur(&host, dest, data, &lights);
  ResampleProcess process(blur, source, nullptr);
  // The bottom line is inclusive and the right column exclusive, hence kHeight - 1 beside kWidth.
  process.InitBounds(ShortRect{0, 0, kHeight - 1, kWidth});
  LineSpans& lines = process.Lines();
  for (int line : {10, 11, 12}) {
    lines.used[line] = false;
    // A left edge at the full width leaves the span empty, in agreement with the cleared used
    // flag.
    lines.left[line] = kWidth;
  }
  process.SetSingleMatrix(blur.FaceMatrix());
  process.Process();
  EXPECT_EQ(lights.mWrongLines.load(), 0);
  EXPECT_EQ(lights.mApplied[12].load(), 0);
  EXPECT_EQ(lights.mApplied[13].load(), 1);
  EXPECT_EQ(lights.mGrid[13].load(), 1);
}

}  // namespace

// The row forms of the current shader (one depth, one per pixel, or the neighbours given per
// pixel) give, pixel for pixel, the bits of the per-pixel shader:
// over fields with steep, flat, zero, huge and non-finite heights, with both samplers, the
// cut-out, a point light with noise and the light mixed out; and jobs that take rows in blocks
// take each row once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include "BlobRIPReference.h"
#include "lighting/BlobRIP.h"
#include "lighting/BlobRIPJobs.h"
#include "resample/area/AreaResample.h"

namespace {

using namespace blobtest;

TEST(BlobRIPRow, MatchesThePerPixelShaderBitForBit) {
  const int w = 1301, h = 7;
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<float> field(size_t(w * h));
  for (int i = 0; i < w * h; ++i) field[size_t(i)] = float(std::sin(i * 0.37) * 3.0 + std::cos(i * 0.011) * 9.0);
  // Flat runs (a zero slope), and values whose squares vanish, overflow or are not numbers.
  for (int i = 40; i < 60; ++i) field[size_t(w + i)] = field[size_t(2 * w + i)] = 0.5f;
  const float odd[] = {nan, inf, -inf, 1e30f, -1e30f, 1e-30f, 0.0f, 1e19f, 3e-23f};
  for (int k = 0; k < int(std::size(odd)); ++k) field[size_t(3 * w + 17 * k + 5)] = odd[k];
  // A last row like the one above it: no vertical slope, so wide horizontal offsets need no fold.
  std::copy(field.begin() + 5 * w, field.begin() + 6 * w, field.begin() + 6 * w);
  struct Case {
    const char* name;
    bool area, cutOut;
    int type;
    float refraction, noise, zN, kH, kS, m, kD;
  };
  const Case cases[] = {
      {"area, distant", true, false, 0, 4.0f, 5.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f},
      {"area, point, cut-out", true, true, 1, 30.0f, 5.0f, 1.5f, -1.0f, 0.7f, 0.3f, 0.8f},
      {"nearest, far refraction", false, false, 0, 400.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f},
      {"nearest, cut-out, zero zN", false, true, 1, 6.0f, 0.0f, 0.0f, 1.0f, 2.0f, 1.0f, 1.0f},
      {"area, widest margins", true, false, 0, 400.0f, 5.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f},
      {"area, huge refraction", true, false, 0, 1e30f, 5.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f},
  };
  const PixWorld source = MakeWorld(w, h, Picture);
  AreaResample resample(nullptr, source, true);
  for (const Case& c : cases) {
    KRVLightParams p = OverheadLight(0.6f, 0.7f, 0.8f, 0.05f, 30.0f, c.noise);
    p.mLightType = c.type;
    p.mLightVector = c.type == 0 ? Vector3{-0.2785f, -0.2785f, 0.9191f} : Vector3{30.0f, 2.0f, 40.0f};
    KRVLight perPixelLight(p), rowLight(p);
    BlobRIP perPixel(&source, &source, &perPixelLight, &resample, c.area, c.refraction, c.cutOut, 0.4f, 1.0f, 1.0f,
                     nullptr);
    BlobRIP byRow(&source, &source, &rowLight, &resample, c.area, c.refraction, c.cutOut, 0.4f, 1.0f, 1.0f, nullptr);
    for (int y = 0; y < h; ++y) {
      const float* row = &field[size_t(y * w)];
      const float* above = y > 0 ? row - w : row;
      const Pix* pixels = source.Line(y).pixels;
      std::vector<Pix> want(static_cast<size_t>(w)), got(static_cast<size_t>(w));
      perPixelLight.SeedForRow(y);
      for (int x = 0; x < w; ++x)
        perPixel.BlobRIPRender(row + x, x > 0 ? row + x - 1 : row, above + x, x, y, pixels + x, &want[size_t(x)],
                               c.zN, c.kH, c.kS, c.m, c.kD, false);
      // Two calls, the second starting inside a stretch of four.
      rowLight.SeedForRow(y);
      byRow.BlobRIPRenderRow(row, above, y, 0, 37, pixels, got.data(), c.zN, c.kH, c.kS, c.m, c.kD, false);
      byRow.BlobRIPRenderRow(row, above, y, 37, w, pixels, got.data(), c.zN, c.kH, c.kS, c.m, c.kD, false);
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(std::memcmp(&want[size_t(x)], &got[size_t(x)], sizeof(Pix)), 0) << c.name << " at " << x << "," << y;
      // A depth of each pixel's own (negative, zero and not finite among them).
      std::vector<float> depths(static_cast<size_t>(w));
      for (int x = 0; x < w; ++x) depths[size_t(x)] = c.zN + float(std::sin(x * 0.23)) * 0.8f;
      for (int k = 0; k < int(std::size(odd)); ++k) depths[size_t(11 * k + 3)] = odd[k];
      perPixelLight.SeedForRow(y);
      for (int x = 0; x < w; ++x)
        perPixel.BlobRIPRender(row + x, x > 0 ? row + x - 1 : row, above + x, x, y, pixels + x, &want[size_t(x)],
                               depths[size_t(x)], c.kH, c.kS, c.m, c.kD, false);
      rowLight.SeedForRow(y);
      byRow.BlobRIPRenderRowDepths(row, above, depths.data(), y, 0, 37, pixels, got.data(), c.kH, c.kS, c.m, c.kD,
                                   false);
      byRow.BlobRIPRenderRowDepths(row, above, depths.data(), y, 37, w, pixels, got.data(), c.kH, c.kS, c.m, c.kD,
                                   false);
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(std::memcmp(&want[size_t(x)], &got[size_t(x)], sizeof(Pix)), 0)
            << c.name << " with depths at " << x << "," << y;
      // The neighbours given per pixel: the one to the right (itself in the last column) and
      // the one below (itself on the last row).
      const float* below = y + 1 < h ? row + w : row;
      std::vector<float> right(row + 1, row + w);
      right.push_back(row[w - 1]);
      perPixelLight.SeedForRow(y);
      for (int x = 0; x < w; ++x)
        perPixel.BlobRIPRender(row + x, &right[size_t(x)], below + x, x, y, pixels + x, &want[size_t(x)], c.zN, c.kH,
                               c.kS, c.m, c.kD, false);
      rowLight.SeedForRow(y);
      byRow.BlobRIPRenderRowSides(row, right.data(), below, y, 0, 37, pixels, got.data(), c.zN, c.kH, c.kS, c.m, c.kD,
                                  false);
      byRow.BlobRIPRenderRowSides(row, right.data(), below, y, 37, w, pixels, got.data(), c.zN, c.kH, c.kS, c.m, c.kD,
                                  false);
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(std::memcmp(&want[size_t(x)], &got[size_t(x)], sizeof(Pix)), 0)
            << c.name << " with given neighbours at " << x << "," << y;
    }
  }
}

TEST(BlobRIPRow, JobsClaimEveryRowOnceInBlocks) {
  const PixWorld source = MakeWorld(4, 4, Picture);
  KRVLightParams p = OverheadLight(0.6f, 0.7f, 0.8f, 0.05f, 30.0f, 5.0f);
  KRVLight light(p);
  BlobRIP shader(&source, &source, &light, nullptr, false, 1.0f, false, 0.0f, 1.0f, 1.0f, nullptr);
  BlobRIPJobs jobs(light, shader);
  for (const auto& [first, end] : {std::pair{3, 1000}, std::pair{0, 5}, std::pair{7, 7}}) {
    jobs.ShareRows(first, end);
    std::vector<int> claims(size_t(end + 8), 0);
    std::vector<std::thread> workers;
    std::vector<std::vector<int>> taken(4);
    for (int t = 0; t < 4; ++t)
      workers.emplace_back([&, t] {
        int32_t a, b;
        while (jobs.ClaimRows(&a, &b))
          for (int32_t y = a; y < b; ++y) taken[size_t(t)].push_back(y);
      });
    for (std::thread& w : workers) w.join();
    for (const auto& rows : taken)
      for (int y : rows) ++claims[size_t(y)];
    for (int y = 0; y < end + 8; ++y) EXPECT_EQ(claims[size_t(y)], y >= first && y < end ? 1 : 0) << "row " << y;
  }
}

}  // namespace

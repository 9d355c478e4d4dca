#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "pixelops/blend/ApplyPixelLineForms.h"
#include "pixelops/blend/FloatRowKernels.h"
#include "pixelops/blend/RowStreaming.h"

namespace {

bool SameBits(float a, float b) {
  uint32_t x, y;
  std::memcpy(&x, &a, 4);
  std::memcpy(&y, &b, 4);
  return x == y || (std::isnan(a) && std::isnan(b));
}

// Channel values at and around the ends of 0..1, outside it, -0, denormals, infinities and
// NaN, then a spread over -0.25..1.25.
std::vector<float> Values() {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<float> v = {0.0f, -0.0f,  1.0f,  0.5f, 0.49999997f, 0.50000006f, 0.99999994f, 1.0000001f, 1e-45f,
                          -1e-45f, 1e-40f, -1.0f, 2.0f, -0.2f,      1e30f,       inf,         -inf,       nan};
  for (int i = 0; i <= 40; ++i) v.push_back(-0.25f + float(i) / 27.0f);
  return v;
}

// Rows in which every value meets every other in each channel position, with alphas of
// their own (NaN among them) that only the top's may reach the result.
struct Rows {
  std::vector<PixFloat> bottom, top;
  Rows() {
    const std::vector<float> v = Values();
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i)
      for (size_t j = 0; j < n; ++j) {
        bottom.push_back(PixFloat{{v[(i + j) % n], v[i], v[j], v[(i * 7 + 3) % n]}});
        top.push_back(PixFloat{{v[(i * 3 + j) % n], v[j], v[i], v[(j * 5 + 1) % n]}});
      }
  }
};

template <int M>
std::vector<PixFloat> PixelByPixel(const PixFloat* bottom, const PixFloat* top, int count) {
  StdRand rand(1);
  std::vector<PixFloat> want(top, top + count);
  for (int i = 0; i < count; ++i) BlendModePixel::Apply<PixFloat, M>(bottom[i], want[size_t(i)], rand);
  return want;
}

::testing::AssertionResult SameRow(const PixFloat* got, const std::vector<PixFloat>& want) {
  for (size_t i = 0; i < want.size(); ++i) {
    const PixFloat& g = got[i];
    const PixFloat& w = want[i];
    if (!SameBits(g.alpha, w.alpha) || !SameBits(g.red, w.red) || !SameBits(g.green, w.green) ||
        !SameBits(g.blue, w.blue))
      return ::testing::AssertionFailure() << "pixel " << i << ": " << g.alpha << " " << g.red << " " << g.green
                                           << " " << g.blue << " instead of " << w.alpha << " " << w.red << " "
                                           << w.green << " " << w.blue;
  }
  return ::testing::AssertionSuccess();
}

// Float pixels placed at a chosen byte offset from a 64-byte boundary: 0 and 16 put the
// streamed stores on and half way into a 32-byte block, 4 leaves them unaligned.
class PlacedRow {
 public:
  PlacedRow(int count, size_t offset)
      : mStorage(new unsigned char[size_t(count) * sizeof(PixFloat) + 128]) {
    auto address = reinterpret_cast<uintptr_t>(mStorage.get());
    mPixels = reinterpret_cast<PixFloat*>(mStorage.get() + ((64 - address % 64) % 64) + offset);
    for (int i = 0; i < count; ++i) new (mPixels + i) PixFloat{{-7.0f, -7.0f, -7.0f, -7.0f}};
  }
  PixFloat* data() const { return mPixels; }

 private:
  std::unique_ptr<unsigned char[]> mStorage;
  PixFloat* mPixels;
};

template <int M, bool Stream>
void ExpectRowsMatchPixels(const char* name) {
  const Rows rows;
  const int full = int(rows.top.size());
  for (int count : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 31, 64, 65, full}) {
    const std::vector<PixFloat> want = PixelByPixel<M>(rows.bottom.data(), rows.top.data(), count);
    for (size_t offset : {size_t(0), size_t(16), size_t(4), size_t(48)}) {
      PlacedRow out(count + 1, offset);
      FloatRowKernels::Apply<M, Stream>(rows.bottom.data(), rows.top.data(), out.data(), count);
      RowStreaming::Fence();
      ASSERT_TRUE(SameRow(out.data(), want)) << name << " count " << count << " offset " << offset;
      // Nothing past the row is written.
      EXPECT_EQ(out.data()[count].red, -7.0f) << name << " count " << count << " offset " << offset;
    }
    // Over the top itself, and over the bottom.
    std::vector<PixFloat> overTop(rows.top.begin(), rows.top.begin() + count);
    FloatRowKernels::Apply<M, Stream>(rows.bottom.data(), overTop.data(), overTop.data(), count);
    RowStreaming::Fence();
    ASSERT_TRUE(SameRow(overTop.data(), want)) << name << " over the top, count " << count;
    std::vector<PixFloat> overBottom(rows.bottom.begin(), rows.bottom.begin() + count);
    FloatRowKernels::Apply<M, Stream>(overBottom.data(), rows.top.data(), overBottom.data(), count);
    RowStreaming::Fence();
    ASSERT_TRUE(SameRow(overBottom.data(), want)) << name << " over the bottom, count " << count;
  }
}

// The row kernels (wide where the processor allows, with their one-pixel ends) against the
// pixel form bit for bit: lengths around the vector width, outputs on, half way into and off
// a 32-byte block, streamed and not, over either input.
TEST(FloatRowKernelTest, RowsMatchThePixelFormBitForBit) {
  ExpectRowsMatchPixels<kApplyMultiply, false>("multiply");
  ExpectRowsMatchPixels<kApplyMultiply, true>("multiply streamed");
  ExpectRowsMatchPixels<kApplyScreen, false>("screen");
  ExpectRowsMatchPixels<kApplyScreen, true>("screen streamed");
  ExpectRowsMatchPixels<kApplyOverlay, false>("overlay");
  ExpectRowsMatchPixels<kApplyOverlay, true>("overlay streamed");
}

// The streamed line form of the float build, kernel or not, against the two-line form:
// modes without a row kernel go through the cache-sized chunks, the dissolve drawing in
// pixel order across them.
TEST(FloatRowKernelTest, StreamedLineFormMatchesTheTwoLineForm) {
  const Rows rows;
  const int count = int(rows.top.size());
  for (int mode : {kApplyNormal, kApplyMultiply, kApplyScreen, kApplyOverlay, kApplyDifference, kApplyHardLight,
                   kApplyDissolve, kApplyAddAlpha}) {
    StdRand wantRand(77), gotRand(77);
    std::vector<PixFloat> want = rows.top;
    ApplyPixelLineForms::ApplyLine<PixFloat>(rows.bottom.data(), want.data(), count, mode, wantRand);
    PlacedRow out(count, 16);
    ApplyPixelLineForms::ApplyLineStreamed<PixFloat>(rows.bottom.data(), rows.top.data(), out.data(), count, mode,
                                                     gotRand);
    RowStreaming::Fence();
    ASSERT_TRUE(SameRow(out.data(), want)) << "mode " << mode;
    EXPECT_EQ(gotRand.Draw(), wantRand.Draw()) << "mode " << mode;
  }
}

}  // namespace

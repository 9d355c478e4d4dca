/*
 * Exercises a channel buffer's whole life and its exchanges with an image. Storage that is owned,
 * wrapped or adopted goes out of scope in inner blocks, so its effect can be checked afterwards.
 * The image tests then write a buffer into an image and compare pixels with values worked out from
 * kFull, so the same checks serve integer and float builds.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "image/DepthTestSupport.h"
#include "image/PixWorld.h"
#include "pixelops/channel/ChannelBuffer.h"

// Channel buffers: ownership and release, and the moves between a buffer and the build's
// images.
namespace {

using Channel = BuildChannel;
constexpr double kFull = double(kBuildWhiteLevel);

// Frees with delete[] on float, so only arrays made by new float[] may be handed to it.
struct CountingReleaser : BufferReleaser {
  int calls = 0;
  void release(void* data) override {
    ++calls;
    delete[] static_cast<float*>(data);
  }
};

TEST(ChannelBuffer, OwnedStorageIsClearedAndWrappedStorageNeverFreed) {
  {
    ChannelBuffer<float> owned(5, 3);
    EXPECT_TRUE(owned.owned());
    EXPECT_GE(owned.rowBytes(), 5 * 4);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(owned.data()) % 64, 0u);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) EXPECT_EQ(owned.Row(y)[x], 0.0f);
    EXPECT_EQ(owned.maximum(), 1);
    EXPECT_EQ(owned.minimum(), 0);
  }
  std::vector<float> storage(6, 7.0f);
  { ChannelBuffer<float> wrapped(3, 2, storage.data(), 12); }
  EXPECT_EQ(storage[5], 7.0f);  // still ours, still readable
  // Declared outside the block because the buffer calls it on destruction and the count is read
  // after that.
  CountingReleaser releaser;
  {
    ChannelBuffer<float> adopted(0, 0, nullptr, 0);
    adopted.Adopt(new float[4], 2, 2, 8, &releaser);
  }
  EXPECT_EQ(releaser.calls, 1);
  EXPECT_EQ((ChannelBuffer<uint8_t>(1, 1).maximum()), 255);
  EXPECT_EQ((ChannelBuffer<uint16_t>(1, 1).maximum()), 32768);
}

TEST(ChannelBuffer, StoreAlphaCentresTheBufferAndLimitsIt) {
  ChannelBuffer<Channel> buffer(10, 10);
  // The pattern steps through five levels, from 0 to kFull in quarters.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) buffer.Row(y)[x] = Channel(((x + y) % 5) * kFull / 4.0);
  if constexpr (!BuildTraits::kIsInteger) buffer.Row(4)[4] = Channel(1.5);  // limited to full
  PixWorld image(14, 14);
  // Alpha starts full everywhere, so the zeros expected in the border show that storeAlpha clears
  // what the buffer does not cover.
  image.Fill(image.Box(), MakePix<Pix>(1, 0.5, 0.5, 0.5));
  buffer.storeAlpha(image);
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 14; ++x) {
      const Pix p = image.Line(y).pixels[x];
      // A margin of (14 - 10) / 2 = 2 on each side.
      const bool inside = y >= 2 && y < 12 && x >= 2 && x < 12;
      const double expected = !inside ? 0.0 : std::min(double(buffer.Row(y - 2)[x - 2]), kFull);
      EXPECT_EQ(double(p.alpha), expected) << x << "," << y;
      EXPECT_EQ(p.red, MakePix<Pix>(1, 0.5, 0.5, 0.5).red);  // colours untouched
    }
  // A larger buffer is cut to its centre.
  PixWorld small(4, 4);
  buffer.storeAlpha(small);
  // The cut starts at (10 - 4) / 2 = 3, where the pattern holds (3 + 3) % 5 = 1, a quarter of
  // kFull.
  EXPECT_EQ(double(small.Line(0).pixels[0].alpha), double(buffer.Row(3)[3]));
}

TEST(ChannelBuffer, StoreColorScalesTheColourAndCopyAlphaReadsIt) {
  ChannelBuffer<Channel> buffer(2, 1);
  // The cast truncates, so integer builds add 0.5 to round to nearest.
  buffer.Row(0)[0] = Channel(0.3 * kFull + (BuildTraits::kIsInteger ? 0.5 : 0.0));
  buffer.Row(0)[1] = Channel(0);
  PixWorld image(3, 2);
  image.Fill(image.Box(), MakePix<Pix>(0.25, 0.1, 0.1, 0.1));
  const Pix colour = MakePix<Pix>(1, 1.0, 0.5, 0.2);
  buffer.storeColor(image, colour);
  const Pix p = image.Line(0).pixels[0];
  EXPECT_EQ(double(p.alpha), kFull);
  const double step = BuildTraits::kIsInteger ? 1.5 / kFull : 1e-6;  // inputs and result rounded
  // Each colour is multiplied by the sample: 0.3 * 1.0, 0.3 * 0.5 and 0.3 * 0.2.
  EXPECT_NEAR(double(p.red) / kFull, 0.3, step);
  EXPECT_NEAR(double(p.green) / kFull, 0.15, step);
  EXPECT_NEAR(double(p.blue) / kFull, 0.06, step);
  EXPECT_EQ(double(image.Line(0).pixels[1].red), 0.0);
  EXPECT_EQ(image.Line(0).pixels[2].alpha, MakePix<Pix>(0.25, 0, 0, 0).alpha);  // outside the buffer
  ChannelBuffer<Channel> alpha(3, 3);
  alpha.copyAlpha(image);
  // Full because storeColor made this pixel opaque, whatever its sample.
  EXPECT_EQ(double(alpha.Row(0)[0]), kFull);
  EXPECT_EQ(alpha.Row(1)[2], MakePix<Pix>(0.25, 0, 0, 0).alpha);
  EXPECT_EQ(double(alpha.Row(2)[0]), 0.0);  // no image row there
}

}  // namespace

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "ChannelTestSupport.h"
#include "compat/Multiprocessing.h"
#include "image/queue/GlobalBankQueue.h"
#include "params/ParamsTestHost.h"
#include "pixelops/channel/ChannelBlur.h"
#include "pixelops/channel/ChannelSweep.h"

// The float channel's sweep against the two transposing passes run one after the other on the
// calling thread: the same samples bit for bit, for both shapes, sub-unit and wide windows,
// widths that leave a partial group of four columns, images taller than the sweep's ring,
// samples beyond 0 .. 1, NaN and infinities, on one thread and on sixteen, in place or not.
namespace {

using namespace ChannelTest;

using ChannelSweepTest = SixteenWorkers;

// Random samples with a few beyond 0 .. 1 and not finite.
void FillSource(ChannelBuffer<float>& source) {
  const int width = source.width(), height = source.height();
  FillRows(source, RandomUnit(size_t(width) * size_t(height), unsigned(width * 7 + height)));
  const float odd[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity(), 1e9f, -3.0f, 2.5f};
  for (size_t i = 0; i < std::size(odd); ++i) {
    const long y = long(i * 37) % height, x = long(i * 11) % width;
    source.Row(y)[x] = odd[i];
  }
}

std::vector<uint32_t> Bits(const ChannelBuffer<float>& buffer) {
  std::vector<uint32_t> bits;
  for (int y = 0; y < buffer.height(); ++y)
    for (int x = 0; x < buffer.width(); ++x) {
      uint32_t b;
      std::memcpy(&b, &buffer.Row(y)[x], sizeof b);
      bits.push_back(b);
    }
  return bits;
}

template <typename Blur>
std::vector<uint32_t> TwoPasses(const ChannelBuffer<float>& source, float horizontal, float vertical) {
  ChannelBuffer<float> work(source.height(), source.width()), out(source.width(), source.height());
  Blur blur(nullptr, out, source, nullptr);
  // A radius below 0.05 (or not a number) makes its pass a transposing copy.
  auto pass = [&](ChannelBuffer<float>& to, const ChannelBuffer<float>& from, float radius) {
    if (radius >= ChannelBlur<float>::kMinRadius)
      blur.blurPass(to, from, radius);
    else
      ChannelBlur<float>::CopyTransposed(to, from);
  };
  pass(work, source, horizontal);
  pass(out, work, vertical);
  return Bits(out);
}

const Radii kRadii[] = {{0.3f, 0.3f}, {1.5f, 0.06f}, {7.45f, 7.45f}, {15.4f, 15.4f}, {40.0f, 3.0f}, {2.5f, 300.0f}};
const ImageSize kSizes[] = {{37, 333}, {130, 29}, {1, 300}, {6, 7}};

TEST_F(ChannelSweepTest, GivesTheTwoPassesSamplesBitForBit) {
  ParamsTestHost host;
  for (const ImageSize& size : kSizes) {
    ChannelBuffer<float> source(size.width, size.height);
    FillSource(source);
    for (BlurShape shape : {BlurShape::kBox, BlurShape::kTriangle})
      for (const Radii& r : kRadii) {
        const std::vector<uint32_t> expected =
            shape == BlurShape::kBox ? TwoPasses<ChannelBoxBlur<float>>(source, r.horizontal, r.vertical)
                                     : TwoPasses<ChannelTriangleBlur<float>>(source, r.horizontal, r.vertical);
        for (bool jobs : {false, true})
          for (bool inPlace : {false, true}) {
            ChannelBuffer<float> out(size.width, size.height);
            if (inPlace) FillRows(out, Values(source));
            const ChannelBuffer<float>& from = inPlace ? out : source;
            if (!ChannelSweep::Blur(out.View(), from.View(), shape, r.horizontal, r.vertical, jobs ? &host : nullptr,
                                    jobs))
              GTEST_SKIP() << "no sweep in this build or on this processor";
            EXPECT_EQ(Bits(out), expected) << size.width << "x" << size.height << " shape " << int(shape) << " radii "
                                           << r.horizontal << ", " << r.vertical << (jobs ? " jobs" : "")
                                           << (inPlace ? " in place" : "");
          }
      }
  }
}

// The tent blur object takes the sweep where it applies, with the same samples; radii the
// sweep refuses (below 0.05, not finite) leave it to the passes.
TEST_F(ChannelSweepTest, TheTentBlurTakesItWithTheSameSamples) {
  ParamsTestHost host;
  ChannelBuffer<float> source(61, 290);
  FillSource(source);
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  EXPECT_FALSE(ChannelSweep::Blur(source.View(), source.View(), BlurShape::kTriangle, 0.04f, 3.0f, &host, true));
  EXPECT_FALSE(ChannelSweep::Blur(source.View(), source.View(), BlurShape::kTriangle, 3.0f, nan, &host, true));
  EXPECT_FALSE(ChannelSweep::Blur(source.View(), source.View(), BlurShape::kTriangle, inf, 3.0f, &host, true));
  for (const Radii& r : {Radii{15.4f, 15.4f}, Radii{0.04f, 6.0f}, Radii{nan, 2.0f}})
    for (Host* h : {static_cast<Host*>(&host), static_cast<Host*>(nullptr)}) {
      ChannelBuffer<float> out(source.width(), source.height());
      ChannelTriangleBlur<float>(nullptr, out, source, h).blur(r.horizontal, r.vertical);
      EXPECT_EQ(Bits(out), TwoPasses<ChannelTriangleBlur<float>>(source, r.horizontal, r.vertical))
          << r.horizontal << ", " << r.vertical << (h ? " jobs" : "");
    }
}

}  // namespace

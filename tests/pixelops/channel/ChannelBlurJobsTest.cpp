#include <gtest/gtest.h>

#include <memory>

#include "ChannelTestSupport.h"
#include "compat/Multiprocessing.h"
#include "image/queue/GlobalBankQueue.h"
#include "params/ParamsTestHost.h"
#include "pixelops/channel/ChannelBlur.h"
#include "host/Host.h"

// A pass split over the module's job queue with sixteen workers gives the same samples, bit
// for bit, as the whole pass on the calling thread, for every element type and both shapes.
namespace {

using namespace ChannelTest;

template <typename T>
void ExpectSameOnOneAndSixteen(ChannelBuffer<T>& source, int32_t maximum) {
  ParamsTestHost host;
  const int width = source.width(), height = source.height();
  for (bool tent : {false, true})
    for (float radius : {0.3f, 0.75f, 1.0f, 7.5f, 40.0f, 190.0f}) {
      ChannelBuffer<T> queued(width, height), here(width, height);
      queued.SetLimits(maximum, 0);
      here.SetLimits(maximum, 0);
      std::unique_ptr<ChannelBlur<T>> withJobs, plain;
      if (tent) {
        withJobs = std::make_unique<ChannelTriangleBlur<T>>(nullptr, queued, source, &host);
        plain = std::make_unique<ChannelTriangleBlur<T>>(nullptr, here, source, nullptr);
      } else {
        withJobs = std::make_unique<ChannelBoxBlur<T>>(nullptr, queued, source, &host);
        plain = std::make_unique<ChannelBoxBlur<T>>(nullptr, here, source, nullptr);
      }
      ASSERT_TRUE(withJobs->IsMultiProcessing());
      ASSERT_FALSE(plain->IsMultiProcessing());
      withJobs->blur(radius, radius * 0.6f);
      plain->blur(radius, radius * 0.6f);
      ASSERT_EQ(Values(queued), Values(here)) << "tent " << tent << " radius " << radius;
    }
}

TEST_F(SixteenWorkers, FloatSamplesMatchTheCallingThread) {
  ChannelBuffer<float> source(213, 97);
  FillRows(source, RandomUnit(213 * 97, 11));
  ExpectSameOnOneAndSixteen(source, 1);
}

// The float box sweep splits the width into bands of strips: a width of many strips, not a
// multiple of the vector size, with radii that make the bands keep several chunks of rows.
TEST_F(SixteenWorkers, FloatBoxSweepMatchesTheCallingThread) {
  const int width = 1027, height = 290;
  ChannelBuffer<float> source(width, height);
  FillRows(source, RandomUnit(size_t(width * height), 13));
  ParamsTestHost host;
  for (float radius : {0.3f, 5.5f, 50.0f, 130.0f}) {
    ChannelBuffer<float> queued(width, height), here(width, height);
    ChannelBoxBlur<float> withJobs(nullptr, queued, source, &host), plain(nullptr, here, source, nullptr);
    withJobs.blur(radius * 0.4f, radius);
    plain.blur(radius * 0.4f, radius);
    ASSERT_EQ(Values(queued), Values(here)) << "radius " << radius;
  }
}

TEST_F(SixteenWorkers, IntegerSamplesMatchTheCallingThread) {
  const std::vector<float> unit = RandomUnit(150 * 70, 12);
  ChannelBuffer<uint8_t> bytes(150, 70);
  ChannelBuffer<uint16_t> words(150, 70);
  ChannelBuffer<int32_t> levels(150, 70);
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 150; ++x) {
      const float u = unit[size_t(y * 150 + x)];
      bytes.Row(y)[x] = uint8_t(u * 255.0f);
      words.Row(y)[x] = uint16_t(u * 32768.0f);
      levels.Row(y)[x] = int32_t(u * 1024.0f);
    }
  ExpectSameOnOneAndSixteen(bytes, 255);
  ExpectSameOnOneAndSixteen(words, 32768);
  ExpectSameOnOneAndSixteen(levels, 1024);
}

}  // namespace

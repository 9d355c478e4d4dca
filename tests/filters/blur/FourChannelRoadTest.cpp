#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "ChannelBlurTestSupport.h"
#include "compat/Multiprocessing.h"

// The four-channel passes against the channel-by-channel road: every channel bit for bit the
// same, in every depth, on the calling thread and on the job queue, for every kind, for equal
// and unequal radii (shared windows narrow and wide, separate ones), channels and directions
// passed through, sub-unit triangles,
// radii where the integer builds take float passes, non-finite amounts and, in the float build,
// samples beyond 0 .. 1, NaN and infinite ones.
namespace {

using namespace channelblurtest;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Wide enough for several groups of column blocks on the job queue.
PixWorld Fixture(long width = 37, long height = 23) {
  PixWorld image = RandomImage(width, height, 21);
  if constexpr (!kInteger) {
    Pix* row = image.Line(7).pixels;
    row[3].red = 4.0f;
    row[4].green = -2.0f;
    row[5].blue = kNaN;
    row[6].alpha = kInf;
    row[20].red = -kInf;
    image.Line(15).pixels[30].green = 1e9f;
  }
  return image;
}

bool SameBits(const PixWorld& a, const PixWorld& b) {
  for (int y = 0; y < a.GetHeight(); ++y)
    if (std::memcmp(a.Line(y).pixels, b.Line(y).pixels, sizeof(Pix) * size_t(a.GetWidth())) != 0) return false;
  return true;
}

struct RoadCase {
  const char* name;
  int kind;
  std::array<float, 8> amount;
};

const RoadCase kCases[] = {
    {"equal amounts", kBlurBox, {6, 6, 6, 6, 6, 6, 6, 6}},
    {"equal amounts", kBlurFast, {6, 6, 6, 6, 6, 6, 6, 6}},
    {"equal amounts", kBlurGaussian, {6, 6, 6, 6, 6, 6, 6, 6}},
    {"equal windows, unequal fractions", kBlurBox, {6.0f, 6.1f, 6.2f, 6.3f, 5.9f, 6.0f, 6.25f, 5.95f}},
    {"unequal amounts", kBlurBox, {3.0f, 1.0f, 0.0f, 7.0f, 2.5f, 12.0f, 0.4f, 0.0f}},
    {"unequal amounts", kBlurFast, {10.0f, 0.5f, 2.0f, 0.0f, 0.0f, 0.0f, 4.0f, 30.0f}},
    {"unequal amounts", kBlurGaussian, {1.5f, 0.3f, 2.2f, 25.0f, 0.005f, 0.02f, 9.0f, 1.2f}},
    {"one channel", kBlurGaussian, {0, 0, 0, 0, 0, 0, 8.0f, 3.0f}},
    {"one channel passed through", kBlurBox, {0, 0, 5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 5.0f}},
    {"one direction passed through", kBlurGaussian, {5.0f, 5.0f, 5.0f, 0.0f, 5.0f, 5.0f, 5.0f, 5.0f}},
    {"wide shared window", kBlurBox, {60, 60, 60, 60, 60, 60, 60, 60}},
    {"wide shared window", kBlurGaussian, {90, 90, 90, 90, 90, 90, 90, 90}},
    {"huge radii", kBlurGaussian, {300.0f, 280.0f, 2.0f, 2.0f, 300.0f, 300.0f, 0, 0}},
    {"huge radii", kBlurFast, {300.0f, 290.0f, 0, 0, 5.0f, 300.0f, 300.0f, 300.0f}},
    {"non-finite amounts", kBlurGaussian, {kNaN, 5.0f, kInf, 2.0f, -kInf, 3.0f, 4.0f, kNaN}},
    {"non-finite amounts", kBlurBox, {kNaN, 5.0f, kInf, 2.0f, 1.0f, 3.0f, 4.0f, kNaN}},
    {"unknown type", 7, {5, 5, 5, 5, 5, 5, 5, 5}},
};

TEST(FourChannelRoad, MatchesTheChannelByChannelRoadBitForBit) {
  // The tall picture runs the sweep through more rows than its ring holds.
  for (const PixWorld& source : {Fixture(), Fixture(301, 41), Fixture(29, 1200)})
  for (bool queue : {true, false})
    for (const RoadCase& c : kCases)
      for (bool inPlace : {false, true}) {
        // The larger pictures and the in-place form check the split into groups, the ring and
        // the shared image; radii of a million (slow everywhere) run once, on the small one.
        const bool moderate = std::all_of(c.amount.begin(), c.amount.end(), [](float a) { return a < 100.0f; });
        if ((source.GetWidth() != 37 || inPlace) && !moderate) continue;
        RenderHost host;
        host.withQueue = queue;
        Settings s;
        s.kind = c.kind;
        s.amount = c.amount;
        KeyFrame key(&host);
        Fill(key, s);
        PixWorld four(source.GetWidth(), source.GetHeight()), byChannel(source.GetWidth(), source.GetHeight());
        ChannelBlurParams params(&host, four);
        ChannelBlurRenderer renderer(&host, key, source, four, params);
        if (inPlace) {
          // As the premultiplied render does: the destination into itself.
          four.Duplicate(source);
          byChannel.Duplicate(source);
          renderer.RenderBlur(four, four);
          renderer.RenderBlurByChannel(byChannel, byChannel);
        } else {
          renderer.RenderBlur(source, four);
          renderer.RenderBlurByChannel(source, byChannel);
        }
        EXPECT_TRUE(SameBits(four, byChannel)) << c.name << ", kind " << c.kind << (queue ? ", queue" : ", one thread")
                                               << (inPlace ? ", in place" : "") << ", width " << source.GetWidth();
      }
}

// A stop between the stages leaves the same pixels either way.
TEST(FourChannelRoad, StopsBetweenStagesLikeTheChannelByChannelRoad) {
  const PixWorld source = Fixture();
  for (int stopFrom : {0, 1, 3})
    for (int kind : {kBlurFast, kBlurGaussian}) {
      Settings s;
      s.kind = kind;
      s.amount = {4.0f, 4.0f, 0.0f, 0.0f, 3.0f, 6.0f, 2.0f, 2.0f};
      PixWorld four(source.GetWidth(), source.GetHeight()), byChannel(source.GetWidth(), source.GetHeight());
      RenderHost a, b;
      a.stopFrom = b.stopFrom = stopFrom;
      KeyFrame keyA(&a), keyB(&b);
      Fill(keyA, s);
      Fill(keyB, s);
      ChannelBlurParams paramsA(&a, four), paramsB(&b, byChannel);
      ChannelBlurRenderer(&a, keyA, source, four, paramsA).RenderBlur(source, four);
      ChannelBlurRenderer(&b, keyB, source, byChannel, paramsB).RenderBlurByChannel(source, byChannel);
      EXPECT_TRUE(SameBits(four, byChannel)) << "kind " << kind << ", stop from poll " << stopFrom;
      EXPECT_EQ(a.polls, 3) << "one poll per blurred channel";
      EXPECT_EQ(b.polls, 3);
    }
}

// Sixteen workers racing for the sweep's tasks leave the very pixels one worker does, on a
// picture taller than the sweep's ring and wide enough for every strip of columns.
TEST(FourChannelRoad, SixteenWorkersMatchOneWorker) {
  const PixWorld source = Fixture(333, 1500);
  for (int kind : {kBlurBox, kBlurFast, kBlurGaussian}) {
    PixWorld out[2] = {PixWorld(source.GetWidth(), source.GetHeight()), PixWorld(source.GetWidth(), source.GetHeight())};
    for (int workers : {1, 16}) {
      MPSetProcessorsForTesting(workers);
      RenderHost host;
      Settings s;
      s.kind = kind;
      s.amount = {10, 10, 10, 10, 10, 10, 10, 10};
      KeyFrame key(&host);
      Fill(key, s);
      PixWorld& dest = out[workers == 16];
      ChannelBlurParams params(&host, dest);
      ChannelBlurRenderer(&host, key, source, dest, params).RenderBlur(source, dest);
    }
    MPSetProcessorsForTesting(0);
    EXPECT_TRUE(SameBits(out[0], out[1])) << "kind " << kind;
  }
}

}  // namespace

/*
 * Checks how resizing and zooming hand their work to the resample services, not the resampled
 * pixels. The fixture puts two recording functions into the service table; a call under test
 * reaches one of them, which stores its arguments in a shared record that the test then reads.
 * Equal sizes must bypass the service and copy.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "MapTestSupport.h"
#include "image/PixWorldServices.h"
#include "params/KeyFrame.h"
#include "params/ParamsTestHost.h"
#include "pixelops/maputil/ResampleServices.h"
#include "pixelops/maputil/ResizePixMap.h"

using namespace MapTest;

namespace {

struct Recorded {
  int calls = 0;
  ResizeQuad quad;
  float values[4] = {};
  int32_t flag = 0;
};
// Shared by both fakes and cleared before each fixture test, so call counts start from 0.
Recorded sRecorded;

void FakePolygonResize(Host*, const PixWorld&, const PixWorld&, const ResizeQuad& quad) {
  ++sRecorded.calls;
  sRecorded.quad = quad;
}

// Copies the numbers out during the call, so the record doesn't depend on how long the frame
// lives. Parameter 10 is read before 9 because 10 carries the centre's x and 9 its y.
void FakeDve(Host*, const PixWorld&, const PixWorld&, KeyFrame& frame) {
  ++sRecorded.calls;
  sRecorded.values[0] = frame.GetParamValue(1).Float();
  sRecorded.values[1] = frame.GetParamValue(2).Float();
  sRecorded.values[2] = frame.GetParamValue(10).Float();
  sRecorded.values[3] = frame.GetParamValue(9).Float();
  sRecorded.flag = frame.GetParamValue(0x8E00B0).Int();
}

struct ResizeFixture : ::testing::Test {
  void SetUp() override {
    sRecorded = Recorded{};
    GetResampleServices().polygonResize = &FakePolygonResize;
    GetResampleServices().dveDraw = &FakeDve;
  }
  // Restores the whole table, so neither a fake nor the null set by a test carries over.
  void TearDown() override { GetResampleServices() = ResampleServices{}; }
};

}  // namespace

TEST_F(ResizeFixture, EqualBoxesCopy) {
  PixWorld src = Filled(6, 4, Px(1, 0.25, 0.5, 0.75)), dst(6, 4);
  ResizePixMap(nullptr, src, dst, false, true);
  EXPECT_EQ(sRecorded.calls, 0);
  EXPECT_TRUE(SamePixel(At(dst, 5, 3), At(src, 5, 3)));
}

TEST_F(ResizeFixture, GeneralPathGetsCornersAndSelector) {
  // A height change of neither 1 nor 1/2 never takes the fast path.
  struct Case {
    bool opaque, second;
    // An opaque source selects 1 whatever the second flag says; otherwise the flag chooses between
    // 0 and 4.
    int selector;
  } cases[] = {{true, false, 1}, {true, true, 1}, {false, true, 0}, {false, false, 4}};
  for (const Case& c : cases) {
    PixWorld src(10, 9), dst(8, 5);
    ResizePixMap(nullptr, src, dst, c.opaque, c.second);
    EXPECT_EQ(sRecorded.quad.layerTransparency, c.selector);
  }
  // Still holds the last case, 10 x 9 into 8 x 5. Corners lie on the outer edges, so bottom-right
  // is (5, 8) and not the last pixel's (4, 7).
  const ResizeQuad& q = sRecorded.quad;
  EXPECT_EQ(q.destination[2].x, 5.0f);  // bottom-right: (row, column)
  EXPECT_EQ(q.destination[2].y, 8.0f);
  EXPECT_EQ(q.source[1].x, 0.0f);  // top-right
  EXPECT_EQ(q.source[1].y, 10.0f);
  EXPECT_EQ(q.source[3].x, 9.0f);  // bottom-left
  EXPECT_EQ(q.source[3].y, 0.0f);
  EXPECT_EQ(q.factorA, 1.0f);
  EXPECT_TRUE(q.flag);
  EXPECT_EQ(std::strlen(kResizeTimerName), 22u);
}

TEST_F(ResizeFixture, MissingResamplerFailsAndTheServiceIsInstalled) {
  GetResampleServices().polygonResize = nullptr;
  PixWorld src(10, 9), dst(8, 5);
  // The failure arrives as a thrown int, so a handler for std::exception would not catch it.
  EXPECT_THROW(ResizePixMap(nullptr, src, dst, false, true), int);
  InstallResizeService();
  EXPECT_EQ(GetPixWorldServices().resizePixMap, &ResizePixMap);
}

TEST_F(ResizeFixture, ZoomSetsScaleAndCentre) {
  ParamsTestHost host;
  PixWorld src(4, 4), dst(4, 4);
  Vector2 centre{0.25f, 0.75f};
  ZoomPixMap(&host, src, dst, centre, 150.0f);
  EXPECT_EQ(sRecorded.calls, 1);
  EXPECT_EQ(sRecorded.values[0], 150.0f);
  EXPECT_EQ(sRecorded.values[1], 150.0f);
  EXPECT_EQ(sRecorded.values[2], 0.25f);
  EXPECT_EQ(sRecorded.values[3], 0.75f);
  EXPECT_EQ(sRecorded.flag, 1);
}

// The timer labels end in blanks: two after "8 bit", one after "16 bit", two after "float".
TEST(ResizeTimer, NameOfThisBuild) {
#if defined(KRV_BUILD_FLOAT)
  EXPECT_STREQ(kResizeTimerName, "Resize PixMaps float  ");
#elif defined(KRV_BUILD_8BIT)
  EXPECT_STREQ(kResizeTimerName, "Resize PixMaps 8 bit  ");
#else
  EXPECT_STREQ(kResizeTimerName, "Resize PixMaps 16 bit ");
#endif
}

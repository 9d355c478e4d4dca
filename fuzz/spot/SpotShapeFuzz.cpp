// Any bytes as the values of a spot-shape group from a project or preset: every float may be
// NaN or infinite and the kinds lie outside the popups. Every distance function must run,
// and every edge index written must name an edge of the shape.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ui/spot/SpotShape.h"

namespace {

void Trap(bool condition) {
  if (!condition) __builtin_trap();
}

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
  uint8_t Byte() { return mPos < mSize ? mData[mPos++] : 0; }
  float Float() {
    uint8_t bytes[4] = {Byte(), Byte(), Byte(), Byte()};
    float value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
  }

 private:
  const uint8_t* mData;
  size_t mSize;
  size_t mPos = 0;
};

int EdgeCount(int shape) {
  switch (shape) {
    case kSpotTriangle:
      return 3;
    case kSpotRectangle:
    case kSpotParallelogram:
    case kSpotConvexQuad:
    case kSpotConcaveQuad:
    case kSpotCrossedQuad:
      return 4;
    default:
      return 0;
  }
}

void TrapUnlessEdge(float item, int count) {
  Trap(std::isfinite(item) && item >= 0.0f && item < float(count) && item == std::floor(item));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in(data, size);
  const int kind = int(in.Byte() % 26) - 5;
  const int anchor = int(in.Byte() % 8) - 1;
  Vector2 p[4];
  for (Vector2& point : p) point = Vector2{in.Float(), in.Float()};
  const float width = in.Float(), angle = in.Float(), rounding = in.Float();
  SpotShape shape(kind, p[0], p[1], p[2], p[3], width, 1, angle, anchor, rounding);
  shape.InitSpotShape();
  const int edges = EdgeCount(shape.mShape);

  const float fixed[][2] = {{0, 0}, {500, 500}, {-100, 40}, {2000, 1000}};
  for (int q = 0; q < 6; ++q) {
    const float x = q < 4 ? fixed[q][0] : in.Float();
    const float y = q < 4 ? fixed[q][1] : in.Float();
    float out[6] = {};
    shape.GetSpotDistance(x, y, out);
    if (edges) TrapUnlessEdge(out[1], edges);
    float rounded[6] = {};
    shape.GetSpotDistanceRounded(x, y, rounded);
    if (edges && rounded[5] != 1.0f) TrapUnlessEdge(rounded[1], edges);
    if (edges && rounded[5] == 1.0f) TrapUnlessEdge(rounded[4], edges);
    float frame[6] = {};
    shape.GetSpotDistanceFrame(x, y, frame);
    (void)shape.GetSpotDistanceRoundedSimple(x, y);
  }
  return 0;
}

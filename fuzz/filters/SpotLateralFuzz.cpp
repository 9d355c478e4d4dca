// Any bytes as a spot for Rode Zadodo's distance model: kinds, anchors and border positions
// outside their popups, and positions, angles, widths and offsets that may be NaN, infinite or
// exactly equal. The outline must build, every query must answer finite values and every
// arc-table index must lie in the table.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "filters/spots/spottatter/SpotShapeLateral.h"

using namespace SpotTatterFilterNS;

namespace {

void Trap(bool condition) {
  if (!condition) __builtin_trap();
}

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
  uint8_t Byte() { return mPos < mSize ? mData[mPos++] : 0; }
  // Raw bits, the special values, or a small whole number (so that points coincide and line up).
  float Value() {
    switch (Byte() % 8) {
      case 0:
      case 1: {
        uint8_t bytes[4] = {Byte(), Byte(), Byte(), Byte()};
        float value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
      }
      case 2:
        return std::numeric_limits<float>::quiet_NaN();
      case 3:
        return std::numeric_limits<float>::infinity();
      case 4:
        return -std::numeric_limits<float>::infinity();
      case 5:
        return float(Byte()) * 0.25f;
      default:
        return float(int(Byte()) - 128);
    }
  }

 private:
  const uint8_t* mData;
  size_t mSize;
  size_t mPos = 0;
};

void TrapUnlessIndexInTable(float phi) {
  float weight = -1.0f, next = -1.0f;
  const int32_t i = SpotShapeLateral::ArcTableIndex(phi, &weight, &next);
  Trap(i >= 0 && i + 1 < kArcTableSize);
  Trap(weight >= 0.0f && weight <= 1.0f && next >= 0.0f && next <= 1.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in(data, size);
  const int32_t kind = int32_t(in.Byte() % 26) - 5;
  const int32_t anchor = int32_t(in.Byte() % 8) - 1;
  const int32_t borderPosition = int32_t(in.Byte() % 5) - 1;
  LateralPoint p[4];
  for (LateralPoint& point : p) point = LateralPoint{in.Value(), in.Value()};
  const float angle = in.Value(), width = in.Value(), offset = in.Value();

  ig2euLateralSpotDefinition_s definition;
  SpotShapeLateral::LateralSpotDefinitionConstructor(offset, kind, p[0].x, p[0].y, p[1].x, p[1].y,
                                                     p[2].x, p[2].y, p[3].x, p[3].y, angle, anchor,
                                                     &definition);
  if (kind >= 0 && kind <= 5) Trap(definition.mType >= 0 && definition.mType <= 2);

  SpotShapeLateral model(kind, p[0], p[1], p[2], p[3], width, borderPosition, angle, anchor);
  model.InitSpotShapeLateral();
  if (model.mDefinition.mType == kLateralQuad) Trap(model.mQuadKind >= 1 && model.mQuadKind <= 3);

  // A small grid around the first definition point and a few points of the input.
  const LateralPoint c = model.mDefinition.mPoint[0];
  for (int q = 0; q < 29; ++q) {
    float x, y;
    if (q < 25) {
      x = (std::isfinite(c.x) ? c.x : 0.0f) + float(q % 5 - 2) * 7.5f;
      y = (std::isfinite(c.y) ? c.y : 0.0f) + float(q / 5 - 2) * 7.5f;
    } else {
      x = in.Value();
      y = in.Value();
      if (!std::isfinite(x) || !std::isfinite(y)) continue;  // pixels are finite
    }
    float distance = 1.0f, fromStart = 1.0f, toEnd = 1.0f;
    model.GetDistanceLateralSpot(x, y, &distance, &fromStart, &toEnd);
    Trap(std::isfinite(distance) && std::isfinite(fromStart) && std::isfinite(toEnd));
    TrapUnlessIndexInTable(std::atan2(y - c.y, x - c.x));
  }
  TrapUnlessIndexInTable(angle);
  TrapUnlessIndexInTable(offset);
  return 0;
}

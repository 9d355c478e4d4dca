/*
 * Turns offsets on the lit plane into 24.8 points of the gel, reads the gel there and reduces the
 * pixel to a factor on the light. FillGelTables does the trigonometry once per whole offset, while
 * UnclampedGelColumn works out the column for each pixel in place of the column table. The
 * resulting point, row first, goes to one of the two samplers, whose pixel GelLuminance can then
 * weigh. Nothing is kept between calls, but the tables must be filled before points are looked up.
 */
#include "lighting/SpotLightGelMath.h"

#include <algorithm>
#include <cmath>

#include "image/PixWorld.h"
#include "lighting/FixedLookupTable.h"
#include "platform/math/Saturate.h"

namespace spotgel {

int32_t Fix(double v) { return TruncateToInt32(256.0 * v); }

int32_t SubtractLimited(int64_t a, int64_t b) { return int32_t(std::clamp<int64_t>(a - b, INT32_MIN, INT32_MAX)); }

void FillGelTables(const GelProjection& g, FixedLookupTable& rows, FixedLookupTable& columns) {
  const int32_t reach = rows.Reach();
  const double tilt = std::atan2(g.aimGroundDistance, g.lightHeight);  // the axis from the plane's normal
  const double spread = std::atan2(0.5 * g.footprintWidth, g.aimDistance);
  const int32_t step = g.lineStep > 0 ? g.lineStep : 1;
  for (int32_t i = 0; i <= 2 * reach; ++i) {
    const double t = double(i - reach);
    // An offset equal to the aim's ground distance gives angle 0 and the centre row. Half a cone
    // angle farther, 200 gel rows give v = 100, and 25600 - 25600 reaches row 0 at step 1.
    const double rowAngle = std::atan2(t, g.lightHeight) - tilt;
    const double v = double(g.gelRows) * rowAngle / (2.0 * g.halfConeAngle);
    rows.Entry(i) = SubtractLimited(g.gelCenterY, Fix(v)) / step;
    // t comes from the rows' reach, so both tables need the same reach for the column offsets to
    // be right.
    if (!g.unclampedCone && i <= 2 * columns.Reach()) {
      const double c = double(g.gelWidth) * -std::atan2(t, g.aimDistance) / (2.0 * spread);
      columns.Entry(i) = SubtractLimited(g.gelCenterX, Fix(c));
    }
  }
  rows.Entry(2 * reach + 1) = rows.Entry(2 * reach);
  columns.Entry(2 * columns.Reach() + 1) = columns.Entry(2 * columns.Reach());
}

int32_t UnclampedGelColumn(float along, float across, float heightSquared, int32_t gelWidth, float chordFactor,
                           int32_t gelCenterX) {
  const float sine = across / std::sqrt(along * along + heightSquared + across * across);
  // The chord factor is twice the sine of the half angle, so a ray on the cone's edge lands half a
  // gel width from the centre.
  const int32_t column = TruncateToInt32(double(sine * float(gelWidth) / chordFactor * 256.0f));
  return int32_t(std::clamp<int64_t>(int64_t(column) + gelCenterX, INT32_MIN, INT32_MAX));
}

namespace {

const Pix kTransparent{};

struct GelSize {
  int32_t width = 0, height = 0;
  // A null gel keeps size 0 by 0, so Holds fails everywhere and the samplers never dereference it.
  explicit GelSize(const PixWorld* gel) {
    if (gel == nullptr) return;
    const ShortRect box = gel->Box();
    width = box.right, height = box.bottom;
  }
  bool Holds(int32_t y, int32_t x) const { return y >= 0 && x >= 0 && y < height && x < width; }
};

}  // namespace

Pix NearestGelPixel(const PixWorld* gel, int32_t y, int32_t x) {
  const GelSize size(gel);
  const int32_t yi = y / 256, xi = x / 256;  // toward zero: -0.5 still reads row or column 0
  if (!size.Holds(yi, xi)) return kTransparent;
  return gel->Line(yi).pixels[xi];
}

Pix BilinearGelPixel(const PixWorld* gel, int32_t y, int32_t x) {
  const GelSize size(gel);
  // The shift rounds down, unlike the division in NearestGelPixel, which keeps fx and fy in 0..255
  // for negative points too.
  const int32_t yi = y >> 8, xi = x >> 8;
  if (x < -256 || y < -256 || xi >= size.width || yi >= size.height) return kTransparent;
  const int32_t fy = y - 256 * yi, fx = x - 256 * xi, b = (fx * fy) >> 8;
  // The weights sum to 256: fx = 128 and fy = 64 give b = 32 and weights 96, 96, 32, 32.
  const int32_t weight[4] = {256 - fx - fy + b, fx - b, fy - b, b};
  const int32_t rows[4] = {yi, yi, yi + 1, yi + 1}, cols[4] = {xi, xi + 1, xi, xi + 1};
#if defined(KRV_BUILD_FLOAT)
  float sum[4] = {};
  for (int k = 0; k < 4; ++k) {
    // A skipped neighbour's weight is not shared out, so the gel's border fades to transparent.
    if (!size.Holds(rows[k], cols[k])) continue;
    const Pix& p = gel->Line(rows[k]).pixels[cols[k]];
    const float w = float(weight[k]) * (1.0f / 256.0f);
    sum[0] += w * p.alpha, sum[1] += w * p.red, sum[2] += w * p.green, sum[3] += w * p.blue;
  }
  Pix out{};
  out.alpha = sum[0], out.red = sum[1], out.green = sum[2], out.blue = sum[3];
  return out;
#else
  int64_t sum[4] = {};
  for (int k = 0; k < 4; ++k) {
    if (!size.Holds(rows[k], cols[k])) continue;
    const Pix& p = gel->Line(rows[k]).pixels[cols[k]];
    sum[0] += weight[k] * p.alpha, sum[1] += weight[k] * p.red, sum[2] += weight[k] * p.green;
    sum[3] += weight[k] * p.blue;
  }
  using Channel = BuildTraits::Channel;
  Pix out{};
  out.alpha = Channel(sum[0] >> 8), out.red = Channel(sum[1] >> 8);
  out.green = Channel(sum[2] >> 8), out.blue = Channel(sum[3] >> 8);
  return out;
#endif
}

#if defined(KRV_BUILD_FLOAT)
GelFactor GelLuminance(const Pix& p) {
  const float lum = float(0.30078125 * p.red + 0.5859375 * p.green + 0.11328125 * p.blue);
  return lum * p.alpha;
}
#elif defined(KRV_BUILD_8BIT)
GelFactor GelLuminance(const Pix& p) {
  uint32_t lum = 77u * p.red + 150u * p.green + 29u * p.blue;  // 65280 for white
  // 32897 / 32768 is about 256 / 255, which turns the shift by 8 into a division by 255: white at
  // alpha 128 gives 32640, then 32768.
  if (p.alpha != 255) lum = (((lum * p.alpha) >> 8) * 32897u) >> 15;
  return lum;
}
#else
GelFactor GelLuminance(const Pix& p) {
  uint32_t lum = (77u * p.red + 150u * p.green + 29u * p.blue) >> 7;  // 65536 for white
  // Alpha below 32768 keeps the product within 32 bits.
  if (p.alpha < 32768) lum = (lum * p.alpha) >> 15;
  return lum;
}
#endif

}  // namespace spotgel

/*
 * Draws a layer through four pins in one of two ways, chosen when the object is built. In pin mode
 * the constructor turns the pins into four edge lines, and a pixel finds its source point from the
 * ratios of its distances to opposite edges. In the bilinear mode it keeps one pin and three edge
 * vectors, and a pixel's fractions across and down pick a point between the pins. Render reads the
 * undistort fraction before any row is drawn, and RenderLine picks the mode for its row. The row
 * methods only read the geometry members, so these must be complete when the constructor ends.
 */
#include "filters/distort/powerpin/PowerPinRenderer.h"

#include <algorithm>
#include <cmath>

#include "filters/distort/common/AlphaFade.h"
#include "filters/distort/common/DisplacementBlend.h"
#include "filters/distort/common/RendererShortcuts.h"
#include "filters/distort/common/SourceSampling.h"
#include "params/BaseKeyFrame.h"

namespace {
constexpr uint32_t kTopLeftID = 0x8E004D;  // x; y in the next identifier, then the other pins
constexpr uint32_t kTopRightID = 0x8E004F;
constexpr uint32_t kBottomLeftID = 0x8E0051;
constexpr uint32_t kBottomRightID = 0x8E0053;
constexpr uint32_t kPerspectiveID = 0x8E0055;
constexpr uint32_t kUnstretchID = 0x8E0056;
constexpr uint32_t kResizeOutputID = 0x8E0057;
// Pixels farther outside an edge than this are left as the destination was (transparent).
constexpr float kOutsideLimit = 1.5f;
// Roughly 1 / kOutsideLimit, so the fade factor falls from 1 on the edge to about 0 at the limit:
// 0.75 pixels outside gives 1 - 0.6667 x 0.75, about 0.5. Changing one constant without the other
// leaves a hard step at the rim.
constexpr float kEdgeRampSlope = 0.6667f;

// Pins are stored as fractions of the source size, so 0.5 on a width of 200 gives 100.
PinPoint ReadPin(BaseKeyFrame& key, uint32_t id, float width, float height) {
  return {static_cast<double>(key.GetParamValue(id).Float() * width),
          static_cast<double>(key.GetParamValue(id + 1).Float() * height)};
}

int SignOf(float v) { return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0); }

// The turn at the middle corner of three, as the orientation test forms it.
int TurnSign(const PinPoint& p, const PinPoint& corner, const PinPoint& q) {
  // With y pointing down, (0,0), (10,0), (10,10) gives (-10)(-10) - 0 = 100, a turn of +1. Three
  // points in line, or two that coincide, give 0.
  const float t = static_cast<float>(p.x - corner.x) * static_cast<float>(corner.y - q.y) -
                  static_cast<float>(p.y - corner.y) * static_cast<float>(corner.x - q.x);
  return SignOf(t);
}

// The corner put about one unit beyond the line through `first` and `second`, on the side
// away from where it was.
void MoveBeyond(PinPoint& corner, const PinPoint& first, const PinPoint& second) {
  // Two neighbours at the same place give a zero normal, so the corner then stays where it is.
  const float dx = static_cast<float>(second.x - first.x), dy = static_cast<float>(second.y - first.y);
  float length = std::sqrt(dx * dx + dy * dy);
  if (length == 0.0f) length = 0.0001f;
  const float nx = dy / length, ny = -dx / length;
  float z = nx * static_cast<float>(std::trunc(corner.x)) + ny * static_cast<float>(std::trunc(corner.y)) -
            (nx * static_cast<float>(first.x) + ny * static_cast<float>(first.y));
  // z is the signed distance from the line, lengthened by one so that taking it off crosses the
  // line. For the line (0,0) to (10,0) and the corner (5,3), z goes from -3 to -4 and the corner
  // lands at (5,-1). A corner exactly on the line is moved too, since 0 becomes 1.
  z = z < 0.0f ? z - 1.0f : z + 1.0f;
  corner.x -= static_cast<double>(z * nx);
  corner.y -= static_cast<double>(z * ny);
}

// Stretches one of two opposite lines so that the centre lies equally far from both. A ratio
// that is 0, negative or not finite (the centre on a line, or a collapsed line) leaves them.
void BalanceLines(PinEdgeLine& first, PinEdgeLine& second, float cx, float cy) {
  const float r = second.Distance(cx, cy) / first.Distance(cx, cy);
  if (!(r > 0.0f) || !std::isfinite(r)) return;
  // The factor is at least 1 on either branch: distances of -20 and -60 give r = 3 and scale the
  // first line by 3, while -60 and -20 give r = 1/3 and scale the second by 3.
  if (r >= 1.0f) first.Scale(r);
  else second.Scale(1.0f / r);
}

}  // namespace

PowerPinRenderer::PowerPinRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                                   ChannelProcessMap* chooserMap, int32_t offsetX, int32_t offsetY)
    : BaseKRVDistortionRenderer(host, keyFrame, &source, &dest, chooserMap), mOffsetX(offsetX), mOffsetY(offsetY) {
  const float perspective = keyFrame.GetParamValue(kPerspectiveID).Float();
  mUnstretch = keyFrame.GetParamValue(kUnstretchID).Int() != 0;
  const bool resizeOutput = keyFrame.GetParamValue(kResizeOutputID).Int() != 0;
  mSourceWidth = static_cast<float>(mSrcWidth);
  mSourceHeight = static_cast<float>(mSrcHeight);
  const PinPoint tl = ReadPin(keyFrame, kTopLeftID, mSourceWidth, mSourceHeight);
  const PinPoint tr = ReadPin(keyFrame, kTopRightID, mSourceWidth, mSourceHeight);
  const PinPoint bl = ReadPin(keyFrame, kBottomLeftID, mSourceWidth, mSourceHeight);
  const PinPoint br = ReadPin(keyFrame, kBottomRightID, mSourceWidth, mSourceHeight);

  // Read by the pin mode only. With the resized output, that mode ignores both the undistort
  // fraction and the chooser weights.
  mApplyUndistort = (chooserMap != nullptr || mMix != 0.0f) && !(resizeOutput && !mUnstretch);
  if (mUnstretch) {
    mInvSourceWidth = 1.0f / mSourceWidth;
    mInvSourceHeight = 1.0f / mSourceHeight;
    // MapUnstretched starts from the top left pin. The left edge vector starts there as well, but
    // the right one starts at the top right pin.
    mPinTopLeft = tl;
    mPinTopEdge = {tr.x - tl.x, tr.y - tl.y};
    mPinLeftEdge = {bl.x - tl.x, bl.y - tl.y};
    mPinRightEdge = {br.x - tr.x, br.y - tr.y};
    // The edge lines and their sums keep their defaults here, so DistancesWithin and MapPinned
    // have meaning in pin mode only.
    return;
  }
  BuildPinMode(tl, tr, bl, br, perspective);
}

// The pins come by value because a corner may be moved before the lines are built. The perspective
// setting acts only through the centre that the lines are balanced around.
void PowerPinRenderer::BuildPinMode(PinPoint tl, PinPoint tr, PinPoint bl, PinPoint br, float perspective) {
  auto buildLines = [&](int16_t flag) {
    mEdgeLine[kTop] = PinEdgeLine::Through(tl, tr);
    mEdgeLine[kRight] = PinEdgeLine::Through(tr, br);
    mEdgeLine[kBottom] = PinEdgeLine::Through(br, bl);
    mEdgeLine[kLeft] = PinEdgeLine::Through(bl, tl);
    for (PinEdgeLine& line : mEdgeLine) line.f = flag;
  };

  // The corner turns in the order TR, BR, BL, TL; the one at TL is written the other way round.
  const int turns[4] = {TurnSign(tl, tr, br), TurnSign(tr, br, bl), TurnSign(br, bl, tl), -TurnSign(tr, tl, bl)};
  // An upright rectangle gives four turns of +1, so 4; one corner in line with its neighbours
  // still gives 3. The opposite winding gives -4 or -3. A single dented corner gives 2 or -2.
  const int sum = turns[0] + turns[1] + turns[2] + turns[3];
  if (sum >= 3 || sum <= -3) {
    buildLines(sum >= 3 ? 0 : 1);
  } else {
    // One corner turns the wrong way: it goes beyond the line of its two neighbours.
    const int wrong = sum >= 1 ? -1 : 1;
    // Index i must mean the same corner here, in the neighbours and in the turns. For pins (0,0),
    // (10,0), (3,3) bottom right and (0,10), the turns are +1, -1, +1, +1, so entry 1 moves the
    // bottom right pin to about (5.7, 5.7). Only the first match is moved, and none when no turn
    // has the wrong sign.
    PinPoint* corners[4] = {&tr, &br, &bl, &tl};
    const PinPoint* neighbours[4][2] = {{&tl, &br}, {&tr, &bl}, {&br, &tl}, {&bl, &tr}};
    for (int i = 0; i < 4; ++i) {
      if (turns[i] != wrong) continue;
      MoveBeyond(*corners[i], *neighbours[i][0], *neighbours[i][1]);
      break;
    }
    buildLines(sum >= 1 ? 0 : 1);
  }

  // Taken from the corners after any move. Once opposite lines are equally far from this point,
  // both ratios are 0.5 there, so the middle of the source lands on it.
  const PinPoint centre = PinCentre(tl, tr, bl, br, perspective);
  const float centreX = static_cast<float>(centre.x), centreY = static_cast<float>(centre.y);
  BalanceLines(mEdgeLine[kLeft], mEdgeLine[kRight], centreX, centreY);
  BalanceLines(mEdgeLine[kTop], mEdgeLine[kBottom], centreX, centreY);

  // Balancing may scale a line, so these sums have to be formed after it. The pixel loop uses them
  // for its sampling box.
  mLeftRightSum[0] = mEdgeLine[kLeft].a + mEdgeLine[kRight].a;
  mLeftRightSum[1] = mEdgeLine[kLeft].b + mEdgeLine[kRight].b;
  mTopBottomSum[0] = mEdgeLine[kTop].a + mEdgeLine[kBottom].a;
  mTopBottomSum[1] = mEdgeLine[kTop].b + mEdgeLine[kBottom].b;
}

void PowerPinRenderer::Render() {
  distort::ReadUndistortFraction(*this);
  // In pin mode, pixels beyond the edge limit stay unwritten whatever the undistort fraction, so
  // that mode goes through its rows even when the fraction is full.
  if (mUnstretch) distort::CopyOrRenderRows(*this, false);
  else distort::RenderRows(*this);
}

void PowerPinRenderer::RenderLine(uint32_t line) {
  if (mUnstretch) RenderUnstretchedLine(line);
  else RenderPinnedLine(line);
}

// Distances are positive outside an edge and negative inside. On false, the fields after the
// failing edge are not written, so callers must not read them.
bool PowerPinRenderer::DistancesWithin(float x, float y, EdgeDistances& d) const {
  d.top = mEdgeLine[kTop].Distance(x, y);
  if (d.top > kOutsideLimit) return false;
  d.right = mEdgeLine[kRight].Distance(x, y);
  if (d.right > kOutsideLimit) return false;
  d.bottom = mEdgeLine[kBottom].Distance(x, y);
  if (d.bottom > kOutsideLimit) return false;
  d.left = mEdgeLine[kLeft].Distance(x, y);
  return !(d.left > kOutsideLimit);
}

bool PowerPinRenderer::MapPinned(float x, float y, float& xs, float& ys) const {
  EdgeDistances d;
  if (!DistancesWithin(x, y, d)) return false;
  // Inside, both distances are negative and the signs cancel: left -30 and right -90 on a width of
  // 400 give 400 x 0.25 = 100. RenderPinnedLine repeats this mapping, so the two must change
  // together.
  xs = mSourceWidth * (d.left / (d.right + d.left));
  ys = mSourceHeight * (d.top / (d.top + d.bottom));
  return true;
}

// The left and right edge vectors are mixed by s, then followed by the fraction q. With pins
// (0,0), (100,0), (0,50) and (100,100), s = q = 0.5 gives x = 50 and y = 0.5 x 75 = 37.5.
void PowerPinRenderer::MapUnstretched(int column, int row, float& xs, float& ys) const {
  const double s = static_cast<double>(static_cast<float>(column) * mInvSourceWidth);
  const double q = static_cast<double>(static_cast<float>(row) * mInvSourceHeight);
  xs = static_cast<float>(mPinTopLeft.x + s * mPinTopEdge.x + q * ((1.0 - s) * mPinLeftEdge.x + s * mPinRightEdge.x));
  ys = static_cast<float>(mPinTopLeft.y + s * mPinTopEdge.y + q * ((1.0 - s) * mPinLeftEdge.y + s * mPinRightEdge.y));
}

// The undistort fraction raised by the chooser's weight; a weight of 0 takes the pixel's own
// position.
float PowerPinRenderer::RaisedFraction(const distort::DistortRow& row, int column) const {
  const float w = mMap != nullptr ? row.weights.At(column) : 1.0f;
  if (w == 0.0f) return 1.0f;
  return distort::WeightedFraction(mMix, w);
}

void PowerPinRenderer::RenderPinnedLine(uint32_t line) {
  const distort::DistortRow row(*this, line);
  if (row.out == nullptr) return;
  // The sum is formed in 64 bits because an unsigned row plus a negative offset would wrap. The
  // offset position serves the edge geometry, while the plain row is what the undistort blend
  // moves towards.
  const float y = static_cast<float>(static_cast<int64_t>(line) + mOffsetY);
  const float ownY = static_cast<float>(line);
  const PinEdgeLine& topLine = mEdgeLine[kTop];
  const PinEdgeLine& leftLine = mEdgeLine[kLeft];
  for (int column = 0; column < mDstWidth; ++column) {
    const float x = static_cast<float>(static_cast<int64_t>(column) + mOffsetX);
    EdgeDistances d;
    if (!DistancesWithin(x, y, d)) continue;
    const float u = d.left / (d.right + d.left), v = d.top / (d.top + d.bottom);
    float xs = mSourceWidth * u, ys = mSourceHeight * v;
    const float ownX = static_cast<float>(column);

    const float t = mApplyUndistort ? RaisedFraction(row, column) : 0.0f;

    // This branch takes one source pixel and skips the edge fade, so pixels just outside the top
    // and left edges keep their full alpha.
    if (!mHighQuality || mResampler == nullptr) {
      if (mApplyUndistort) {
        xs = distort::BlendToward(xs, ownX, t);
        ys = distort::BlendToward(ys, ownY, t);
      }
      row.out[column] = distort::NearestSourcePixel(*this, xs, ys);
      continue;
    }

    const float top = d.top, left = d.left;
    const float horizontal = d.right + left, vertical = top + d.bottom;
    // These measure how far u and v shift when the line members are added to the distances and to
    // their sums.
    const float dux = std::fabs((left + leftLine.a) / (horizontal + mLeftRightSum[0]) - u);
    const float duy = std::fabs((left + leftLine.b) / (horizontal + mLeftRightSum[1]) - u);
    const float dvx = std::fabs((top + topLine.a) / (vertical + mTopBottomSum[0]) - v);
    const float dvy = std::fabs((top + topLine.b) / (vertical + mTopBottomSum[1]) - v);
    // The larger shift sets the half size of the box in source pixels: 0.01 on a width of 400
    // gives 0.01 x 400 x 0.5 = 2.
    float hw = std::max(dux, duy) * mSourceWidth * 0.5f;
    float hh = std::max(dvx, dvy) * mSourceHeight * 0.5f;
    if (mApplyUndistort) {
      if (t >= 1.0f) {
        hw = hh = 0.5f;
      } else if (t > 0.0f) {
        // The box shrinks towards one pixel as the picture returns to its own place: a half size
        // of 2 at t = 0.5 becomes 0.5 + 0.5 x 1.5 = 1.25.
        hw = 0.5f + (1.0f - t) * (hw - 0.5f);
        hh = 0.5f + (1.0f - t) * (hh - 0.5f);
      }
      xs = distort::BlendToward(xs, ownX, t);
      ys = distort::BlendToward(ys, ownY, t);
    }
    Pix& out = row.out[column];
    mResampler->ResamplePix(xs + 0.5f, ys + 0.5f, hw, hh, out);
    // Only the top and left edges fade, over the 1.5 pixels outside them.
    if (top > 0.0f || left > 0.0f) distort::FadeAlpha(out, 1.0f - kEdgeRampSlope * std::max(top, left));
  }
}

// Unlike the pin mode, this writes every pixel of the row, ignores the layer offsets and always
// applies the undistort blend.
void PowerPinRenderer::RenderUnstretchedLine(uint32_t line) {
  const distort::DistortRow row(*this, line);
  if (row.out == nullptr) return;
  const int r = static_cast<int>(line);
  const float ownY = static_cast<float>(line);
  for (int column = 0; column < mDstWidth; ++column) {
    float xs = 0.0f, ys = 0.0f;
    MapUnstretched(column, r, xs, ys);
    const float ownX = static_cast<float>(column);
    const float t = RaisedFraction(row, column);
    xs = distort::BlendToward(xs, ownX, t);
    ys = distort::BlendToward(ys, ownY, t);
    distort::SampleSource(*this, xs, ys, row.out[column]);
  }
}

/*
 * Turns the layer into a list of moving pieces and hands it to the drawing pass. The constructor
 * copies the key frame's values into the caller's params; ComputeParticleList reads them there,
 * scans the grid in groups of rows and leaves the kept pieces in the same params. Render then
 * sorts that list if asked and gives it to PixelPollyPass, so scan, sort and draw must run in this
 * order. Each group writes only its own list, and the lists are joined in row order, so the
 * grouping does not change the result.
 */
#include "filters/particle/zizivaruri/PixelPollyRenderer.h"

#include <algorithm>
#include <cmath>

#include "aesdk/aesdk.h"
#include "draw/raster/WorldSurface.h"
#include "filters/particle/zizivaruri/PixelPollyDepthOrder.h"
#include "filters/particle/zizivaruri/PixelPollyPass.h"
#include "host/Host.h"
#include "image/PixWorld.h"
#include "image/queue/BankQueue.h"
#include "image/render/GenericXYProcess.h"
#include "params/KeyFrame.h"
#include "pixelops/maputil/RowJobs.h"
#include "platform/math/Saturate.h"

namespace PixelPollyFilterNS {

namespace {

// More cells than this are more pieces than any memory holds.
constexpr double kMostCells = 2147483648.0;

// The count of steps k = 0, 1, … with k × step below end.
int64_t StepsBelow(float end, float step) {
  // Counting uses the same double product and float rounding as the scan's positions, so the count
  // matches the cells exactly. End 110 with step 20 gives 6 (0 to 100). The step must be positive
  // or the loop would not end.
  int64_t n = 0;
  while (float(double(n) * double(step)) < end) ++n;
  return n;
}

}  // namespace

float GridSpacingOf(float value) {
  if (std::isnan(value)) return kDefaultGridSpacing;
  // Halves go up: 7.5 becomes 8, while 0.3 becomes 0 and is then raised to 1.
  const float g = float(std::floor(double(value) + 0.5));
  return g < 1.0f ? 1.0f : g;
}

PixelPollyParams::PixelPollyParams(Host* host, const PixWorld& destination)
    : BaseGenericXYParams(host, &destination) {}

PixelPollyParams::~PixelPollyParams() = default;

PixelPollyRenderer::PixelPollyRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                       const PixWorld& destination, PixelPollyParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDestination(destination), mParams(params) {
  auto value = [&](uint32_t id) { return keyFrame.GetParamValue(id).Float(); };
  PixelPollyParams& p = mParams;
  const bool image = destination.GetBaseAddress() != nullptr;
  const float width = image ? float(destination.GetWidth()) : 0.0f;
  const float height = image ? float(destination.GetHeight()) : 0.0f;
  const bool best = host != nullptr && host->GetQuality() == 2;
  p.mObjectType = keyFrame.GetParamValue(kObjectID).Int();
  p.mGridSpacing = GridSpacingOf(value(kGridSpacingID));
  // Held in 65536ths of a layer unit to match the scan's qx and qy: 0.5 on a 200-unit width gives
  // 6553600, which is qx at x = 100.
  p.mCenterX = value(kCenterForceID) * 65536.0f * width * p.mInverseScaleX;
  p.mCenterY = value(kCenterForceYID) * 65536.0f * height * p.mInverseScaleY;
  // Below best quality the pieces stay in scan order even when sorting is switched on.
  p.mDepthSort = keyFrame.GetParamValue(kDepthSortID).Bits() != 0 && best;
  p.mDirectionRandomness = value(kDirectionRandomnessID);
  p.mSpeedRandomness = value(kSpeedRandomnessID);
  p.mSeed = TruncateToInt32(double(value(kRandomSeedID) + 0.5f));
  p.mHighQuality = best;
}

PixelPollyRenderer::~PixelPollyRenderer() = default;

bool PixelPollyRenderer::CellVisible(float x, float y, int64_t qx, int64_t qy, bool textured) const {
  const ImageView view = FXDraw::ViewOfWorld(mSource);
  if (!view.Holds(PixelTraits<Pix>::kBitsPerPixel)) return false;
  const float xs = mParams.mScaleX, ys = mParams.mScaleY;
  auto visible = [&](int64_t col, int64_t row) {
    return col >= 0 && row >= 0 && col < view.width && row < view.height && view.PixelRow<Pix>(long(row))[col].alpha != 0;
  };
  // A flat piece has one colour, so only the pixel under its home decides. A textured piece is
  // kept if any pixel in the square around its home is visible.
  if (!textured) {
    return visible(TruncateToInt32(double(float(double(qx) / 65536.0) * xs)),
                   TruncateToInt32(double(float(double(qy) / 65536.0) * ys)));
  }
  if (!(xs > 0.0f) || !(ys > 0.0f)) return false;
  const float g = mParams.mGridSpacing;
  // The square runs from x - g up to but not including x + g: x = 20 and g = 10 give units 10 to
  // 29.
  int64_t ux0 = TruncateToInt32(double(x - g)), ux1 = int64_t(TruncateToInt32(double(x + g))) - 1;
  int64_t uy0 = TruncateToInt32(double(y - g)), uy1 = int64_t(TruncateToInt32(double(y + g))) - 1;
  // Units whose pixels may lie inside the image; the others are skipped unread.
  auto limit = [](int64_t& first, int64_t& last, float scale, long size) {
    // The bound reaches below zero because truncation toward zero puts small negative positions in
    // pixel 0: at scale 0.5, unit -1 gives -0.5 and so column 0.
    first = std::max<int64_t>(first, -int64_t(std::ceil(1.0 / scale)) - 1);
    last = std::min<int64_t>(last, int64_t(std::ceil(double(size) / scale)) + 1);
  };
  limit(ux0, ux1, xs, view.width);
  limit(uy0, uy1, ys, view.height);
  for (int64_t uy = uy0; uy <= uy1; ++uy) {
    const int64_t row = TruncateToInt32(double(float(uy) * ys));
    if (row < 0 || row >= view.height) continue;
    for (int64_t ux = ux0; ux <= ux1; ++ux)
      if (visible(TruncateToInt32(double(float(ux) * xs)), row)) return true;
  }
  return false;
}

int64_t PixelPollyRenderer::ComputeParticleList() {
  PixelPollyParams& p = mParams;
  // Emptied before the early return below, so a refused size leaves no pieces of an earlier call
  // for Render to draw.
  p.mPieces.clear();
  p.mPieceCount = 0;
  const bool image = mDestination.GetBaseAddress() != nullptr;
  const float W = (image ? float(mDestination.GetWidth()) : 0.0f) * p.mInverseScaleX;
  const float H = (image ? float(mDestination.GetHeight()) : 0.0f) * p.mInverseScaleY;
  const float g = p.mGridSpacing;
  if (!std::isfinite(W) || !std::isfinite(H) || !(g >= 1.0f)) return 0;
  const bool polygons = p.mObjectType == kPolygon || p.mObjectType == kTexturedPolygon;
  const bool textured = p.mObjectType == kTexturedPolygon || p.mObjectType == kTexturedSquare;
  // Polygon cells stand one spacing apart, half the row step, and square cells two. The scan runs
  // one spacing past the far edges: W = 100 and g = 10 give square columns at 0 to 100.
  const float s = polygons ? g : 2.0f * g;
  const float rowStep = 2.0f * g;
  const float xEnd = W + g, yEnd = H + g;

  // The array holds a piece for every cell the scan visits.
  const int64_t columns = StepsBelow(xEnd, s), rows = StepsBelow(yEnd, rowStep);
  // Compared in double, before the integer product below is formed, so a huge grid cannot overflow
  // it.
  if (double(columns) * double(rows) > kMostCells) throw int(PF_Err_OUT_OF_MEMORY);
  const int64_t cells = columns * rows;

  const float hw = W * 0.5f, hh = H * 0.5f;
  const float r = std::sqrt(hw * hw + hh * hh);
  const float D = r * p.mScatter;
  const float F = r * p.mGravity;
  // The difference of two 15-bit draws lies within ±32767, so dividing by 32768 keeps each turn
  // just inside ±mRotation.
  const float A = p.mRotation / 32768.0f;
  const float sr = p.mSpeedRandomness, dr = p.mDirectionRandomness;
  const float v = (sr + 0.5f) * 0.5f * D;
  using R = PollyRandom;

  // The rows of cells one after the other from `random`, each kept piece appended.
  auto scan = [&](int64_t firstRow, int64_t endRow, PollyRandom random, std::vector<PollyPiece>& out) {
    for (int64_t row = firstRow; row < endRow; ++row) {
      const float y = float(double(row) * double(rowStep));
      for (int64_t column = 0; column < columns; ++column) {
        const float x = float(double(column) * double(s));
        const int64_t qx = int64_t(65536.0 * double(x)), qy = int64_t(65536.0 * double(y));
        uint32_t d[15];
        // All draws are made before the visibility test: a skipped cell must use up as many as a
        // kept one, or the Skip below would start a group at the wrong state.
        for (int k = 1; k <= 14; ++k) d[k] = random.Next();
        if (!CellVisible(x, y, qx, qy, textured)) continue;

        // Blends a random direction with the one leading away from the force centre; dr = 1 is
        // fully random. Both axes divide by hw, so the outward part keeps its true angle on a
        // layer that is not square.
        double bx = double(R::Hi(d[1]) - R::Hi(d[2])) * dr + (double(float(qx)) - p.mCenterX) * (1.0 - dr) / hw;
        double by = double(R::Hi(d[3]) - R::Hi(d[4])) * dr + (double(float(qy)) - p.mCenterY) * (1.0 - dr) / hw;
        double bz = double(R::Hi(d[5]) - R::Hi(d[6]));
        // The mask wraps a negative difference into 0 to 32767: -10 becomes 32758. With sr = 0.5
        // and a spread of 16384, f is 0.25 + 0.501 = 0.751; the 0.001 keeps f above zero at sr =
        // 1.
        const int32_t spread = (int32_t(d[13] >> 16) - int32_t(d[14] >> 16)) & 0x7FFF;
        const float f = float(spread) * sr / 32768.0f + (1.001f - sr);
        // Dividing by L leaves a vector of length f, so f acts as the piece's speed factor.
        const double L = std::sqrt(bx * bx + by * by + bz * bz) / double(f);
        if (L != 0.0) {
          bx /= L;
          by /= L;
          bz /= L;
        }
        const double z = -double(v) * bz;
        // Drops pieces level with or behind the viewer and keeps the divisor above 1. With W =
        // 400, z = 200 doubles the size and z = -400 halves it.
        if (double(W) - z <= 1.0) continue;
        const double perspective = double(W) / (double(W) - z);
        const double size = double(g) * perspective;
        if (!(size > 0.0)) continue;
        const double reach = std::min(size, 320.0);
        // Perspective spreads positions from the layer's centre: with hw = 200, a piece moved to
        // 250 at factor 2 lands at 300. Gravity is added before the scaling, so nearer pieces fall
        // further on screen.
        const double X = ((double(v) * bx + x) - hw) * perspective + hw;
        const double Y = ((double(v) * by + y) - hh + F) * perspective + hh;
        // Written as a negated test so that a position that is not a number is dropped too.
        if (!(X >= -reach && X <= double(W) + reach && Y >= -reach && Y <= double(H) + reach)) continue;

        PollyPiece piece;
        piece.x = X;
        piece.y = Y;
        piece.z = z;
        piece.rotX = float(R::Hi(d[7]) - R::Hi(d[8])) * A;
        piece.rotY = float(R::Hi(d[9]) - R::Hi(d[10])) * A;
        piece.rotZ = float(R::Hi(d[11]) - R::Hi(d[12])) * A;
        piece.homeX = float(double(qx) / 65536.0);
        piece.homeY = float(double(qy) / 65536.0);
        // Neighbouring cells alternate: with g = 10, x = 30 and y = 20 give 3 + 1 = 4, flip 0, and
        // the next column gives 1.
        piece.flip = TruncateToInt32(double(x / g + y / (2.0f * g))) & 1;
        out.push_back(piece);
      }
    }
  };

  // Groups of rows scanned on the job queue, each from the generator's state at its first
  // cell (14 draws a cell before it), then joined in row order: the list of one scan.
  const int processors = int(std::min<unsigned long>(BankQueue::CountProcessors(), RowJobs::kMaxGroups));
  const std::vector<RowJobs::RowGroup> groups = RowJobs::SplitRows(long(rows), processors, 1);
  std::vector<std::vector<PollyPiece>> found(groups.size());
  // Unsigned arithmetic lets a negative seed wrap instead of overflowing.
  const uint32_t seed = uint32_t(p.mSeed) + 1024u;
  RowJobs::RunGroups(GetHost(), int(groups.size()), [&](int group) {
    const RowJobs::RowGroup& rowsOf = groups[size_t(group)];
    PollyRandom random{seed};
    random.Skip(uint64_t(rowsOf.first) * uint64_t(columns) * 14u);
    std::vector<PollyPiece>& out = found[size_t(group)];
    out.reserve(size_t(std::min<int64_t>((rowsOf.end - rowsOf.first) * columns, int64_t(1) << 16)));
    scan(rowsOf.first, rowsOf.end, random, out);
  });
  size_t total = 0;
  for (const std::vector<PollyPiece>& list : found) total += list.size();
  p.mPieces.reserve(total);
  for (std::vector<PollyPiece>& list : found) {
    p.mPieces.insert(p.mPieces.end(), list.begin(), list.end());
    // The swap frees each group's memory as soon as it is copied, where clear would keep the
    // capacity.
    std::vector<PollyPiece>().swap(list);
  }
  p.mPieceCount = int64_t(p.mPieces.size());
  return cells;
}

void PixelPollyRenderer::Render() {
  ComputeParticleList();
  PixelPollyParams& p = mParams;
  // With no pieces the destination is left as it was.
  if (p.mPieceCount <= 0) return;
  if (p.mDepthSort)
    SortByDepth(p.mPieces);
  Host* host = GetHost();
  GenericXYProcess process(host, &mSource, &mDestination, false, p.mGroups);
  PixelPollyPass pass(host, mSource, mDestination, p, process.GetGroupCount());
  process.Process(pass, kModeRowBlocks);
}

}  // namespace PixelPollyFilterNS

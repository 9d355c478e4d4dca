// The picture of "KRV Lens Star": pixels close to a colour (with "Hard Match" only the local
// maxima of the match) become stars, and every star draws two crossed rays whose strength
// falls off along them and whose colour mixes the star's own, a fixed colour and a rainbow.
// The destination is the source with its alpha scaled and the rays laid over it: steep rays
// by a row pass (one crossing per row), flat rays by a column pass over each line group's
// band. A pixel's result depends on the order of the rays over it (direction, star list
// order, row pass first); each job walks, a block of rows at a time, only the stars whose
// rays reach those rows (the list runs in row order, so they are found from the rows'
// first stars) and keeps that order.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "filters/stylize/lensstar/LensStarCrossings.h"
#include "image/ImageView.h"
#include "image/PixWorld.h"
#include "image/render/BaseKRVDistortionRenderer.h"

class ChannelProcessMap;

namespace LensStarFilterNS {

// The star list's fixed capacity: stars beyond it in raster order emit no rays.
inline constexpr int32_t kStarCapacity = 349920;

// Left unset until the search fills it: the list is only read up to its count.
struct Star {
  float x;         // column, moved by less than a pixel with "Hard Match"
  float y;         // row
  float strength;  // the match score, in (0, 1]
  PixFloat colour;  // the star pixel on a 0..1 scale
};

// Red, green and blue on a 0..1 scale.
struct RayRgb {
  float red = 0.0f, green = 0.0f, blue = 0.0f;
};

// Entry i: the share of a cone of radius one pixel (weight 1 - r) beyond an edge at signed
// distance i / 127.5 - 1 from its centre.
const std::array<float, 256>& ConeTable();
// The share beyond an edge at t, interpolated in the table: 1 at or below -1, 0 at or above 1
// (and for NaN).
float ConeBeyond(float t);
// The rainbow at hue f in [0, 1).
RayRgb RainbowAt(float f);
// The weight of a pixel whose share of the cone is `cover`: cover^0.3 (0 where nothing is
// covered).
float CoverWeight(float cover);
// The weights of the pixels c, c + 1 and c - 1 at a crossing at m, `across` scaling the
// distance from each pixel centre and the cone's edges `halfWidth` to either side:
// min(v CoverWeight(ConeBeyond(d - halfWidth) - ConeBeyond(d + halfWidth)), 1), worked out in
// vector lanes with the scalar forms' results.
void CrossingWeights(const float* cone, float m, int32_t c, float across, float halfWidth, float v, float out[3]);
// The pixel a position falls in: the integer part, toward zero, of p + 0.5.
int32_t PixelIndex(float p);
// The vertex of the parabola through the scores left, centre and right, as an offset from
// the centre in -0.5..0.5; 0 unless the parabola opens downward.
float PeakOffset(float left, float centre, float right);

class LensStarRenderer : public BaseKRVDistortionRenderer {
 public:
  // The map goes to the base only. Allocates the star list.
  LensStarRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
                   ChannelProcessMap* chooserMap);
  ~LensStarRenderer() override;

  // The star list and the scaled copy of the source, then the row and the column pass.
  void Render();
  // Fills the destination with the source at its scaled alpha and the star list, in row
  // strips on the job queue, the strips joined in row order and cut at the capacity.
  void BuildStarMapAndCopyBlendedSource();

  // The row pass.
  void RenderLine(uint32_t row) override;
  // The star search's strip passes: counting (with the copy or without) and listing.
  void RenderLine(uint32_t row, uint32_t pass) override;
  // The binned drawing with the copy, in blocks of rows the jobs take in turn.
  void RenderStrip(ShortRect& strip, uint32_t pass, KRVRenderLineSequence* job) override;
  using BaseKRVRenderer::RenderLine;
  // The column pass over the rows firstRow..lastRow of the job's group.
  void RenderColumnChunk(uint32_t column, int32_t firstRow, int32_t lastRow, uint32_t pass,
                         KRVRenderLineSequence* job) override;

  std::span<const Star> Stars() const { return {mStars.get(), size_t(mStarCount)}; }

  // True: each block of rows is copied and drawn in one go, walking only the stars whose rays
  // reach it. False: the copy, then every star for every row and for every column of
  // every group (the plain order the binned walk reproduces pixel for pixel).
  bool mBinned = true;

  RayRgb mMatchColour, mStarColour;
  bool mHardMatch = true;
  float mToleranceFactor = 0.0f;
  float mLength = 0.0f;  // L, in full-resolution square pixels
  float mInverseLength = 0.0f;
  float mAngle = 0.0f;   // radians
  float mBrightness = 0.0f;
  float mColorize = 0.0f;
  float mRainbow = 0.0f;
  float mHueRate = 0.0f;
  float mHuePhase = 0.0f;
  int32_t mAlphaScale = 1024;  // k, of 1024

 private:
  // One ray direction with the forms of the pass that draws it.
  struct Direction {
    bool steep = false;
    float sine = 0.0f, cosine = 0.0f;
    float slope = 0.0f;
    float across = 0.0f;  // Q
    float halfWidth = 0.0f;
  };

  float Score(const Pix& p) const;
  float NeighbourScore(const Pix* row, int32_t column) const;
  // Float build: whether any of four pixels passes the alpha test with a positive score.
  bool AnyMatchOfFour(const Pix* pixels) const;
  // The stars of source row `row`, written from `out` on while below `end`; answers the count
  // the row holds (all of them when `out` is null).
  int32_t SearchRow(int32_t row, Star* out, Star* end) const;
  void CopyRowScaled(int32_t row) const;
  bool DrawsRays() const;
  void SetDirections();
  void FindStars(bool copy);
  // The rows each direction's rays may touch on either side of their star.
  void SetReaches();
  // Calls visit(star, lo, hi) for the stars, in list order, whose rays along direction k
  // reach rows lo..hi (within the frame) that meet firstRow..lastRow.
  template <typename Visit>
  void ForEachReaching(int k, int32_t firstRow, int32_t lastRow, Visit&& visit) const;
  // The plain walk's steep rays in one row, every star visited.
  void DrawSteepRays(int32_t row) const;
  void DrawFlatCrossing(const Star& star, const Direction& dir, int32_t column, int32_t firstRow,
                        int32_t lastRow) const;
  // Draws the crossing of one ray at position m on the line `index` (a row or a column)
  // with the stars' distance `along` from the star; `lo`..`hi` bound the pixels drawn.
  void DrawCrossing(const Star& star, const Direction& dir, float m, float along, bool rowPass, int32_t line,
                    int32_t lo, int32_t hi) const;
  // The binned walk within rows firstRow..lastRow: the steep rays' crossings of these rows,
  // then the flat rays' pixels in them as the column walk draws them.
  void DrawSteepBlock(int32_t firstRow, int32_t lastRow) const;
  void DrawFlatBlock(int32_t firstRow, int32_t lastRow) const;
  CrossingRun RunOf(const Star& star, const Direction& dir, int32_t lo, int32_t hi) const;
  // The pixels of a batch of crossings with the lines from `first` on, lo..hi along them.
  void DrawBatch(const CrossingBatch& batch, int32_t first, bool rowPass, int32_t lo, int32_t hi) const;
  RayRgb StarColour(const Star& star) const;
  RayRgb RayColour(const Star& star, float along) const;
  float Intensity(const Star& star, float along) const;

  std::unique_ptr<Star[]> mStars;
  const float* mCone;  // the cone table
  int32_t mStarCount = 0;
  std::vector<int32_t> mRowStars;     // stars per row of the search
  std::vector<int32_t> mRowFirstStar;  // list index of each row's first star
  // The first stars of each row as the counting pass finds them, so the listing pass copies
  // rows with no more than these instead of searching them again.
  static constexpr int32_t kKeptPerRow = 4;
  std::vector<std::array<Star, kKeptPerRow>> mRowKept;
  Direction mDirections[2];
  double mReach[2] = {0.0, 0.0};
  bool mDrawRays = false;
  std::atomic<int32_t> mNextBlock{0};  // the next block of rows a job takes
  ImageView mOut;  // the destination, row 0 at the top
};

}  // namespace LensStarFilterNS

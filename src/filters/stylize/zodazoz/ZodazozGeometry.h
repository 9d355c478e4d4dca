// Where a kaleidoscope pixel comes from: the output plane cut into square tiles, each tile
// folded by one of sixteen mirror and rotation patterns, turned and placed on a centre point
// in the source, the result bounced back into the frame at its borders. All lengths are in
// square pixels (x already multiplied by the pixel aspect).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct WaveTable;

namespace ZodazozFilterNS {

// One tile set-up.
struct ZodazozInfo {
  int32_t mStyle = 0;  // style code; the fixed stars (10..14) are given as 15
  float mOriginX = 0.0f, mOriginY = 0.0f;  // corner of the primary tile
  float mCenterX = 0.0f, mCenterY = 0.0f;  // where the tile's centre samples the source
  float mTileSize = 0.0f;
  float mHalfTile = 0.0f;
  double mRot00 = 1.0, mRot01 = 0.0, mRot10 = 0.0, mRot11 = 1.0;  // placement of a folded offset
  int32_t mWidth = 0;   // frame width in square pixels
  int32_t mHeight = 0;  // frame height
  int32_t mSegments = 0;  // mirror segments of the polar fold
};

class ZodazozGeometry {
 public:
  // Takes the set-up with its segment angle, and fills the shared arc-tangent and sine tables
  // the polar fold reads (call on the host thread before any job).
  void SetInfo(const ZodazozInfo& info);

  // The source position (sx, sy) of destination position (x, y); true when (x, y) lies in
  // the primary tile.
  bool RemapPoint(float x, float y, float& sx, float& sy) const;

  // One destination row's tile coordinate, wrapped once for all its pixels.
  struct Row {
    float v = 0.0f, wrapped = 0.0f;
  };
  Row RowAt(float y) const;
  // RemapPoint for a pixel of `row`: the same position.
  bool RemapPoint(float x, const Row& row, float& sx, float& sy) const;
  // RemapPoint for the pixels x = column × aspect of `row`, columns [first, first + count):
  // the same positions, with the style's fold chosen once for them all. primary may be null.
  void RemapColumns(const Row& row, int first, int count, float aspect, float* sx, float* sy, bool* primary) const;

  // Works out the tile offsets of the columns [0, width) at `aspect` once, for the runs that
  // follow at that aspect (on the host thread, after SetInfo; SetInfo forgets them).
  void PrepareColumns(int width, float aspect);

  // How RemapColumns folds the polar styles: lane by lane, or eight or sixteen lanes at once
  // with the same positions. The widest the processor runs unless told otherwise (the tests
  // compare them); a kernel the processor lacks folds lane by lane.
  enum class PolarKernel { kScalar, kEights, kSixteens };
  static bool PolarKernelAvailable(PolarKernel kernel);
  static PolarKernel WidestPolarKernel();
  void UsePolarKernel(PolarKernel kernel) { mPolarKernel = kernel; }

  float SegmentAngle() const { return mSegmentAngle; }

  // A coordinate bounced between 0 and size − 1 (period size − 1). An axis too short to
  // bounce on, or a coordinate that is not a finite number, gives 0.
  static float Reflect(float v, int32_t size);

  // A period with its inverse, so the per-pixel wraps multiply instead of dividing.
  struct Period {
    double size = 0.0, inverse = 0.0;
    static Period Of(double size);
  };
  // The 16.16 table sine of an angle in degrees, read as the polar fold reads it.
  static float TableSine(float degrees);

 private:
  ZodazozInfo mInfo;
  float mSegmentAngle = 0.0f;
  const WaveTable* mSine = nullptr;  // the shared sine table
  Period mTile, mTurn, mBounceX, mBounceY;
  // The shared arc-tangent table's entries, where the wide polar folds gather them.
  std::array<int32_t, 402> mArcTanEntries{};
  // PrepareColumns' offsets x − half tile after the wrap, and whether the wrap kept x.
  std::vector<float> mColumnOffsets;
  std::vector<uint8_t> mColumnKept;
  float mColumnsAspect = 0.0f;
  PolarKernel mPolarKernel = WidestPolarKernel();

  static float Reflect(float v, int32_t size, const Period& period);
  // RemapPoint with the fold of style kStyle, or of the set-up's style for kStyle < 0.
  template <int32_t kStyle>
  bool RemapPointAs(float x, const Row& row, float& sx, float& sy) const;
  template <int32_t kStyle>
  void RemapColumnsAs(const Row& row, int first, int count, float aspect, float* sx, float* sy, bool* primary) const;
};

}  // namespace ZodazozFilterNS

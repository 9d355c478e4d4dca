// Draws "KRV Zururiviva": every pixel that is not transparent is pushed along a random
// direction in three dimensions, twisted about the frame's horizontal axis by an angle that
// runs from the left twist to the right across the frame, projected in perspective and drawn
// as a streak from where it lands at the end of the shutter to where it lands now, over or
// under what is drawn already. Each line group draws into its own band of rows; before the
// groups start, a pass finds for every source row the rows its streaks reach, so every group
// visits all the source rows whose streaks touch its band and the picture does not depend on
// how the frame is cut.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "filters/stylize/zururiviva/ZururivivaGeometry.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/render/BaseKRVDistortionRenderer.h"

class ChannelProcessMap;

namespace KRVZururivivaFilterNS {
// The streak's alpha: the pixel's spread over the streak's length when that is above one
// pixel, on the build's scale with its fraction: the lines truncate it only once weighted.
float StreakAlpha(const Pix& p, const Streak& s);
}  // namespace KRVZururivivaFilterNS

class KRVZururivivaRenderer : public BaseKRVDistortionRenderer {
 public:
  KRVZururivivaRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
                        ChannelProcessMap* chooserMap);
  ~KRVZururivivaRenderer() override;

  void Render();

  using BaseKRVDistortionRenderer::RenderLine;
  void RenderLine(uint32_t line) override;
  void RenderLine(uint32_t line, int32_t groupFirst, int32_t groupLast, KRVRenderLineSequence* job) override;
  bool GetSourceLoopRange(int32_t groupFirst, int32_t groupLast, int32_t* first, int32_t* last) override;
  void InitTaskData(int32_t group) override;

  // Draws the streaks of source row y that fall into `band` with group table `table`.
  void DrawRow(int32_t y, const KRVZururivivaFilterNS::ScatterTable& table, const ShortRect& band) const;
  // The output rows the streaks of source row y reach, [first, last] within the frame; empty
  // (first > last) when none draws. Notes the row's opaque pixels and the rows each one's
  // streak reaches for the bands.
  void RowsReached(int32_t y, const KRVZururivivaFilterNS::ScatterTable& table, int32_t& first, int32_t& last);

  bool mNothingToDraw = false;
  float mAmount = 0, mRightTwist = 0, mLeftTwist = 0;
  float mShutterAmount = 0, mShutterRightTwist = 0, mShutterLeftTwist = 0;
  int32_t mSeed = 0;
  KRVZururivivaFilterNS::TwistTable mShutterTwist{}, mCurrentTwist{};
  KRVZururivivaFilterNS::StreakFrame mFrame;

 protected:
  // The arrays of a group's table; a test may make them fail.
  virtual void MakeGroupTable(int32_t group, KRVZururivivaFilterNS::ScatterTable& table);

 private:
  std::vector<std::unique_ptr<KRVZururivivaFilterNS::ScatterTable>> mGroupTables;
  // Per source row, the first and last output row its streaks reach.
  std::vector<int32_t> mRowFirst, mRowLast;
  // Per source row, a bit per opaque pixel (mMaskWords words a row), and for each of those
  // pixels in column order the rows its streak reaches within the frame (first > last: none).
  std::vector<uint64_t> mOpaque;
  size_t mMaskWords = 0;
  struct StreakSpan {
    int16_t first, last;
  };
  std::vector<std::vector<StreakSpan>> mSpans;
};
